/*
 * Keeps the hub's values in a borrowed preference store, putting a common prefix before each key.
 * Reads and writes go through Prefs, which throws until SetPreferenceStore has supplied a store.
 * The pointer is not owned, so the store must outlive its use here or be detached first.
 */
#include "analytics/utils/storage.h"

#include <stdexcept>

#include "platform/prefs/preference_store.h"

namespace Corvel::Analytics::Utils {
namespace {

// Returns a reference to the pointer itself, so that SetPreferenceStore can assign through it.
Kiln::PreferenceStore*& Store() {
  static Kiln::PreferenceStore* store = nullptr;
  return store;
}

Kiln::PreferenceStore& Prefs() {
  if (!Store()) throw std::logic_error("the analytics storage has no preference store (Storage::SetPreferenceStore first)");
  return *Store();
}

}  // namespace

void Storage::SetPreferenceStore(Kiln::PreferenceStore* store) { Store() = store; }

int32_t Storage::GetInt(const std::string& key) { return Prefs().GetInt(GetKey(key), 0); }

void Storage::SetInt(const std::string& key, int32_t value) { Prefs().SetInt(GetKey(key), value); }

std::string Storage::GetString(const std::string& key) { return Prefs().GetString(GetKey(key), ""); }

void Storage::SetString(const std::string& key, const std::string& value) { Prefs().SetString(GetKey(key), value); }

bool Storage::HasKey(const std::string& key) { return Prefs().HasKey(GetKey(key)); }

std::string Storage::GetKey(const std::string& key) { return std::string(kPrefix) + "/" + key; }

}  // namespace Corvel::Analytics::Utils
