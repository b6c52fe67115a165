/*
 * Forwards reads and writes to one process-wide preference store, building the prefixed key on
 * each access. The store is borrowed, never deleted here, so it must stay alive until it is
 * detached or replaced.
 */
#include "sdk/core/utils/storage.h"

#include <stdexcept>

#include "platform/prefs/preference_store.h"

namespace KestrelSdk::Core::Utils {
namespace {
// Returns the pointer by reference so that SetPreferenceStore can assign through it.
Kiln::PreferenceStore*& Store() {
  static Kiln::PreferenceStore* store = nullptr;
  return store;
}
Kiln::PreferenceStore& Attached() {
  if (!Store()) throw std::logic_error("the SDK storage has no preference store (Kestrel::Configure first)");
  return *Store();
}
}  // namespace

void Storage::SetPreferenceStore(Kiln::PreferenceStore* store) { Store() = store; }

std::string Storage::PreferenceKey(const std::string& key) { return std::string(StoragePrefix) + "/" + key; }

// Any nonzero integer reads as true, not only the 1 that SetBoot writes.
bool Storage::GetBool(const std::string& key) { return Attached().GetInt(PreferenceKey(key), 0) != 0; }

void Storage::SetBoot(const std::string& key, bool value) { Attached().SetInt(PreferenceKey(key), value ? 1 : 0); }

std::string Storage::GetString(const std::string& key) { return Attached().GetString(PreferenceKey(key), ""); }

void Storage::SetString(const std::string& key, const std::string& value) {
  Attached().SetString(PreferenceKey(key), value);
}

}  // namespace KestrelSdk::Core::Utils
