#pragma once

#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "navigation/base/base_screen.h"
#include "navigation/base/screen_instance_pool_item.h"
#include "navigation/screens_instances_manager.h"
#include "platform/scene/game_object.h"

namespace Corvel::Navigation::Base {

// Hands out screen instances and keeps those of poolable screens for reuse. Pools are keyed by
// the short name of the requested screen type and hold every pooled instance made for it, in
// the order they were made; they never shrink. A pool hands out only instances of the requested
// type or of a type derived from it, as screens of different namespaces may share a short name.
template <class TBaseScreen>
class BaseScreensInstancesManager : public IScreensInstancesManager<TBaseScreen> {
  static_assert(std::is_base_of_v<BaseScreen, TBaseScreen>);

 public:
  using Item = ScreenInstancePoolItem<TBaseScreen>;
  using IScreensInstancesManager<TBaseScreen>::GetInstanceFor;

  TBaseScreen* GetInstanceFor(const ScreenType<TBaseScreen>& type) override {
    if (Item* item = GetUnusedPooledScreen(type)) {
      SetPullItemAsUsed(*item);
      return item->Instance;
    }
    TBaseScreen* screen = CreateScreenOf(type);
    // A screen that is not poolable is recorded nowhere and keeps its template's active state.
    if (screen->IsPoolable()) SetPullItemAsUsed(AddScreenToPool(type, screen));
    return screen;
  }

  void ReleaseInstance(TBaseScreen* screen) override {
    if (screen->IsPoolable()) {
      for (auto& [name, pool] : _poolsMap) {
        for (Item& item : pool) {
          if (item.Instance == screen) {
            SetPullItemAsUnused(item);
            return;
          }
        }
      }
    }
    Kiln::GameObject::Destroy(screen->Owner());
  }

 protected:
  // A new instance of the screen type, a child of the navigator root; throws when none can be made.
  virtual TBaseScreen* CreateScreenOf(const ScreenType<TBaseScreen>& type) = 0;

  virtual void SetPullItemAsUsed(Item& item) {
    item.InUse = true;
    item.Instance->Owner().SetActive(true);
  }

  virtual void SetPullItemAsUnused(Item& item) {
    item.InUse = false;
    item.Instance->Owner().SetActive(false);
  }

  std::unordered_map<std::string, std::vector<Item>> _poolsMap;

 private:
  Item* GetUnusedPooledScreen(const ScreenType<TBaseScreen>& type) {
    auto found = _poolsMap.find(type.shortName);
    if (found == _poolsMap.end()) return nullptr;
    for (Item& item : found->second) {
      if (!item.InUse && type.isInstance(*item.Instance)) return &item;
    }
    return nullptr;
  }

  Item& AddScreenToPool(const ScreenType<TBaseScreen>& type, TBaseScreen* screen) {
    std::vector<Item>& pool = _poolsMap[type.shortName];
    pool.emplace_back(screen);
    return pool.back();
  }
};

}  // namespace Corvel::Navigation::Base
