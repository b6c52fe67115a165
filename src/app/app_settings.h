#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace App {

// Where the application's services live. Read from a settings file, then overridden by
// environment variables, then by command-line flags.
struct AppSettings {
  std::string siphonBaseUrl;
  std::string prismBaseUrl;
  std::string geoIpBaseUrl;
  std::string probeUrl;
  std::string webPagesBaseUrl;

  // One setting: its member in the settings file, its environment variable and its flag.
  struct Entry {
    const char* member;
    const char* environmentVariable;
    const char* flag;
    std::string AppSettings::* field;
  };
  static const std::vector<Entry>& Entries();

  // Reads a settings file that has every member of Entries() and no other; throws
  // Configs::ConfigError naming the file and the member when it does not.
  static AppSettings Load(const std::filesystem::path& file);
  // Takes the value of every entry whose environment variable `getEnvironment` knows.
  void ApplyEnvironment(const std::function<std::optional<std::string>(const std::string&)>& getEnvironment);
};

}  // namespace App
