#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kiln {

// A language with an optional country, shaped like "en-US": language lower case, country upper case.
struct DeviceLocale {
  std::string language;
  // Empty when the locale names no country ("fr").
  std::string country;

  // "en-US", or the language alone when there is no country.
  std::string Tag() const;
  bool operator==(const DeviceLocale&) const = default;
};

// The locale reported when the device names none.
inline const DeviceLocale kDefaultLocale{"en", "US"};

// Reads a POSIX or BCP 47 locale name: "de_DE.UTF-8", "en-us", "fr", "sr_RS@latin". Encoding and
// modifier are dropped. Nothing for "C", "POSIX", an empty name or one that is not a locale.
std::optional<DeviceLocale> ParseLocaleName(std::string_view name);

// The locale of the environment, looked up as the C library does: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty decides. Nothing when that one is "C", "POSIX", unreadable, or
// when none is set. `getEnv` answers a variable's value or null (std::getenv in the game).
using EnvironmentReader = std::function<const char*(const char*)>;
std::optional<DeviceLocale> LocaleFromEnvironment(const EnvironmentReader& getEnv);

// The user's preferred locale: the first usable one SDL reports, else the environment's, else the default.
DeviceLocale PreferredLocale(const EnvironmentReader& getEnv);

}  // namespace Kiln
