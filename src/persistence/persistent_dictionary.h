#pragma once

#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "persistence/persistent_dictionary_error.h"
#include "platform/prefs/preference_store.h"

namespace Utils::Persistent::Base {

// A named group of values in the preference store. The value of `key` lives under
// prefix + "/" + key; the keys known to the group live, joined with ",", under
// prefix + "/" + "__dic_keys__", so the group can be enumerated. The key list is read once, at
// construction, and rewritten whenever a new key is set.
//
// A never-written key list reads as one empty key, so every list this class writes starts with
// an empty piece (",K1,K2"); ToDictionary therefore includes the empty key.
template <class T>
class PersistentDictionary {
 public:
  static constexpr const char* kPrefsStorageKey = "__dic_keys__";

  // The entries of ToDictionary, in key-list order.
  using Entries = std::vector<std::pair<std::string, T>>;

  PersistentDictionary(Kiln::PreferenceStore& store, std::string uniquePrefixKey)
      : _existingKeys(Split(store.GetString(uniquePrefixKey + "/" + kPrefsStorageKey, ""))),
        _keysPrefix(std::move(uniquePrefixKey)),
        _store(store) {}
  virtual ~PersistentDictionary() = default;
  PersistentDictionary(const PersistentDictionary&) = delete;
  PersistentDictionary& operator=(const PersistentDictionary&) = delete;

  virtual T Get(const std::string& key, const T& defaultValue) { return GetPrefValue(StoreKey(key), defaultValue); }

  // Writes the value, then adds the key to the key list. A key holding "," would split in two
  // when the list is read back, and the key "__dic_keys__" would overwrite the list itself, so
  // both are refused (std::invalid_argument) before anything is written.
  virtual void Set(const std::string& key, const T& value) {
    if (key.find(',') != std::string::npos) {
      throw std::invalid_argument("persistent dictionary \"" + _keysPrefix + "\": key \"" + key +
                                  "\" contains \",\", which separates keys in the key list");
    }
    if (key == kPrefsStorageKey) {
      throw std::invalid_argument("persistent dictionary \"" + _keysPrefix + "\": key \"" + key +
                                  "\" is where the dictionary keeps its key list");
    }
    SetPrefValue(StoreKey(key), value);
    UpdateKeys(key);
  }

  // Whether a value was written for the key (being listed in the key list is not enough).
  virtual bool Has(const std::string& key) { return _store.HasKey(StoreKey(key)); }

  // One entry per known key, in key-list order, each read with T's default. Throws
  // PersistentDictionaryError when the stored key list names a key twice; nothing is changed.
  Entries ToDictionary() {
    Entries entries;
    std::unordered_set<std::string> seen;
    for (const std::string& key : _existingKeys) {
      if (!seen.insert(key).second) {
        throw PersistentDictionaryError("persistent dictionary \"" + _keysPrefix + "\": its key list names \"" + key +
                                        "\" twice");
      }
      entries.emplace_back(key, Get(key, T{}));
    }
    return entries;
  }

  const std::vector<std::string>& ExistingKeys() const { return _existingKeys; }

 protected:
  // Both receive the full store key (prefix + "/" + key).
  virtual T GetPrefValue(const std::string& storeKey, const T& defaultValue) = 0;
  virtual void SetPrefValue(const std::string& storeKey, const T& value) = 0;

  Kiln::PreferenceStore& Store() const { return _store; }

 private:
  std::string StoreKey(const std::string& key) const { return _keysPrefix + "/" + key; }

  void UpdateKeys(const std::string& key) {
    for (const std::string& known : _existingKeys) {
      if (known == key) return;
    }
    _existingKeys.push_back(key);
    std::string joined;
    for (size_t i = 0; i < _existingKeys.size(); ++i) {
      if (i > 0) joined += ',';
      joined += _existingKeys[i];
    }
    _store.SetString(StoreKey(kPrefsStorageKey), joined);
  }

  // Splits at every ",", keeping empty pieces ("" gives one empty key).
  static std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> keys;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
      keys.push_back(text.substr(start, comma - start));
      start = comma + 1;
    }
    keys.push_back(text.substr(start));
    return keys;
  }

  std::vector<std::string> _existingKeys;
  std::string _keysPrefix;
  Kiln::PreferenceStore& _store;
};

}  // namespace Utils::Persistent::Base
