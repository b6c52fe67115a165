#pragma once

#include <cstdint>
#include <string>

namespace Kiln {
class PreferenceStore;
}

namespace Corvel::Analytics::Utils {

// The hub's persisted values, in the application's preference store under "@CV_ANALYTICS" + "/" +
// key.
class Storage {
 public:
  static constexpr const char* kPrefix = "@CV_ANALYTICS";

  // The store the hub keeps its values in, given by the application before Analytics::Initialize;
  // nullptr detaches it. Reads and writes without a store throw std::logic_error.
  static void SetPreferenceStore(Kiln::PreferenceStore* store);

  // 0 when absent.
  static int32_t GetInt(const std::string& key);
  static void SetInt(const std::string& key, int32_t value);
  // Empty when absent.
  static std::string GetString(const std::string& key);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static std::string GetKey(const std::string& key);
};

}  // namespace Corvel::Analytics::Utils
