#pragma once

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

// The engine's handle of an asynchronous scene operation.
class AsyncOperation {
 public:
  bool IsDone() const { return _done; }
  void Complete() { _done = true; }

 private:
  bool _done = false;
};

// Scenes registered by name and build index; loads and unloads take effect at the start of
// the next frame. Each loaded scene gets a container that is a child of the project container.
// Drives the components' hooks from the frame loop.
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

  // Structure changed (objects added, removed, activated): the list of live components is rebuilt.
  void MarkDirty() { _dirty = true; }
  // Destroys every scene and object now (shutdown).
  void Shutdown();

  // Performs pending scene operations now (normally at the start of the next frame).
  void ProcessPendingOperations();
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
  const Registered* FindRegistered(const std::string& name) const;
  void Load(const Pending& pending);
  void Unload(Scene& scene);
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
