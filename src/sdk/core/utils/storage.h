#pragma once

#include <string>

namespace Kiln {
class PreferenceStore;
}

namespace KestrelSdk::Core::Utils {

// Every value the SDK keeps on the device, in the engine's preference store under
// StoragePrefix + "/" + the SDK key. Booleans are kept as the integers 1 and 0, the rest as text.
class Storage {
 public:
  static constexpr const char* StoragePrefix = "@KESTREL_SDK";

  // The store the SDK writes to (Kestrel::Configure gives it); nullptr detaches it. Reads and
  // writes without a store throw std::logic_error.
  static void SetPreferenceStore(Kiln::PreferenceStore* store);

  // False when nothing is stored.
  static bool GetBool(const std::string& key);
  static void SetBoot(const std::string& key, bool value);
  // The empty string when nothing is stored.
  static std::string GetString(const std::string& key);
  static void SetString(const std::string& key, const std::string& value);

  // The preference key of an SDK key: "@KESTREL_SDK/" + key.
  static std::string PreferenceKey(const std::string& key);
};

}  // namespace KestrelSdk::Core::Utils
