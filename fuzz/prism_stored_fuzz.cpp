// Feeds arbitrary stored texts to the Prism storage as a later launch reads them back from the
// preference store: the saved variants ("PRISM/SV"), the skipped experiments ("PRISM/SE"), the
// fetch time ("PRISM/FT") and the cached document ("PRISM/FC"), in that order, separated by NUL
// bytes. Reading them may log and repair but never fails, except for the cache with a
// std::runtime_error. Two promises are checked: a damaged map is written back readable (the next
// launch reports nothing), and a cached document is saved and read back unchanged. A broken
// promise, anything else that escapes, and every crash or hang, is a finding.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "platform/json/json_writer.h"
#include "platform/prefs/preference_store.h"
#include "sdk/core/utils/storage.h"
#include "sdk/prism/prism_storage.h"

namespace {

using KestrelSdk::Core::Utils::Storage;
using KestrelSdk::Prism::Utils::PrismStorage;

int& ErrorsLogged() {
  static int errors = 0;
  return errors;
}

// A preference store of this process's own, removed with its journal files at exit. The log
// only counts its errors.
class FuzzStore {
 public:
  FuzzStore()
      : _file(std::filesystem::temp_directory_path() / ("fuzz_prism_stored_" + std::to_string(getpid()) + ".sqlite")),
        _store(Kiln::PreferenceStore::Open(_file)) {
    Storage::SetPreferenceStore(_store.get());
    Kiln::Log::SetSink([](Kiln::LogLevel level, const std::string&) { ErrorsLogged() += level == Kiln::LogLevel::Error; });
  }
  ~FuzzStore() {
    Storage::SetPreferenceStore(nullptr);
    _store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(_file.string() + suffix);
  }
  Kiln::PreferenceStore& operator*() { return *_store; }

 private:
  std::filesystem::path _file;
  std::unique_ptr<Kiln::PreferenceStore> _store;
};

Kiln::PreferenceStore& Store() {
  static FuzzStore store;
  return *store;
}

// The input's fields in order, split at NUL bytes; missing ones are empty.
std::array<std::string, 4> Fields(const uint8_t* data, size_t size) {
  std::array<std::string, 4> fields;
  size_t field = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && field + 1 < fields.size()) {
      ++field;
    } else {
      fields[field] += static_cast<char>(data[i]);
    }
  }
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Store().DeleteAll();
  const std::array<std::string, 4> fields = Fields(data, size);
  Storage::SetString(PrismStorage::kSavedVariantsKey, fields[0]);
  Storage::SetString(PrismStorage::kSkippedExperimentsKey, fields[1]);
  Storage::SetString(PrismStorage::kFetchTimeKey, fields[2]);
  Storage::SetString(PrismStorage::kFetchCacheKey, fields[3]);

  PrismStorage::Initialize();
  (void)PrismStorage::GetFetchTime();
  for (int32_t experimentId : {0, 1, 7, -1}) {
    (void)PrismStorage::GetSavedVariantId(experimentId);
    (void)PrismStorage::IsExperimentSkipped(experimentId);
  }
  try {
    const KestrelSdk::Prism::Json document = PrismStorage::GetFetchCache();
    const std::string text = Kiln::WriteJson(document);
    PrismStorage::SaveFetchCache(document);
    if (Kiln::WriteJson(PrismStorage::GetFetchCache()) != text) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  PrismStorage::Shutdown();

  ErrorsLogged() = 0;
  PrismStorage::Initialize();
  if (ErrorsLogged() != 0) __builtin_trap();
  PrismStorage::Shutdown();
  return 0;
}
