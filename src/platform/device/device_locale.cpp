/*
 * Turns locale names from SDL or the environment into a language and country in one fixed letter
 * case. Names from both sources pass through ParseLocaleName, so the same checks apply to each. A
 * rejected name is an empty optional rather than an error, which lets PreferredLocale move on from
 * SDL's list to the environment and then to the default.
 */
#include "platform/device/device_locale.h"

#include <SDL.h>

#include <cctype>

namespace Kiln {
namespace {

// Empty text passes, so the caller checks the length itself. The cast is needed because isalpha is
// undefined for negative char values.
bool IsLetters(std::string_view text) {
  for (char c : text) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool IsDigits(std::string_view text) {
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string Cased(std::string_view text, bool upper) {
  std::string result(text);
  for (char& c : result) {
    const auto byte = static_cast<unsigned char>(c);
    c = static_cast<char>(upper ? std::toupper(byte) : std::tolower(byte));
  }
  return result;
}

}  // namespace

std::string DeviceLocale::Tag() const { return country.empty() ? language : language + "-" + country; }

std::optional<DeviceLocale> ParseLocaleName(std::string_view name) {
  // language[_territory][.codeset][@modifier], with "-" accepted in place of "_". A language has two
  // or three letters, which also turns away "C" and "POSIX".
  name = name.substr(0, name.find_first_of(".@"));
  // "sr_RS@latin" is "sr_RS" by now: the separator is at 2, the language "sr", the country "RS".
  // Without a separator, substr takes the whole name as the language.
  const std::size_t separator = name.find_first_of("_-");
  const std::string_view language = name.substr(0, separator);
  const std::string_view country = separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);
  if (language.size() < 2 || language.size() > 3 || !IsLetters(language)) return std::nullopt;
  const bool countryValid = country.empty() || (country.size() == 2 && IsLetters(country)) ||
                            (country.size() == 3 && IsDigits(country));
  // A dangling separator is refused: "en_" gives nothing, while "en" is a language without a
  // country.
  if (separator != std::string_view::npos && (country.empty() || !countryValid)) return std::nullopt;
  return DeviceLocale{Cased(language, false), Cased(country, true)};
}

std::optional<DeviceLocale> LocaleFromEnvironment(const EnvironmentReader& getEnv) {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getEnv(variable);
    // The first variable with a value decides even when it does not parse: LC_ALL=C with
    // LANG=de_DE gives nothing, not German.
    if (value && *value) return ParseLocaleName(value);
  }
  return std::nullopt;
}

DeviceLocale PreferredLocale(const EnvironmentReader& getEnv) {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::optional<DeviceLocale> found;
    // SDL ends the array with an entry whose language is null.
    for (const SDL_Locale* locale = locales; locale->language && !found; ++locale) {
      std::string name = locale->language;
      if (locale->country) name += std::string("_") + locale->country;
      found = ParseLocaleName(name);
    }
    SDL_free(locales);
    if (found) return *found;
  }
  return LocaleFromEnvironment(getEnv).value_or(kDefaultLocale);
}

}  // namespace Kiln
