/*
 * Checks the built-in remote configuration values loaded from a JSON asset: the shipped file, the
 * defaults for members left out, and the error for each kind of mistake. The loaded offers are
 * also passed through the reader of the offers service, so the asset and its consumer are tested
 * against each other.
 */
#include "configs/remote_config_defaults.h"

#include <gtest/gtest.h>

#include <fstream>

#include "configs/config_error.h"
#include "services/offers/offers_reader.h"
#include "support/temp_dir.h"

namespace {

using Configs::RemoteConfig::RemoteConfigDefaults;

TEST(RemoteConfigDefaultsTest, TheAuthoredAssetHoldsThePauseAndOffersTheOffersServiceReads) {
  auto defaults = RemoteConfigDefaults::Load(CB_ASSETS_DIR "/configs/remote_config_defaults.json");
  EXPECT_EQ(defaults->InterDelayAfterRewardInSeconds(), 30);
  // The offers are turned back into text because the reader takes text, as it would get it from a
  // remote value.
  const auto offers = Services::Offers::ReadOffers(defaults->Offers().dump());
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0].id, "no_ads_for_video");
  EXPECT_EQ(offers[0].type, Services::Offers::OfferType::Ads);
  EXPECT_EQ(offers[1].type, Services::Offers::OfferType::Free);
  // Comparing the dumped text also pins the member names, their order and the compact form.
  EXPECT_EQ(defaults->GetDefaults().dump(),
            R"({"interDelayAfterRewardInSeconds":30,"offers":)" + defaults->Offers().dump() + "}");
}

TEST(RemoteConfigDefaultsTest, LeftOutMembersTakeTheBuiltInDefaults) {
  TestSupport::TempDir dir;
  std::ofstream(dir / "defaults.json") << "{}";
  auto defaults = RemoteConfigDefaults::Load(dir / "defaults.json");
  EXPECT_EQ(defaults->GetDefaults().dump(), R"({"interDelayAfterRewardInSeconds":30,"offers":[]})");
}

TEST(RemoteConfigDefaultsTest, AMalformedAssetNamesTheFileAndTheMember) {
  // Unlike the offers reader, which skips members it has no use for, this loader refuses unknown
  // names, so a slip such as "Id" for "id" is caught.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"interDelayAfterRewardInSeconds": "30"})",
       "member \"interDelayAfterRewardInSeconds\": expected an integer, found a string"},
      {R"({"interDelayAfterRewardInSeconds": -5})",
       "member \"interDelayAfterRewardInSeconds\": expected a number of seconds, not negative"},
      {R"({"interDelayAfterRewardInSecond": 30})", "member \"interDelayAfterRewardInSecond\" is not known"},
      {R"({"offers": {"id": "a"}})", "member \"offers\": expected an array, found an object"},
      {R"({"offers": [{"Id": "a", "type": 2, "features": []}]})", "member \"offers[0].Id\" is not known"},
      {R"({"offers": [5]})", "member \"offers[0]\": expected an object, found an integer"},
  };
  TestSupport::TempDir dir;
  for (const auto& [text, error] : cases) {
    // Opening the stream empties the file, so nothing of a longer earlier case is left behind a
    // shorter one.
    std::ofstream(dir / "defaults.json") << text;
    try {
      RemoteConfigDefaults::Load(dir / "defaults.json");
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the test.
      ADD_FAILURE() << "accepted " << text;
    } catch (const Configs::ConfigError& e) {
      EXPECT_EQ(std::string(e.what()), (dir / "defaults.json").string() + ": " + error);
    }
  }
}

}  // namespace
