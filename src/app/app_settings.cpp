/*
 * Describes each setting as one table row that can read itself from JSON and parse itself from
 * text. Entries() holds the rows, and Load and ApplyEnvironment both walk them, so a new setting
 * needs a field and a row but no new loading code. Load fills a fresh AppSettings from the file;
 * later sources overwrite single fields through Apply, so the last one applied wins.
 */
#include "app/app_settings.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "configs/json_asset.h"

namespace App {
namespace {

constexpr const char* kSecondsExpected = "a number of seconds of at least 0";

// The lambdas keep `field`, a pointer to member, and so work on whichever AppSettings they are
// handed. Any text is accepted, the empty string included.
AppSettings::Entry TextEntry(const char* member, const char* variable, const char* flag,
                             std::string AppSettings::* field, const char* valueName = "URL") {
  return {member, variable, flag, valueName,
          [field, member](AppSettings& s, const Configs::JsonValue& root) { s.*field = root.Member(member).String(); },
          [field](AppSettings& s, const std::string& text) { s.*field = text; }};
}

AppSettings::Entry SecondsEntry(const char* member, const char* variable, const char* flag,
                                double AppSettings::* field) {
  return {member, variable, flag, "SECONDS",
          [field, member](AppSettings& s, const Configs::JsonValue& root) {
            // Kept as a JsonValue so that a negative number is reported at this member.
            Configs::JsonValue value = root.Member(member);
            double seconds = value.Float();
            if (seconds < 0.0) value.Fail(std::string("expected ") + kSecondsExpected);
            s.*field = seconds;
          },
          [field](AppSettings& s, const std::string& text) {
            double seconds = 0.0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // The whole text has to be one number: "2.5" passes, while "2s" stops at the "s" and
            // leaves `end` short of the text's end. from_chars also reads "inf" and "nan", which
            // the isfinite test turns away. The field is assigned only after these checks, so a
            // rejected text leaves its old value.
            if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0.0) {
              throw std::invalid_argument(std::string("expects ") + kSecondsExpected + ", got \"" + text + "\"");
            }
            s.*field = seconds;
          }};
}

AppSettings::Entry ConversionEntry(const char* member, const char* variable, const char* flag,
                                   Kiln::AppsFlyer::ConversionResult AppSettings::* field) {
  using Kiln::AppsFlyer::AppsFlyer;
  return {member, variable, flag, "organic|failure|silent",
          [field, member](AppSettings& s, const Configs::JsonValue& root) {
            Configs::JsonValue value = root.Member(member);
            try {
              s.*field = AppsFlyer::ParseConversionResult(value.String());
            } catch (const std::invalid_argument& e) {
              // The parser's std::invalid_argument becomes a failure of this JSON value, since
              // Load reports bad files as Configs::ConfigError.
              value.Fail(e.what());
            }
          },
          [field](AppSettings& s, const std::string& text) { s.*field = AppsFlyer::ParseConversionResult(text); }};
}

}  // namespace

const std::vector<AppSettings::Entry>& AppSettings::Entries() {
  // Built on the first call and kept for the rest of the program, so references to entries stay
  // valid.
  static const std::vector<Entry> entries = {
      TextEntry("siphonBaseUrl", "CHAINBURST_SIPHON_URL", "--siphon-url", &AppSettings::siphonBaseUrl),
      TextEntry("prismBaseUrl", "CHAINBURST_PRISM_URL", "--prism-url", &AppSettings::prismBaseUrl),
      TextEntry("geoIpBaseUrl", "CHAINBURST_GEOIP_URL", "--geoip-url", &AppSettings::geoIpBaseUrl),
      TextEntry("probeUrl", "CHAINBURST_PROBE_URL", "--probe-url", &AppSettings::probeUrl),
      TextEntry("webPagesBaseUrl", "CHAINBURST_WEB_PAGES_URL", "--web-pages-url", &AppSettings::webPagesBaseUrl),
      TextEntry("caBundlePath", "CHAINBURST_CA_BUNDLE", "--ca-bundle", &AppSettings::caBundlePath, "FILE"),
      SecondsEntry("quitDrainSeconds", "CHAINBURST_QUIT_DRAIN_SECONDS", "--quit-drain-seconds",
                   &AppSettings::quitDrainSeconds),
      ConversionEntry("appsFlyerConversion", "CHAINBURST_APPSFLYER_CONVERSION", "--appsflyer-conversion",
                      &AppSettings::appsFlyerConversion),
  };
  return entries;
}

AppSettings AppSettings::Load(const std::filesystem::path& file) {
  Configs::JsonAsset asset = Configs::JsonAsset::Load(file);
  Configs::JsonValue root = asset.Root();
  std::vector<std::string> members;
  for (const Entry& entry : Entries()) members.push_back(entry.member);
  // Checked before any value is read, so a misspelled member is refused instead of being ignored.
  root.ExpectOnlyMembers(members);
  AppSettings settings;
  for (const Entry& entry : Entries()) entry.read(settings, root);
  return settings;
}

void AppSettings::ApplyEnvironment(
    const std::function<std::optional<std::string>(const std::string&)>& getEnvironment) {
  // A variable the lookup does not know leaves the field as it was; one set to empty text still
  // counts as a value. A bad value throws at once, with the entries before it already applied.
  for (const Entry& entry : Entries()) {
    if (auto value = getEnvironment(entry.environmentVariable)) Apply(entry, *value, entry.environmentVariable);
  }
}

void AppSettings::Apply(const Entry& entry, const std::string& text, const std::string& source) {
  try {
    entry.parse(*this, text);
  } catch (const std::invalid_argument& e) {
    // Puts the source in front of the parser's words, as in: --quit-drain-seconds expects a number
    // of seconds of at least 0, got "-1".
    throw std::invalid_argument(source + " " + e.what());
  }
}

}  // namespace App
