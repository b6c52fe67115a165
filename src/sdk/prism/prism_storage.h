#pragma once

#include <chrono>
#include <cstdint>

#include "sdk/prism/prism_json.h"
#include "sdk/prism/resolvers/experiments/experiments_storage.h"

namespace KestrelSdk::Prism::Utils {

// The time of a fetch, to the millisecond.
using FetchTime = std::chrono::sys_time<std::chrono::milliseconds>;

// What the Prism client keeps on the device, in the SDK storage: the last fetched document and
// its fetch time, the first-launch mark, the user's experiment assignments and exclusions. The
// two maps are held in memory and written whole, as compact JSON, 500 ms after a change.
class PrismStorage {
 public:
  static constexpr const char* kFirstLaunchKey = "PRISM/INFL";
  static constexpr const char* kSavedVariantsKey = "PRISM/SV";
  static constexpr const char* kSkippedExperimentsKey = "PRISM/SE";
  static constexpr const char* kFetchCacheKey = "PRISM/FC";
  static constexpr const char* kFetchTimeKey = "PRISM/FT";
  static constexpr int32_t kDebounceMs = 500;

  // Records the first launch and loads both maps. A stored map that cannot be read whole keeps
  // the entries it has; its text is kept under its key + "/UNREADABLE/" + Unix milliseconds, one
  // error names both keys, and the readable entries are written back. Called again in one run,
  // it writes what is waiting first and stays on the same launch (IsFirstLaunch is kept).
  static void Initialize();
  static bool IsInitialized();

  // The cached document, read at any depth without recursion. Fails with "Config cache is empty"
  // when none is stored, and with an error naming the key when the stored text is not a JSON
  // object.
  static Json GetFetchCache();
  // Stores the document as indented JSON text (two spaces per level; IndentedText).
  static void SaveFetchCache(const Json& fetchedConfig);
  // The Unix epoch when none is stored; a stored text that is not a decimal integer is logged as
  // a warning and taken as none, so that the next fetch goes to the network.
  static FetchTime GetFetchTime();
  static void SaveFetchTime(FetchTime fetchTime);

  // The map operations throw std::logic_error before Initialize.
  static int32_t GetSavedVariantId(int32_t experimentId);
  static void SaveVariant(int32_t experimentId, int32_t variantId);
  static bool IsExperimentSkipped(int32_t experimentId);
  static void SetSkippedExperiment(int32_t experimentId, bool isSkipped);
  static bool IsFirstLaunch();
  // The maps as the experiment pass reads and writes them.
  static Resolvers::Experiments::IExperimentsStorage& Experiments();

  // Writes now what is waiting.
  static void FlushPending();
  // Flushes, then forgets the maps and the first-launch flag (the end of a run).
  static void Shutdown();
};

}  // namespace KestrelSdk::Prism::Utils
