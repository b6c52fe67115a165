/*
 * Writes an ads asset to a temporary directory and loads it with Configs::AdsConfig::Load. One
 * test reads values back from a complete asset; the other makes one edit per case to the same text
 * and compares the whole error message.
 */
#include "configs/ads_config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "configs/config_error.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kValid = R"({"maxSdkKey": "key",
  "androidUnitsIds": {"rewardedId": "ar", "interstitialId": "ai", "bannerId": "ab"},
  "iOSUnitsIds": {"rewardedId": "ir", "interstitialId": "ii", "bannerId": "ib"}})";

// Changes the first match in its own copy of the text. If `from` does not occur, replace throws
// std::out_of_range, so a pattern that no longer fits kValid cannot quietly test the unchanged
// asset.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST(AdsConfigTest, ReadsTheKeyAndBothUnitSets) {
  TestSupport::TempDir dir;
  std::ofstream(dir / "ads.json") << kValid;
  auto config = Configs::AdsConfig::Load(dir / "ads.json");
  EXPECT_EQ(config->MAXSdkKey(), "key");
  EXPECT_EQ(config->AndroidUnitsIds().rewardedId, "ar");
  EXPECT_EQ(config->AndroidUnitsIds().interstitialId, "ai");
  EXPECT_EQ(config->AndroidUnitsIds().bannerId, "ab");
  EXPECT_EQ(config->IOSUnitsIds().bannerId, "ib");
}

TEST(AdsConfigTest, AMalformedAssetNamesTheFileAndTheMember) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The two renaming cases leave one member unknown and another missing at once; the unknown one
  // must be the one reported.
  const std::vector<Case> cases = {
      {Replaced(kValid, R"("interstitialId": "ai", )", ""), "member \"androidUnitsIds.interstitialId\" is missing"},
      {Replaced(kValid, R"("bannerId": "ib")", R"("bannerId": "")"),
       "member \"iOSUnitsIds.bannerId\": expected a non-empty identifier"},
      {Replaced(kValid, R"("rewardedId": "ar")", R"("rewardedId": 5)"),
       "member \"androidUnitsIds.rewardedId\": expected a string, found an integer"},
      {Replaced(kValid, R"("maxSdkKey": "key",)", ""), "member \"maxSdkKey\" is missing"},
      {Replaced(kValid, R"("maxSdkKey")", R"("sdkKey")"), "member \"sdkKey\" is not known"},
      {Replaced(kValid, R"("bannerId": "ab")", R"("bannerID": "ab")"), "member \"androidUnitsIds.bannerID\" is not known"},
  };
  TestSupport::TempDir dir;
  for (const Case& c : cases) {
    // The temporary stream closes at the end of the statement, so Load finds the complete text.
    std::ofstream(dir / "ads.json") << c.text;
    try {
      Configs::AdsConfig::Load(dir / "ads.json");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const Configs::ConfigError& e) {
      EXPECT_EQ(std::string(e.what()), (dir / "ads.json").string() + ": " + c.error);
    }
  }
}

}  // namespace
