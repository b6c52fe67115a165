/*
 * Keeps Prism's state in the SDK storage. Initialize loads the two experiment maps into one
 * process-wide StorageState; reads are then answered from memory, while a change updates memory at
 * once and asks a debounced action to write the whole map later. The fetched document and its time
 * bypass that path: they are read from and written to the storage directly, without needing
 * Initialize. Stored text is checked on reading, and damaged map entries are dropped after a copy
 * of the text is kept.
 */
#include "sdk/prism/prism_storage.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "sdk/core/utils/debounce_dispatcher.h"
#include "sdk/core/utils/storage.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"
#include "sdk/prism/json_text.h"
#include "sdk/prism/json_text_reader.h"
#include "sdk/prism/number_text.h"
#include "sdk/prism/resolvers/experiments/experiment_assignments.h"

namespace KestrelSdk::Prism::Utils {
namespace {

using Core::Utils::DebouncedAction;
using Core::Utils::DebounceDispatcher;
using Core::Utils::Storage;
using Resolvers::Experiments::ExperimentAssignments;

std::string Quoted(const char* key) { return "\"" + Storage::PreferenceKey(key) + "\""; }

// A stored text shown in a log line, cut short.
std::string Shown(const std::string& text) {
  constexpr size_t kMaxShown = 40;
  return text.size() > kMaxShown ? text.substr(0, kMaxShown) + "..." : text;
}

// JSON member names are strings, so ids become decimal text, in ascending order of id: the entries
// 12 to 3 and 7 to 2 give {"7":2,"12":3}.
template <class Value>
std::string WriteMap(const std::map<int32_t, Value>& entries) {
  Json stored = Json::object();
  for (const auto& [experimentId, value] : entries) stored[std::to_string(experimentId)] = value;
  return Kiln::WriteJson(stored);
}

// The whole name must be a decimal number that fits 32 bits: "12" gives 12, while "12a", " 12",
// "+12" and "2147483648" give nothing.
std::optional<int32_t> ReadExperimentId(const std::string& name) {
  int32_t id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return id;
}

// A fraction such as 3.0 is refused, even though its value is whole.
std::optional<int32_t> ReadVariantId(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  // Checked before the signed conversion below, where a large unsigned number could wrap into
  // range: 18446744073709551615 would turn into -1.
  if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) {
    return std::nullopt;
  }
  const int64_t id = value.get<int64_t>();
  if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(id);
}

// Only JSON true and false count; the numbers 1 and 0 are refused.
std::optional<bool> ReadSkipped(const Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

// The stored map under `key`, empty when nothing is stored. What cannot be read is reported,
// its text kept beside the key, and the readable entries written back.
template <class Value>
std::map<int32_t, Value> LoadMap(const char* key, std::optional<Value> (*readValue)(const Json&),
                                 const char* valueName) {
  std::map<int32_t, Value> entries;
  const std::string text = Storage::GetString(key);
  if (text.empty()) return entries;
  std::string problem;
  Json stored;
  try {
    stored = Kiln::ParseJson<Json>(text);
    if (!stored.is_object()) problem = "not a JSON object";
  } catch (const Json::exception& error) {
    problem = std::string("not JSON (") + error.what() + ")";
  }
  // After a failed parse `stored` is still null, so the loop is skipped and no entries are kept.
  if (stored.is_object()) {
    for (const auto& [name, value] : stored.items()) {
      const std::optional<int32_t> experimentId = ReadExperimentId(name);
      const std::optional<Value> entry = experimentId ? readValue(value) : std::nullopt;
      if (!entry) {
        // Only the first problem is kept for the log line, but each unreadable entry is left out.
        if (problem.empty()) {
          problem = experimentId ? "the value of \"" + name + "\" is not " + valueName
                                 : "\"" + Shown(name) + "\" is not an experiment id";
        }
        continue;
      }
      // Two names can mean one id, such as "7" and "007"; the first one read wins.
      entries.emplace(*experimentId, *entry);
    }
  }
  if (problem.empty()) return entries;

  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string backupKey = std::string(key) + "/UNREADABLE/" +
                                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  // The copy comes before the key is overwritten, so the original text is already stored elsewhere
  // when its unreadable entries go. For {"7":2,"x":3} the copy holds all of it and the key is left
  // with {"7":2}.
  Storage::SetString(backupKey, text);
  Storage::SetString(key, WriteMap(entries));
  Kiln::Log::Error("Stored " + Quoted(key) + " is damaged: " + problem + "; " + std::to_string(entries.size()) +
                   " entry(ies) kept, the stored text is saved under \"" + Storage::PreferenceKey(backupKey) + "\"");
  return entries;
}

// The state shared by all PrismStorage calls. Each map has its own dispatcher and action, so a
// change to one does not rewrite the other.
struct StorageState {
  StorageState();

  // Absent before Initialize and after Shutdown.
  std::optional<ExperimentAssignments> assignments;
  DebounceDispatcher savedVariantsDispatcher{PrismStorage::kDebounceMs};
  DebounceDispatcher skippedExperimentsDispatcher{PrismStorage::kDebounceMs};
  // One shared action per map: each dispatch writes the whole map once.
  std::shared_ptr<const DebouncedAction> saveVariants;
  std::shared_ptr<const DebouncedAction> saveSkippedExperiments;
};

// Built on first use and kept for the process; Shutdown empties the assignments but leaves the
// dispatchers and actions in place for another Initialize.
StorageState& State() {
  static StorageState state;
  return state;
}

// The actions look the state up when they run, so they write the map as it is then, including
// changes made after the dispatch. They must not run inside this constructor, since State() is
// still being initialised. With no assignments held they write nothing, which keeps a late run
// from replacing the stored map with an empty one.
StorageState::StorageState()
    : saveVariants(std::make_shared<DebouncedAction>([] {
        if (const auto& held = State().assignments) {
          Storage::SetString(PrismStorage::kSavedVariantsKey, WriteMap(held->SavedVariants()));
        }
      })),
      saveSkippedExperiments(std::make_shared<DebouncedAction>([] {
        if (const auto& held = State().assignments) {
          Storage::SetString(PrismStorage::kSkippedExperimentsKey, WriteMap(held->SkippedExperiments()));
        }
      })) {}

// The common gate of the map operations: it turns use before Initialize or after Shutdown into an
// exception.
ExperimentAssignments& Assignments() {
  std::optional<ExperimentAssignments>& assignments = State().assignments;
  if (!assignments) throw std::logic_error("PrismStorage used before Initialize");
  return *assignments;
}

// The experiment pass's view of the stored maps: exclusions it decides are saved as well.
class StoredExperiments final : public Resolvers::Experiments::IExperimentsStorage {
 public:
  bool IsExperimentSkipped(int32_t experimentId) const override {
    return PrismStorage::IsExperimentSkipped(experimentId);
  }
  int32_t GetSavedVariantId(int32_t experimentId) const override {
    return PrismStorage::GetSavedVariantId(experimentId);
  }
  // Goes through PrismStorage rather than straight to the assignments, because that is what
  // schedules the save.
  void SetSkippedExperiment(int32_t experimentId, bool isSkipped) override {
    PrismStorage::SetSkippedExperiment(experimentId, isSkipped);
  }
  bool IsFirstLaunch() const override { return PrismStorage::IsFirstLaunch(); }
};

}  // namespace

void PrismStorage::Initialize() {
  StorageState& state = State();
  // Must precede LoadMap: a change still waiting is only in memory, and the maps read below would
  // replace it with the older stored ones.
  FlushPending();
  // On a repeated call the stored mark no longer tells that this is the first launch, so the
  // answer is carried over from memory.
  bool isFirstLaunch = state.assignments && state.assignments->IsFirstLaunch();
  if (!Storage::GetBool(kFirstLaunchKey)) {
    isFirstLaunch = true;
    Storage::SetBoot(kFirstLaunchKey, true);
  }
  // Filled as a local object and moved in at the end, so an exception while loading leaves the
  // previous assignments in place. Entries go in directly, not through PrismStorage::SaveVariant,
  // which would need the state ready and schedule a write of what was just read.
  ExperimentAssignments assignments(isFirstLaunch);
  for (const auto& [experimentId, variantId] : LoadMap<int32_t>(kSavedVariantsKey, &ReadVariantId, "a variant id")) {
    assignments.SaveVariant(experimentId, variantId);
  }
  for (const auto& [experimentId, isSkipped] :
       LoadMap<bool>(kSkippedExperimentsKey, &ReadSkipped, "true or false")) {
    assignments.SetSkippedExperiment(experimentId, isSkipped);
  }
  state.assignments = std::move(assignments);
}

bool PrismStorage::IsInitialized() { return State().assignments.has_value(); }

Json PrismStorage::GetFetchCache() {
  const std::string text = Storage::GetString(kFetchCacheKey);
  if (text.empty()) throw std::runtime_error("Config cache is empty");
  Json document;
  try {
    document = ReadJsonText(text);
  } catch (const Json::exception& error) {
    // Rethrown with the key, since the parser's own message does not say which stored text was
    // bad.
    throw std::runtime_error("Stored " + Quoted(kFetchCacheKey) + " is not JSON (" + error.what() + ")");
  }
  if (!document.is_object()) throw std::runtime_error("Stored " + Quoted(kFetchCacheKey) + " is not a JSON object");
  return document;
}

void PrismStorage::SaveFetchCache(const Json& fetchedConfig) {
  Storage::SetString(kFetchCacheKey, IndentedText(fetchedConfig));
}

FetchTime PrismStorage::GetFetchTime() {
  const std::string text = Storage::GetString(kFetchTimeKey);
  // The epoch makes the cache look decades old, so with ordinary cache durations
  // Prism::FetchConfig asks the service.
  if (text.empty()) return FetchTime{};
  if (const std::optional<int64_t> milliseconds = ParseIntegerText(text)) {
    return FetchTime(std::chrono::milliseconds(*milliseconds));
  }
  Kiln::Log::Warning("Stored " + Quoted(kFetchTimeKey) + " is not a count of milliseconds (\"" + Shown(text) +
                     "\"); the configuration is fetched again");
  return FetchTime{};
}

void PrismStorage::SaveFetchTime(FetchTime fetchTime) {
  // FetchTime counts milliseconds, so the text is what GetFetchTime parses: one second after the
  // epoch is stored as "1000".
  Storage::SetString(kFetchTimeKey, std::to_string(fetchTime.time_since_epoch().count()));
}

int32_t PrismStorage::GetSavedVariantId(int32_t experimentId) { return Assignments().GetSavedVariantId(experimentId); }

void PrismStorage::SaveVariant(int32_t experimentId, int32_t variantId) {
  // Memory changes first, so a read straight afterwards sees the new variant; if this throws, no
  // save is scheduled.
  Assignments().SaveVariant(experimentId, variantId);
  State().savedVariantsDispatcher.Dispatch(State().saveVariants);
}

bool PrismStorage::IsExperimentSkipped(int32_t experimentId) { return Assignments().IsExperimentSkipped(experimentId); }

void PrismStorage::SetSkippedExperiment(int32_t experimentId, bool isSkipped) {
  Assignments().SetSkippedExperiment(experimentId, isSkipped);
  State().skippedExperimentsDispatcher.Dispatch(State().saveSkippedExperiments);
}

bool PrismStorage::IsFirstLaunch() { return Assignments().IsFirstLaunch(); }

Resolvers::Experiments::IExperimentsStorage& PrismStorage::Experiments() {
  // Holds no data of its own, so the reference stays usable across Shutdown and a new Initialize;
  // calls made in between throw.
  static StoredExperiments experiments;
  return experiments;
}

void PrismStorage::FlushPending() {
  State().savedVariantsDispatcher.FlushPending();
  State().skippedExperimentsDispatcher.FlushPending();
}

void PrismStorage::Shutdown() {
  // Must come before the reset, because the save actions write nothing once the assignments are
  // gone.
  FlushPending();
  State().assignments.reset();
}

}  // namespace KestrelSdk::Prism::Utils
