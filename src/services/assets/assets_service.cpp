#include "services/assets/assets_service.h"

#include <algorithm>

#include "platform/assets/asset_error.h"
#include "platform/async/awaitables.h"
#include "platform/core/log.h"

namespace Services::Assets {

int AssetsService::HolderCount(const Kiln::AssetReference& reference) const {
  auto found = _containersRefsCount.find(&reference);
  return found == _containersRefsCount.end() ? 0 : found->second;
}

Kiln::Task<std::shared_ptr<Containers::AssetContainerBase>> AssetsService::GetContainerFor(
    Kiln::AssetReference& reference, Load load, Make make) {
  // Each failure waits and tries again, without end: the caller's task completes with a load.
  // Only the reference's destruction ends the retries, failing the task with
  // AssetReferenceDestroyed; the reference is not touched after it.
  const std::string path = reference.RuntimeKey();
  const std::weak_ptr<const bool> alive = reference.Lifetime();
  while (!_assetsContainersCache.contains(&reference)) {
    std::string failure;
    try {
      co_await load(reference);
    } catch (const Kiln::AssetReferenceDestroyed&) {
      throw;
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (failure.empty()) {
      _exceptionsCount = 0;
      // A load of the same reference that finished meanwhile made the container already: keep
      // that one, with its holders and instances.
      if (!_assetsContainersCache.contains(&reference)) {
        _assetsContainersCache[&reference] = make(_diContainer, reference);
        _containersRefsCount[&reference] = 0;
      }
      break;
    }
    ++_exceptionsCount;
    const int pause = _exceptionsCount >= 6 ? MaxRetryDelay : std::min(1 << _exceptionsCount, MaxRetryDelay);  // no overflow
    Kiln::Log::Error("Cannot load asset " + reference.ToString() + ": " + failure + "; trying again in " +
                     std::to_string(pause) + " s");
    co_await Kiln::Delay(pause);
    if (alive.expired()) throw Kiln::AssetReferenceDestroyed(path);
  }
  _containersRefsCount[&reference] += 1;
  co_return _assetsContainersCache[&reference];
}

void AssetsService::ReleaseContainerFor(Containers::AssetContainerBase& container) {
  Kiln::AssetReference& reference = container.Reference();
  auto cached = _assetsContainersCache.find(&reference);
  if (cached == _assetsContainersCache.end()) {
    Kiln::Log::Error("Cannot find container with provided ref " + reference.ToString());
    return;
  }
  int& holders = _containersRefsCount[&reference];
  holders -= 1;
  if (container.RefsCount() == 0 && holders == 0) {
    // The cache may hold the last owner of `container`: keep it alive until the end of this call.
    std::shared_ptr<Containers::AssetContainerBase> keep = cached->second;
    _assetsContainersCache.erase(cached);
    _containersRefsCount.erase(&reference);
    reference.ReleaseAsset();
  }
}

}  // namespace Services::Assets
