#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vendor/apps_flyer/apps_flyer.h"

namespace Configs {
class JsonValue;
}

namespace App {

// Where the application's services live and how it quits. Read from a settings file, then
// overridden by environment variables, then by command-line flags.
struct AppSettings {
  std::string siphonBaseUrl;
  std::string prismBaseUrl;
  std::string geoIpBaseUrl;
  std::string probeUrl;
  // A CA bundle for TLS peers where the platform has no store of its own (Android); empty: the
  // system's store.
  std::string caBundlePath;
  std::string webPagesBaseUrl;
  // After the quit notification, the longest the frames run on so that flushes can finish.
  double quitDrainSeconds = 2.0;
  // What the AppsFlyer stand-in's attribution server answers: organic data, a failure, or nothing.
  Kiln::AppsFlyer::ConversionResult appsFlyerConversion = Kiln::AppsFlyer::ConversionResult::Organic;

  // One setting: its member in the settings file, its environment variable and its flag, the
  // kind of value it takes (for the usage text), and how it is read from the file and from text.
  struct Entry {
    const char* member;
    const char* environmentVariable;
    const char* flag;
    const char* valueName;
    std::function<void(AppSettings&, const Configs::JsonValue&)> read;
    // Throws std::invalid_argument saying what was expected when the text is not such a value.
    std::function<void(AppSettings&, const std::string&)> parse;
  };
  static const std::vector<Entry>& Entries();

  // Reads a settings file that has every member of Entries() and no other; throws
  // Configs::ConfigError naming the file and the member when it does not.
  static AppSettings Load(const std::filesystem::path& file);
  // Takes the value of every entry whose environment variable `getEnvironment` knows.
  void ApplyEnvironment(const std::function<std::optional<std::string>(const std::string&)>& getEnvironment);
  // Takes `text` for `entry`; throws std::invalid_argument naming `source` (the flag or the
  // variable it came from) when it is not a value of the entry's kind.
  void Apply(const Entry& entry, const std::string& text, const std::string& source);
};

}  // namespace App
