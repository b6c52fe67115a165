#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "platform/async/task.h"

namespace Kiln {

class Container;
class GameObject;
class Transform;

// An asset addressed by its path under the assets folder ("templates/coin.json"). It loads its
// asset without blocking the frame (the file is read and decoded on a worker thread; the
// awaiting task resumes on the main thread, in a later frame), holds it until released, and makes scene
// instances of a loaded object template. The kind of asset follows from the file: ".json" an
// object template (GameObject), ".wav" a sound (AudioClip), ".png" an image (Texture, on an
// engine with a renderer).
class AssetReference {
 public:
  explicit AssetReference(std::string path) : _path(std::move(path)) {}
  virtual ~AssetReference() = default;
  AssetReference(const AssetReference&) = delete;
  AssetReference& operator=(const AssetReference&) = delete;

  const std::string& RuntimeKey() const { return _path; }
  std::string ToString() const { return "[" + _path + "]"; }

  // Loads the asset and holds it; one already held is not loaded again, and loads running at
  // once all give the one held first. The result is the asset as T, or null when it is of
  // another kind. Fails with an AssetError naming the file (outside the assets folder, missing,
  // malformed; AssetReferenceDestroyed when the reference was destroyed while it loaded).
  template <class T>
  Task<std::shared_ptr<T>> LoadAssetAsync() {
    if (!IsLoaded()) co_await Load();
    co_return Asset<T>();
  }
  // The held asset as T, or null (none held, or of another kind).
  template <class T>
  std::shared_ptr<T> Asset() const {
    return _asset && _type == std::type_index(typeid(T)) ? std::static_pointer_cast<T>(_asset) : nullptr;
  }
  bool IsLoaded() const { return _asset != nullptr; }
  // Expires when the reference is destroyed, so that work in flight for it can tell.
  std::weak_ptr<const bool> Lifetime() const { return _alive; }
  // Lets the held asset go; instances made from it live on.
  void ReleaseAsset() { _asset.reset(); }

  // A copy of the held object template as a child of `parent`, keeping its local placement,
  // injected by `container` before it goes live. Fails when no object template is held.
  Task<GameObject*> InstantiateAsync(Transform& parent, Container* container);
  // Destroys an instance made by InstantiateAsync.
  static void ReleaseInstance(GameObject& instance);

 private:
  Task<void> Load();

  std::string _path;
  std::shared_ptr<void> _asset;
  std::type_index _type = typeid(void);
  // Watched by the loads in flight: one whose reference is gone fails without touching it.
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace Kiln
