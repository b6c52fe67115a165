/*
 * Checks how a locale name becomes a language and country, and which source the preferred locale
 * comes from. The parsing tests pass plain strings, and the environment test passes a lookup
 * function over a map, so the real environment plays no part in them. The last test also changes
 * the process environment, because SDL reads it, and a scope guard puts each variable back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/device/device_locale.h"

using namespace Kiln;

TEST(DeviceLocaleTest, NormalisesLocaleNames) {
  struct NameCase {
    const char* name;
    std::optional<std::string> tag;
  };
  // Encoding and modifier are dropped, the language goes to lower case and the country to upper:
  // "pt_br.utf8" gives "pt-BR". A region of three digits passes, as in "es_419", while three
  // letters, as in "en_USA", make the whole name unreadable.
  const NameCase cases[] = {
      {"de_DE.UTF-8", "de-DE"},
      {"en_US", "en-US"},
      {"en-us", "en-US"},
      {"pt_br.utf8", "pt-BR"},
      {"sr_RS@latin", "sr-RS"},
      {"ca_ES.UTF-8@valencia", "ca-ES"},
      {"fr", "fr"},
      {"FR.UTF-8", "fr"},
      {"fil_PH", "fil-PH"},
      {"es_419", "es-419"},
      {"C", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},
      {"", std::nullopt},
      {"en_", std::nullopt},
      {"english", std::nullopt},
      {"e1_US", std::nullopt},
      {"en_USA", std::nullopt},
      {"zh_Hans_CN", std::nullopt},
  };
  for (const NameCase& test : cases) {
    SCOPED_TRACE(test.name);
    std::optional<DeviceLocale> locale = ParseLocaleName(test.name);
    ASSERT_EQ(locale.has_value(), test.tag.has_value());
    if (locale) EXPECT_EQ(locale->Tag(), *test.tag);
  }
}

TEST(DeviceLocaleTest, KeepsLanguageAndCountryApart) {
  EXPECT_EQ(ParseLocaleName("en_US.UTF-8"), (DeviceLocale{"en", "US"}));
  EXPECT_EQ(ParseLocaleName("fr"), (DeviceLocale{"fr", ""}));
  EXPECT_EQ(kDefaultLocale.Tag(), "en-US");
}

TEST(DeviceLocaleTest, TheFirstLocaleVariableThatIsSetDecides) {
  struct EnvironmentCase {
    const char* name;
    std::map<std::string, std::string> variables;
    std::optional<std::string> tag;
  };
  const EnvironmentCase cases[] = {
      {"nothing set", {}, std::nullopt},
      {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, "de-DE"},
      {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, "fr-FR"},
      {"LC_ALL before everything", {{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, "it-IT"},
      {"empty variables are not set", {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "nl_NL"}}, "nl-NL"},
      {"the C locale names no language", {{"LANG", "C"}}, std::nullopt},
      {"POSIX overrides a later variable", {{"LC_ALL", "POSIX"}, {"LANG", "de_DE"}}, std::nullopt},
      {"an unreadable value names no language", {{"LC_MESSAGES", "???"}, {"LANG", "de_DE"}}, std::nullopt},
      {"other categories do not count", {{"LC_CTYPE", "ja_JP"}, {"LC_TIME", "ko_KR"}}, std::nullopt},
  };
  for (const EnvironmentCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Answers like std::getenv, with null for a variable that is not set. The pointer belongs to
    // the case's map, which outlives the call.
    auto getEnv = [&test](const char* variable) -> const char* {
      auto found = test.variables.find(variable);
      return found == test.variables.end() ? nullptr : found->second.c_str();
    };
    std::optional<DeviceLocale> locale = LocaleFromEnvironment(getEnv);
    ASSERT_EQ(locale.has_value(), test.tag.has_value());
    if (locale) EXPECT_EQ(locale->Tag(), *test.tag);
  }
}

namespace {

// Sets (or with null, removes) an environment variable for the life of the guard.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : _name(name) {
    // The old value is copied into a string because setenv may invalidate the pointer from getenv.
    // A variable that was not set leaves _previous empty, and the destructor then removes it
    // instead of setting it to "".
    if (const char* previous = std::getenv(name)) _previous = previous;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvironmentVariable() { _previous ? setenv(_name, _previous->c_str(), 1) : unsetenv(_name); }
  // A copy would restore the same variable a second time, perhaps over a newer value.
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; the test passes string literals.
  const char* _name;
  std::optional<std::string> _previous;
};

}  // namespace

TEST(DeviceLocaleTest, PreferredLocaleFallsBackFromThePlatformToTheEnvironmentToTheDefault) {
  // SDL reads the process environment on this platform; the fallback reads what the test gives it.
  EnvironmentVariable language("LANGUAGE", nullptr);
  std::map<std::string, std::string> variables;
  auto getEnv = [&variables](const char* variable) -> const char* {
    auto found = variables.find(variable);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
  {
    EnvironmentVariable lang("LANG", "pt_BR.UTF-8");
    // The map and the process environment name different languages, so the result shows which
    // source was used.
    variables["LC_ALL"] = "it_IT";
    EXPECT_EQ(PreferredLocale(getEnv).Tag(), "pt-BR");
  }
  {
    // The C locale names no language, so the platform gives no answer and LC_ALL from the map
    // decides.
    EnvironmentVariable lang("LANG", "C.UTF-8");
    EXPECT_EQ(PreferredLocale(getEnv).Tag(), "it-IT");
  }
  {
    EnvironmentVariable lang("LANG", nullptr);
    EXPECT_EQ(PreferredLocale(getEnv).Tag(), "it-IT");
    variables.clear();
    EXPECT_EQ(PreferredLocale(getEnv), kDefaultLocale);
  }
}
