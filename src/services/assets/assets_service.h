#pragma once

#include <map>
#include <memory>

#include "services/assets/assets_service_interface.h"

namespace Services::Assets {

// Failed loads are logged and retried after pauses of 2, 4, 8 ... seconds of game time, at most
// MaxRetryDelay; the pause grows with every failure since the last success, whatever the asset.
// A reference destroyed while it loads ends its request with Kiln::AssetReferenceDestroyed.
class AssetsService : public IAssetsService {
 public:
  static constexpr int MaxRetryDelay = 60;

  explicit AssetsService(Kiln::Container& diContainer) : _diContainer(diContainer) {}

  // Holders of the reference's container not yet given back (0 when it is not cached).
  int HolderCount(const Kiln::AssetReference& reference) const;

 protected:
  Kiln::Task<std::shared_ptr<Containers::AssetContainerBase>> GetContainerFor(Kiln::AssetReference& reference, Load load,
                                                                             Make make) override;
  void ReleaseContainerFor(Containers::AssetContainerBase& container) override;

 private:
  Kiln::Container& _diContainer;
  std::map<const Kiln::AssetReference*, std::shared_ptr<Containers::AssetContainerBase>> _assetsContainersCache;
  std::map<const Kiln::AssetReference*, int> _containersRefsCount;
  int _exceptionsCount = 0;
};

}  // namespace Services::Assets
