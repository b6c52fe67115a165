#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/current_instance.h"
#include "platform/core/frame_loop.h"
#include "platform/scene/scene.h"

namespace Kiln {

class Component;
class Container;

enum class LoadSceneMode { Single, Additive };

// Binds extra instances into a scene's container while it is built, before anything in the
// scene is injected.
using ExtraBindings = std::function<void(Container&)>;
// Builds a scene: creates its objects and installs its bindings into its container.
using SceneBuilder = std::function<void(Scene&, Container&)>;

// The engine's handle of an asynchronous scene operation. A load whose scene failed to build is
// done with the error.
class AsyncOperation {
 public:
  bool IsDone() const { return _done; }
  // nullptr unless the operation failed.
  std::exception_ptr Error() const { return _error; }

 private:
  friend class SceneManager;
  void Complete(std::exception_ptr error = nullptr) {
    _done = true;
    _error = std::move(error);
  }

  bool _done = false;
  std::exception_ptr _error;
};

// Scenes registered by name and build index; loads and unloads take effect at the start of
// the next frame. Each loaded scene gets a container that is a child of the project container.
// A scene is built before the scenes it replaces go, so a builder that fails leaves the game on
// the scenes it had. Drives the components' hooks from the frame loop.
class SceneManager {
 public:
  static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

  explicit SceneManager(FrameLoop& loop);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager& Current();
  static bool HasCurrent();

  void SetProjectContainer(Container* container) { _project = container; }
  Container* ProjectContainer() const { return _project; }

  void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const;

  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode,
                                                 ExtraBindings extraBindings = {});
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode,
                                                 ExtraBindings extraBindings = {});
  // nullptr when the scene is not loaded (the engine refuses the unload).
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  Scene* GetSceneByName(const std::string& name) const;
  Scene* ActiveScene() const;
  Scene& PersistentScene() { return *_persistent; }
  std::vector<Scene*> LoadedScenes() const;
  GameObject* Find(const std::string& name) const;

  // Destroys every scene and object now (shutdown).
  void Shutdown();

  // Whether a scene load or unload waits for the start of the next frame.
  bool HasPendingOperations() const { return !_pending.empty(); }
  // Performs pending scene operations now (normally at the start of the next frame). One that
  // fails is done with its error, which also goes to the log of unhandled errors.
  void ProcessPendingOperations();
  // Removes the objects destroyed so far (normally at the end of the frame).
  void DestroyPendingObjects();

 private:
  struct Registered {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  struct Pending {
    bool load;
    std::string name;
    LoadSceneMode mode;
    ExtraBindings extraBindings;
    std::shared_ptr<AsyncOperation> operation;
  };
  friend class GameObject;
  // Structure changed (objects added, removed, activated): the list of live components is rebuilt.
  void MarkDirty() { _dirty = true; }
  const Registered* FindRegistered(const std::string& name) const;
  void Load(const Pending& pending);
  // Builds a scene that is not yet loaded; nothing in it is live.
  std::unique_ptr<Scene> Build(const Registered& registered, const ExtraBindings& extraBindings);
  void Unload(Scene& scene);
  // Destroys a scene's objects and disposes of its container.
  static void TearDown(Scene& scene);
  const std::vector<Component*>& LiveComponents();
  void RunFixedUpdate();
  void RunUpdate();
  void RunTicks();
  void RunLateUpdate();

  FrameLoop& _loop;
  Container* _project = nullptr;
  std::vector<Registered> _registered;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _persistent;
  std::vector<Pending> _pending;
  std::vector<Component*> _live;
  bool _dirty = true;
  std::vector<FrameLoop::HookId> _hooks;
  CurrentInstance<SceneManager> _current{*this};
};

}  // namespace Kiln
