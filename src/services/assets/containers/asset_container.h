#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/assets/asset_reference.h"
#include "platform/async/task.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"

namespace Services::Assets::Containers {

// What the assets service keeps of every container, whatever its types.
class AssetContainerBase {
 public:
  virtual ~AssetContainerBase() = default;
  virtual Kiln::AssetReference& Reference() const = 0;
  // The instances made through this container and not yet released.
  virtual int RefsCount() const = 0;
};

// One loaded asset: makes its scene instances, injected by the container, and counts them.
template <class TRef, class TObject>
class AssetContainer : public AssetContainerBase {
 public:
  AssetContainer(Kiln::Container& diContainer, TRef& reference)
      : _diContainer(diContainer), _asset(reference.template Asset<TObject>()), _reference(reference) {}

  // The loaded asset, or null when the reference holds another kind.
  const std::shared_ptr<TObject>& Asset() const { return _asset; }
  TRef& Reference() const override { return _reference; }
  int RefsCount() const override { return static_cast<int>(_instances.size()); }

  // A child of `parent` keeping its local placement, injected before it goes live.
  Kiln::Task<Kiln::GameObject*> CreateInstance(Kiln::Transform& parent) {
    Kiln::GameObject* instance = co_await _reference.InstantiateAsync(parent, &_diContainer);
    _instances.push_back(instance);
    co_return instance;
  }

  // The new instance's component of that type, or null; the instance stays recorded either way.
  template <class TComponent>
  Kiln::Task<TComponent*> CreateInstanceForComponent(Kiln::Transform& parent) {
    Kiln::GameObject* instance = co_await CreateInstance(parent);
    co_return instance ? instance->GetComponent<TComponent>() : nullptr;
  }

  // Forgets the instance and destroys it.
  void ReleaseInstance(Kiln::GameObject& instance) {
    _instances.erase(std::remove(_instances.begin(), _instances.end(), &instance), _instances.end());
    TRef::ReleaseInstance(instance);
  }
  void ReleaseInstance(Kiln::Component& component) { ReleaseInstance(component.Owner()); }

 private:
  Kiln::Container& _diContainer;
  std::shared_ptr<TObject> _asset;
  TRef& _reference;
  std::vector<Kiln::GameObject*> _instances;
};

}  // namespace Services::Assets::Containers
