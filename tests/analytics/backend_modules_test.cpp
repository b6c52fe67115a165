/*
 * Checks what the Amplitude, AppsFlyer and Firebase modules pass to their SDKs, whether called
 * through the hub or directly. The SDK calls are read back as lists of JSON values in call order,
 * and many checks pick entries by position. Starting the modules adds three entries for Amplitude,
 * two for AppsFlyer and none for Firebase, so a change to the start calls shifts the positions
 * used further down.
 */
#include <cstdint>
#include <limits>

#include "analytics/amplitude_module/amplitude_analytics_module.h"
#include "analytics/apps_flyer_module/apps_flyer_analytics_module.h"
#include "analytics/firebase_module/firebase_analytics_module.h"
#include "backends_fixture.h"

namespace {

using namespace AnalyticsTest;
using Corvel::Analytics::Analytics;
using Corvel::Analytics::AmplitudeModule::AmplitudeAnalyticsModule;
using Corvel::Analytics::AppsFlyerModule::AppsFlyerAnalyticsModule;
using Corvel::Analytics::FirebaseModule::FirebaseAnalyticsModule;
using Kiln::Firebase::Parameter;

class BackendModulesTest : public BackendsFixture {
 protected:
  // Starting a module also files it with the hub, so the order here decides the order of the hub's
  // lists.
  void StartModules() {
    amplitude->Initialize("amp-key");
    appsFlyer->Initialize("app-id", "dev-key");
    firebase->Initialize();
  }
  std::shared_ptr<AmplitudeAnalyticsModule> amplitude = std::make_shared<AmplitudeAnalyticsModule>();
  std::shared_ptr<AppsFlyerAnalyticsModule> appsFlyer = std::make_shared<AppsFlyerAnalyticsModule>();
  std::shared_ptr<FirebaseAnalyticsModule> firebase = std::make_shared<FirebaseAnalyticsModule>();
};

TEST_F(BackendModulesTest, StartingRecordsEachSdksStartAndFilesTheModulesByCapability) {
  StartModules();
  EXPECT_EQ(Value(AmplitudeCalls()), Value::parse(R"([
    {"call": "trackSessionEvents", "enabled": true},
    {"call": "useAdvertisingIdForDeviceId"},
    {"call": "init", "apiKey": "amp-key"}])"));
  EXPECT_EQ(Value(AppsFlyerCalls()), Value::parse(R"([
    {"call": "initSDK", "devKey": "dev-key", "appId": "app-id"},
    {"call": "startSDK"}])"));
  EXPECT_TRUE(FirebaseCalls().empty());
  // All three modules take events and user ids, while only two take screens through the hub.
  EXPECT_EQ(Analytics::EventsTrackers().size(), 3u);
  EXPECT_EQ(Analytics::UserIdTrackers().size(), 3u);
  EXPECT_EQ(Analytics::ScreensTrackers().size(), 2u);
  // AppsFlyer takes no user properties.
  ASSERT_EQ(Analytics::UserPropsTrackers().size(), 2u);
  EXPECT_EQ(Analytics::UserPropsTrackers()[0].get(), amplitude.get());
  EXPECT_EQ(Analytics::UserPropsTrackers()[1].get(), firebase.get());
}

TEST_F(BackendModulesTest, AHubEventIsNamedCategoryUnderscoreActionInEveryBackend) {
  StartModules();
  auto parameters = std::make_shared<ValueMap>();
  (*parameters)["placement"] = "level_end";
  (*parameters)["attempt"] = 2;
  Analytics::TrackEvent("applovin", "inter_show", parameters);
  Analytics::SetUserProperty("vip", true);

  // Entries 0 to 2 are the start calls, so the event is entry 3 and the property entry 4.
  const Value amplitudeEvent = AmplitudeCalls().at(3);
  EXPECT_EQ(amplitudeEvent, Value::parse(R"({"call": "logEvent", "eventType": "applovin_inter_show",
      "eventProperties": {"placement": "level_end", "attempt": 2, "session_number": "0", "retention_day": "0"}})"));
  EXPECT_EQ(AmplitudeCalls().at(4), Value::parse(R"({"call": "setUserProperties", "properties": {"vip": true}})"));
  // AppsFlyer gets its values as text, so the number 2 becomes "2", while Amplitude and Firebase
  // keep it a number.
  EXPECT_EQ(AppsFlyerCalls().at(2), Value::parse(R"({"call": "sendEvent", "eventName": "applovin_inter_show",
      "eventValues": {"attempt": "2", "placement": "level_end", "retention_day": "0", "session_number": "0"}})"));
  // Two start calls and one event: the property "vip" has left no trace here.
  EXPECT_EQ(AppsFlyerCalls().size(), 3u);
  // Firebase takes property values as text, so true arrives as "true", where Amplitude keeps the
  // boolean.
  EXPECT_EQ(Value(FirebaseCalls()), Value::parse(R"([
    {"call": "logEvent", "name": "applovin_inter_show",
     "parameters": {"placement": "level_end", "attempt": 2, "session_number": "0", "retention_day": "0"}},
    {"call": "setUserProperty", "name": "vip", "value": "true"}])"));
}

TEST_F(BackendModulesTest, AmplitudeSkipsAnEventOnlyWhenItsOptionsSayOptionalIsTrue) {
  StartModules();
  struct Case {
    const char* name;
    Corvel::Analytics::ConstValueMapRef options;
    bool sent;
  };
  // Makes an options map with the one key "optional", holding a value of whichever kind the case
  // needs.
  auto options = [](Value optional) {
    auto map = std::make_shared<ValueMap>();
    (*map)["optional"] = std::move(optional);
    return Corvel::Analytics::ConstValueMapRef(map);
  };
  // Only the boolean true makes Amplitude skip the event. The text "true" and the number 1 do not
  // count, so the check depends on the value's type as well as its content.
  const std::vector<Case> cases = {
      {"no options", nullptr, true},
      {"empty options", std::make_shared<const ValueMap>(), true},
      {"optional true", options(true), false},
      {"optional false", options(false), true},
      {"optional text", options("true"), true},
      {"optional one", options(1), true},
  };
  for (const Case& c : cases) {
    // The log of calls grows from case to case, so each case compares the count before and after
    // its own event.
    const size_t before = AmplitudeCalls().size();
    Analytics::TrackEvent("ads", "banner", nullptr, c.options);
    EXPECT_EQ(AmplitudeCalls().size(), before + (c.sent ? 1 : 0)) << c.name;
    // The other backends take every event.
    EXPECT_EQ(FirebaseCalls().back()["name"], "ads_banner") << c.name;
  }
}

TEST_F(BackendModulesTest, TheModulesTakeParametersAndPropertiesOfEveryKind) {
  StartModules();
  // Called directly and not through the hub, so the null map reaches the modules without the two
  // stamps the hub would add.
  amplitude->TrackEvent("raw", "null", nullptr, nullptr);
  appsFlyer->TrackEvent("raw", "null", nullptr, nullptr);
  firebase->TrackEvent("raw", "null", nullptr, nullptr);
  appsFlyer->TrackScreenView("LevelGrid");
  appsFlyer->SetUserId("player-7");
  auto parameters = std::make_shared<ValueMap>();
  (*parameters)["fraction"] = 0.25;
  (*parameters)["flag"] = false;
  (*parameters)["nothing"] = nullptr;
  (*parameters)["list"] = Value::array({1, "two"});
  appsFlyer->TrackEvent("kinds", "all", parameters, nullptr);
  // One value of each kind, sent under the same name; only the text each turns into matters.
  for (const Value& value : {Value(7), Value(-1.5), Value("text"), Value(nullptr), Value::object({{"a", 1}})}) {
    firebase->SetUserProperty("p", value);
  }

  // Null parameters stay null for Amplitude, while AppsFlyer and Firebase send an empty object.
  EXPECT_EQ(AmplitudeCalls().back(), Value::parse(R"({"call": "logEvent", "eventType": "raw_null", "eventProperties": null})"));
  const std::vector<Value> appsFlyerCalls = AppsFlyerCalls();
  // Starts at entry 2 to pass over the two start calls. A screen view goes out as a "navigate"
  // event, and lists and null are written as JSON text.
  EXPECT_EQ(Value(std::vector<Value>(appsFlyerCalls.begin() + 2, appsFlyerCalls.end())), Value::parse(R"([
    {"call": "sendEvent", "eventName": "raw_null", "eventValues": {}},
    {"call": "sendEvent", "eventName": "navigate", "eventValues": {"screenName": "LevelGrid"}},
    {"call": "setCustomerUserId", "userId": "player-7"},
    {"call": "sendEvent", "eventName": "kinds_all",
     "eventValues": {"flag": "false", "fraction": "0.25", "list": "[1,\"two\"]", "nothing": "null"}}])"));
  std::vector<Value> firebaseCalls = FirebaseCalls();
  EXPECT_EQ(firebaseCalls.front(), Value::parse(R"({"call": "logEvent", "name": "raw_null", "parameters": {}})"));
  std::vector<std::string> texts;
  // Entry 0 is the "raw_null" event; the five properties follow. A string goes out as it is,
  // without quotes, and the other kinds as their JSON text.
  for (size_t i = 1; i < firebaseCalls.size(); ++i) texts.push_back(firebaseCalls[i]["value"]);
  EXPECT_EQ(texts, (std::vector<std::string>{"7", "-1.5", "text", "null", R"({"a":1})"}));
}

TEST(FirebaseParametersTest, EachValueIsTypedByItsKindInMapOrder) {
  ValueMap parameters;
  parameters["int32"] = int32_t{-42};
  // Two to the power of 40 does not fit in 32 bits, so a narrowed value would show.
  parameters["int64"] = int64_t{1} << 40;
  parameters["unsigned"] = uint64_t{7};
  // Above the largest signed 64-bit number, so it is sent as decimal text, while the unsigned 7
  // fits and stays an integer.
  parameters["huge"] = std::numeric_limits<uint64_t>::max();
  // One half is exact both as a float and as a double, so the widened value can be compared for
  // equality.
  parameters["single"] = 0.5f;
  parameters["double"] = 2.0;
  parameters["string"] = "level_1";
  parameters["bool"] = true;
  parameters["null"] = nullptr;
  parameters["object"] = Value::object({{"k", "v"}});
  const std::vector<Parameter> expected = {
      {"int32", int64_t{-42}},
      {"int64", int64_t{1} << 40},
      {"unsigned", int64_t{7}},
      {"huge", std::string("18446744073709551615")},
      {"single", 0.5},
      {"double", 2.0},
      {"string", std::string("level_1")},
      {"bool", std::string("true")},
      {"null", std::string("null")},
      {"object", std::string(R"({"k":"v"})")},
  };
  // Comparing the vectors checks the order of the parameters along with their types and values.
  EXPECT_EQ(FirebaseAnalyticsModule::ObjDicToParamsArray(parameters), expected);
  EXPECT_TRUE(FirebaseAnalyticsModule::ObjDicToParamsArray({}).empty());
}

TEST_F(BackendModulesTest, AModuleUsedBeforeItsStartSaysSo) {
  // No module is started in this test. Setting a property throws from the call itself, whereas the
  // attribution wait below returns a task that is already complete and throws only when its result
  // is taken.
  EXPECT_THROW(amplitude->SetUserProperty("a", 1), std::logic_error);
  Kiln::Task<void> fill = appsFlyer->FillAttribution(1.0f);
  ASSERT_TRUE(fill.IsCompleted());
  EXPECT_THROW(fill.Result(), std::logic_error);
}

}  // namespace
