/*
 * Checks that configuration and settings files load, that broken ones are refused with an exact
 * message, and that environment values override what a file said. Most tests write a small JSON
 * file to a temporary folder, load it and either read the values back or compare the error text,
 * which starts with the file's path. The first two use the authored assets instead, directly or as
 * a copy with one file replaced.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/app_settings.h"
#include "configs/config_error.h"
#include "app/configs_installer.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

using namespace App;

namespace {

// Returns the full path because the loaders put it at the front of their messages and the tests
// build the expected text from it. The temporary stream closes at the end of its statement, so the
// text is on disk before a loader opens the file. A file that already has the name is overwritten.
std::filesystem::path Write(const TestSupport::TempDir& dir, const std::string& name, const std::string& text) {
  std::filesystem::path file = dir / name;
  std::ofstream(file) << text;
  return file;
}

// Only ConfigError is turned into text; another exception type passes through and fails the test.
// An action that succeeds gives "no error", which matches none of the expected messages.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Configs::ConfigError& e) {
    return e.what();
  }
  return "no error";
}

const char* kSettings = R"({"siphonBaseUrl": "https://s", "prismBaseUrl": "https://p", "geoIpBaseUrl": "http://g",
  "probeUrl": "https://probe/status", "webPagesBaseUrl": "https://web", "caBundlePath": "", "quitDrainSeconds": 1.5,
  "appsFlyerConversion": "silent"})";

}  // namespace

TEST(ConfigsInstallerTest, TheAuthoredAssetsLoadAndAreBoundAsInstances) {
  TestSupport::TestEngine engine;
  ConfigsInstaller configs = ConfigsInstaller::Load(CB_ASSETS_DIR, engine->Audio());
  Kiln::Container container;
  configs.Install(container);
  auto game = container.Resolve<Configs::GameConfig>();
  EXPECT_GE(game->levels.size(), 10u);
  EXPECT_EQ(container.Resolve<Configs::AudioConfig>()->AudioSources().size(), 16u);
  EXPECT_GT(game->spawnBallsCount, 0);
  EXPECT_FALSE(container.Resolve<Configs::AnalyticsConfig>()->AndroidAnalyticsKeys().kestrelApiKey.empty());
  EXPECT_FALSE(container.Resolve<Configs::AdsConfig>()->AndroidUnitsIds().rewardedId.empty());
  EXPECT_NO_THROW(AppSettings::Load(std::filesystem::path(CB_ASSETS_DIR) / "settings.json"));
}

TEST(ConfigsInstallerTest, AnAdsConfigWithoutAUnitIdStopsTheStartWithOneErrorNamingTheAssetAndTheMember) {
  TestSupport::TempDir dir;
  // Copying the whole tree first lets the other configs load as in the test above, so the error
  // comes from the one file replaced next.
  std::filesystem::copy(CB_ASSETS_DIR, dir.Path(), std::filesystem::copy_options::recursive);
  // Only the Android set lacks interstitialId while the iOS set has it, so the dotted path in the
  // message must tell the two sets apart.
  auto file = Write(dir, "configs/ads_config.json", R"({"maxSdkKey": "k",
    "androidUnitsIds": {"rewardedId": "r", "bannerId": "b"},
    "iOSUnitsIds": {"rewardedId": "r", "interstitialId": "i", "bannerId": "b"}})");
  TestSupport::TestEngine engine;
  EXPECT_EQ(ErrorOf([&] { ConfigsInstaller::Load(dir.Path(), engine->Audio()); }),
            file.string() + ": member \"androidUnitsIds.interstitialId\" is missing");
}

TEST(AnalyticsConfigTest, ReadsBothKeySets) {
  TestSupport::TempDir dir;
  // The eight values all differ, so a member read into the wrong field or from the wrong platform
  // would show.
  auto file = Write(dir, "a.json", R"({
    "androidAnalyticsKeys": {"kestrelApiKey": "k", "amplitudeApiKey": "a", "appsFlyerAppId": "i", "appsFlyerDevKey": "d"},
    "iOSAnalyticsKeys": {"kestrelApiKey": "k2", "amplitudeApiKey": "a2", "appsFlyerAppId": "i2", "appsFlyerDevKey": "d2"}})");
  auto config = Configs::AnalyticsConfig::Load(file);
  EXPECT_EQ(config->AndroidAnalyticsKeys().appsFlyerDevKey, "d");
  EXPECT_EQ(config->IOSAnalyticsKeys().kestrelApiKey, "k2");
}

TEST(AnalyticsConfigTest, MalformedFilesNameTheFileAndTheMember) {
  TestSupport::TempDir dir;
  // Both sets lack members, yet a single error is expected: kestrelApiKey is present in the
  // Android set, so the next one, amplitudeApiKey, is named and the empty iOS set is not
  // mentioned.
  auto missing = Write(dir, "m.json", R"({"androidAnalyticsKeys": {"kestrelApiKey": "k"}, "iOSAnalyticsKeys": {}})");
  EXPECT_EQ(ErrorOf([&] { Configs::AnalyticsConfig::Load(missing); }),
            missing.string() + ": member \"androidAnalyticsKeys.amplitudeApiKey\" is missing");
  // An array where an object belongs is reported by its kind, not as a set with missing members.
  auto wrongKind = Write(dir, "w.json", R"({"androidAnalyticsKeys": [], "iOSAnalyticsKeys": {}})");
  EXPECT_EQ(ErrorOf([&] { Configs::AnalyticsConfig::Load(wrongKind); }),
            wrongKind.string() + ": member \"androidAnalyticsKeys\": expected an object, found an array");
}

TEST(AppSettingsTest, EnvironmentOverridesTheFile) {
  TestSupport::TempDir dir;
  AppSettings settings = AppSettings::Load(Write(dir, "s.json", kSettings));
  EXPECT_EQ(settings.probeUrl, "https://probe/status");
  EXPECT_EQ(settings.quitDrainSeconds, 1.5);
  // The lookup is passed in as a function, so the test supplies variables without touching the
  // process environment. An empty optional means the variable is not set, and the setting then
  // keeps its value from the file, as siphonBaseUrl does below.
  settings.ApplyEnvironment([](const std::string& name) -> std::optional<std::string> {
    if (name == "CHAINBURST_PRISM_URL") return std::string("http://127.0.0.1:9000");
    if (name == "CHAINBURST_CA_BUNDLE") return std::string("/data/cacert.pem");
    if (name == "CHAINBURST_QUIT_DRAIN_SECONDS") return std::string("0.25");
    return std::nullopt;
  });
  EXPECT_EQ(settings.prismBaseUrl, "http://127.0.0.1:9000");
  EXPECT_EQ(settings.caBundlePath, "/data/cacert.pem");
  EXPECT_EQ(settings.siphonBaseUrl, "https://s");
  EXPECT_EQ(settings.quitDrainSeconds, 0.25);
  // Each text is refused for a different reason: negative, not a number, trailing characters,
  // empty, not finite. The empty string counts as a given value and is refused, unlike nullopt,
  // which leaves the setting alone.
  for (const std::string bad : {"-1", "soon", "2s", "", "inf"}) {
    try {
      settings.ApplyEnvironment([&](const std::string& name) -> std::optional<std::string> {
        if (name == "CHAINBURST_QUIT_DRAIN_SECONDS") return bad;
        return std::nullopt;
      });
      ADD_FAILURE() << "accepted \"" << bad << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "CHAINBURST_QUIT_DRAIN_SECONDS expects a number of seconds of at least 0, got \"" +
                                           bad + "\"");
    }
  }
  EXPECT_EQ(settings.quitDrainSeconds, 0.25) << "a refused value leaves the setting as it was";
}

TEST(AppSettingsTest, MalformedSettingsNameTheCause) {
  TestSupport::TempDir dir;
  struct Case {
    std::string text;
    std::string error;
  };
  std::vector<Case> cases = {
      {"{\"siphonBaseUrl\": ", "not valid JSON"},
      {R"({"siphonBaseUrl": "x"})", "member \"prismBaseUrl\" is missing"},
      {std::string(kSettings).replace(1, 0, R"("prismUrl": "x", )"), "member \"prismUrl\" is not known"},
      {std::string(kSettings).replace(std::string(kSettings).find("\"https://s\""), 11, "7"),
       "member \"siphonBaseUrl\": expected a string, found an integer"},
      {std::string(kSettings).replace(std::string(kSettings).find("1.5"), 3, "-2"),
       "member \"quitDrainSeconds\": expected a number of seconds of at least 0"},
      {std::string(kSettings).replace(std::string(kSettings).find("1.5"), 3, "\"2\""),
       "member \"quitDrainSeconds\": expected a number, found a string"},
  };
  for (const Case& c : cases) {
    auto file = Write(dir, "bad.json", c.text);
    std::string error = ErrorOf([&] { AppSettings::Load(file); });
    // The path and the cause are checked apart, which leaves room for further detail in the
    // message, such as a parser's own words about broken JSON.
    EXPECT_TRUE(error.starts_with(file.string() + ": ")) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_EQ(ErrorOf([&] { AppSettings::Load(dir / "absent.json"); }), (dir / "absent.json").string() + ": cannot be read");
}

TEST(AppSettingsTest, TheAttributionAnswerIsOneOfThreeNames) {
  using Kiln::AppsFlyer::ConversionResult;
  TestSupport::TempDir dir;
  AppSettings settings = AppSettings::Load(Write(dir, "s.json", kSettings));
  EXPECT_EQ(settings.appsFlyerConversion, ConversionResult::Silent);
  settings.ApplyEnvironment([](const std::string& name) -> std::optional<std::string> {
    if (name == "CHAINBURST_APPSFLYER_CONVERSION") return std::string("failure");
    return std::nullopt;
  });
  EXPECT_EQ(settings.appsFlyerConversion, ConversionResult::Failure);
  // This setting's entry has to be the last one in Entries(), since back() is how the test finds
  // it; an entry added after it makes the next check fail.
  const AppSettings::Entry& entry = AppSettings::Entries().back();
  EXPECT_EQ(std::string(entry.flag), "--appsflyer-conversion");
  try {
    // The third argument is the name the message starts with, here the flag. Loading a file words
    // the same refusal with the member's name.
    settings.Apply(entry, "maybe", entry.flag);
    ADD_FAILURE() << "accepted \"maybe\"";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "--appsflyer-conversion expects organic, failure or silent, got \"maybe\"");
  }
  // The 8 characters replaced are "silent" with its quotes. Loading reports the bad name as a
  // ConfigError led by the path, whereas Apply throws std::invalid_argument, which ErrorOf would
  // let through.
  auto file = Write(dir, "bad.json", std::string(kSettings).replace(std::string(kSettings).find("\"silent\""), 8, "\"loud\""));
  EXPECT_EQ(ErrorOf([&] { AppSettings::Load(file); }),
            file.string() + ": member \"appsFlyerConversion\": expects organic, failure or silent, got \"loud\"");
}
