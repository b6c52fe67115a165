#pragma once

#include <functional>
#include <memory>

#include "platform/assets/asset_reference.h"
#include "platform/async/task.h"
#include "platform/di/container.h"
#include "services/assets/containers/asset_container.h"

namespace Services::Assets {

// Loads addressed assets once, shares them among their holders and unloads them when the last
// holder lets go and no instance is left.
class IAssetsService {
 public:
  virtual ~IAssetsService() = default;

  // The reference's container, loading the asset first if needed; counts the caller as a holder.
  template <class TRef, class TObject>
  Kiln::Task<std::shared_ptr<Containers::AssetContainer<TRef, TObject>>> GetContainer(TRef& reference) {
    using Typed = Containers::AssetContainer<TRef, TObject>;
    std::shared_ptr<Containers::AssetContainerBase> container = co_await GetContainerFor(
        reference,
        [](Kiln::AssetReference& r) -> Kiln::Task<void> {
          co_await static_cast<TRef&>(r).template LoadAssetAsync<TObject>();
        },
        [](Kiln::Container& di, Kiln::AssetReference& r) -> std::shared_ptr<Containers::AssetContainerBase> {
          return std::make_shared<Typed>(di, static_cast<TRef&>(r));
        });
    co_return std::static_pointer_cast<Typed>(container);
  }

  // Gives one holding back.
  template <class TRef, class TObject>
  void ReleaseContainer(Containers::AssetContainer<TRef, TObject>& container) {
    ReleaseContainerFor(container);
  }

 protected:
  using Load = std::function<Kiln::Task<void>(Kiln::AssetReference&)>;
  using Make = std::function<std::shared_ptr<Containers::AssetContainerBase>(Kiln::Container&, Kiln::AssetReference&)>;

  virtual Kiln::Task<std::shared_ptr<Containers::AssetContainerBase>> GetContainerFor(Kiln::AssetReference& reference,
                                                                                     Load load, Make make) = 0;
  virtual void ReleaseContainerFor(Containers::AssetContainerBase& container) = 0;
};

}  // namespace Services::Assets
