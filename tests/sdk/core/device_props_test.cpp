/*
 * Starts the SDK against a local geo service and made-up device facts, then reads the device
 * properties it offers. The properties come from several sources: facts given at configuration,
 * stored preferences, the advertising-id service, an attribution getter and the geo lookup made
 * during the start. The tests change one source at a time and check which value results and
 * whether the start still succeeds. Settings, facts and getters are put in place before the start
 * or read that depends on them, and tests that start the SDK repeatedly shut it down or restart in
 * between.
 */
#include "sdk/core/device_properties/device_props.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/core/device_properties/providers/environment_props_provider.h"
#include "sdk/sdk_fixture.h"

namespace {

using Kiln::AdvertisingId::AdvertisingIdClient;
using KestrelSdk::Core::Kestrel;
using KestrelSdk::Core::DeviceProperties::Providers::EnvironmentPropsProvider;
using KestrelSdk::Core::Utils::Json;

class DevicePropsTest : public SdkTest::SdkFixture {
 protected:
  // Adds geo routes to those of the base fixture. The SDK appends "/json" to its geo base URL, so
  // each prefix here can serve as a base URL of its own.
  void Serve(httplib::Server& http) override {
    SdkFixture::Serve(http);
    auto answer = [](const char* body) {
      // The pointer is captured, not the text, so the body must outlive the server; string
      // literals do.
      return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
    };
    http.Get("/stall/json", [this](const httplib::Request&, httplib::Response& res) {
      server.Stall(std::chrono::seconds(5));
      res.set_content("{}", "application/json");
    });
    http.Get("/garbage/json", answer("<html>rate limited</html>"));
    http.Get("/partial/json", answer(R"({"countryCode":42,"city":null})"));
    http.Get("/down/json", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // The surrounding object is a level too: 63 arrays make 64 levels, the deepest accepted, while
    // 64 arrays make 65 and are refused. 200000 is far beyond what a recursive walk of the answer
    // could be expected to survive.
    for (size_t levels : {63, 64, 200000}) {
      http.Get("/nested" + std::to_string(levels) + "/json", [levels](const httplib::Request&, httplib::Response& res) {
        // The count is captured by value because the handler runs long after the loop variable is
        // gone.
        res.set_content(R"({"countryCode":"DE","city":)" + Nested(levels) + "}", "application/json");
      });
    }
    http.Get("/shallow/json", answer(R"({"countryCode":["D","E"],"city":{"name":"Berlin","zip":10115}})"));
  }

 public:
  // `levels` arrays, one inside the other, around the text "Berlin".
  static std::string Nested(size_t levels) { return std::string(levels, '[') + "\"Berlin\"" + std::string(levels, ']'); }
};

TEST(DeviceTypeTest, OnlyAnEightHundredPixelScreenOfSixAndAHalfInchesIsATablet) {
  struct Case {
    int width, height;
    float dpi;
    const char* type;
  };
  const Case cases[] = {
      {800, 480, 120.0f, "tablet"},  // about 7.8 inches
      {480, 800, 120.0f, "tablet"},
      {800, 480, 240.0f, "phone"},   // about 3.9 inches
      {1280, 800, 120.0f, "phone"},  // the larger side is not 800
      {801, 480, 100.0f, "phone"},
      {800, 480, 0.0f, "phone"},     // no density known
  };
  // The size is the diagonal: 800 by 480 pixels measure about 933, which at 120 dpi is 7.8 inches.
  // The 801 by 480 screen is about 9.3 inches at 100 dpi, so its larger side alone makes it a
  // phone.
  for (const Case& c : cases) {
    EXPECT_EQ(EnvironmentPropsProvider::DeviceTypeOf(c.width, c.height, c.dpi), c.type)
        << c.width << "x" << c.height << "@" << c.dpi;
  }
}

TEST_F(DevicePropsTest, TheDictionaryHoldsTheThirteenPropertiesInOrder) {
  facts.screenWidth = 800;
  facts.screenHeight = 480;
  facts.dpi = 120.0f;
  Kestrel::SetAppsFlyerIdGetter([] { return std::string("af-77"); });
  StartKestrel();
  Json props = Kestrel::DeviceProps().GetPropsDictionary();
  std::vector<std::string> names;
  // The names are compared as a sequence, so Json has to keep insertion order; alphabetical order
  // would put "afid" first.
  for (const auto& [name, value] : props.items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"app_version", "device_type", "device_vendor", "os", "os_version", "idfa",
                                             "idfv", "idfm", "afid", "device_country", "device_locale", "geo_city",
                                             "geo_country"}));
  EXPECT_EQ(props["app_version"], "2.3.4");
  EXPECT_EQ(props["device_type"], "tablet");
  EXPECT_EQ(props["device_vendor"], "Acme");
  EXPECT_EQ(props["os"], "Debian GNU/Linux");
  EXPECT_EQ(props["os_version"], "12");
  EXPECT_EQ(props["idfa"], "");
  EXPECT_EQ(props["idfv"], "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(props["afid"], "af-77");
  EXPECT_EQ(props["device_country"], "US");
  EXPECT_EQ(props["device_locale"], "en");
  EXPECT_EQ(props["geo_city"], "Berlin");
  EXPECT_EQ(props["geo_country"], "DE");
}

TEST_F(DevicePropsTest, TheInstallIdIsMadeOnceAndKeptAcrossLaunches) {
  StartKestrel();
  const std::string idfm = Kestrel::DeviceProps().GetIDFM();
  // Lower-case hexadecimal in the 8-4-4-4-12 grouping of a UUID.
  EXPECT_TRUE(std::regex_match(idfm, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << idfm;
  EXPECT_EQ(Stored("DP_IDS/IDFM"), idfm);

  Restart();
  StartKestrel();
  EXPECT_EQ(Kestrel::DeviceProps().GetIDFM(), idfm);

  Restart();
  // The restart alone keeps the stored id, as the step before shows; clearing the preferences is
  // what forces a new one.
  engine->Prefs().DeleteAll();
  StartKestrel();
  EXPECT_NE(Kestrel::DeviceProps().GetIDFM(), idfm);
}

TEST_F(DevicePropsTest, TheAdvertisingIdComesFromStorageOrTheServiceAndIsAskedAgainWhileEmpty) {
  AdvertisingIdClient::SetTestError("no advertising-id service");
  StartKestrel();
  EXPECT_TRUE(logs.Contains("[info] Advertising id lookup failed: no advertising-id service"));
  EXPECT_EQ(Kestrel::DeviceProps().GetIDFA(), "");
  AdvertisingIdClient::SetTestId("ad-1");
  EXPECT_EQ(Kestrel::DeviceProps().GetIDFA(), "ad-1");
  // The count is taken after the first successful read, so an equal count below proves that a
  // found id is answered from memory. While the id was empty, a read asked the service again.
  const int lookups = AdvertisingIdClient::LookupCount();
  EXPECT_EQ(Kestrel::DeviceProps().GetIDFA(), "ad-1");
  EXPECT_EQ(AdvertisingIdClient::LookupCount(), lookups);
  // Never written by the SDK.
  EXPECT_EQ(Stored("DP_IDS/IDFA"), "<none>");

  Restart();
  // Written with the full key, including the SDK's prefix, which the Stored helper is called
  // without.
  engine->Prefs().SetString("@KESTREL_SDK/DP_IDS/IDFA", "stored-ad");
  StartKestrel();
  EXPECT_EQ(Kestrel::DeviceProps().GetIDFA(), "stored-ad");
}

TEST_F(DevicePropsTest, AFailingGeoLookupLeavesTheGeoValuesAbsentAndTheStartGoesOn) {
  struct Case {
    const char* what;
    std::string baseUrl;
    const char* logPart;
    // Null stands for an absent value, which the dictionary still lists under its name.
    Json city, country;
  };
  // A null logPart means that no failure may be logged. In that last case the answer is valid JSON
  // with unexpected types: the number 42 becomes the text "42" and the null city stays absent.
  const Case cases[] = {
      {"no service", "http://127.0.0.1:1", "[info] Geo lookup failed: GET http://127.0.0.1:1/json failed:", nullptr,
       nullptr},
      {"stalled past the time-out", server.Url("/stall"), "failed: Timeout", nullptr, nullptr},
      {"garbage", server.Url("/garbage"), "not JSON", nullptr, nullptr},
      {"server error", server.Url("/down"), "HTTP status 500", nullptr, nullptr},
      {"odd members", server.Url("/partial"), nullptr, nullptr, "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logs.Clear();
    settings.geoIpBaseUrl = c.baseUrl;
    StartKestrel();
    EXPECT_TRUE(Kestrel::IsInitialized());
    Json props = Kestrel::DeviceProps().GetPropsDictionary();
    EXPECT_EQ(props["geo_city"], c.city);
    EXPECT_EQ(props["geo_country"], c.country);
    // The getter gives empty text where the dictionary gives null.
    EXPECT_EQ(Kestrel::DeviceProps().GetCity(), "");
    bool logged = false;
    for (const auto& line : logs.Lines()) {
      // With no expected text, the general failure message is searched for instead, so that its
      // absence can be checked.
      logged = logged || line.find(c.logPart ? c.logPart : "Geo lookup failed") != std::string::npos;
    }
    EXPECT_EQ(logged, c.logPart != nullptr);
    // Ends this run so that the next case starts anew with its own base URL.
    Kestrel::Shutdown();
  }
}

// The geo service is plain HTTP: anyone on the way can answer, as deep as they like.
TEST_F(DevicePropsTest, AGeoAnswerNestedMoreThanSixtyFourLevelsIsAFailedLookupAndTheStartGoesOn) {
  struct Case {
    std::string path;
    Json city, country;
  };
  const std::string refused = "[info] Geo lookup failed: the answer is nested deeper than 64 levels";
  // Expected values that are arrays or objects are given as text: the property holds the compact
  // JSON of the member, not the nested value itself.
  const Case cases[] = {
      {"/nested63", Nested(63), "DE"},
      {"/nested64", nullptr, nullptr},
      {"/nested200000", nullptr, nullptr},
      {"/shallow", R"({"name":"Berlin","zip":10115})", R"(["D","E"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    logs.Clear();
    settings.geoIpBaseUrl = server.Url(c.path);
    StartKestrel();
    EXPECT_TRUE(Kestrel::IsInitialized());
    Json props = Kestrel::DeviceProps().GetPropsDictionary();
    EXPECT_EQ(props["geo_city"], c.city);
    EXPECT_EQ(props["geo_country"], c.country);
    // A null city marks the refused cases, so the message must appear for them and be missing for
    // the accepted ones.
    EXPECT_EQ(logs.Contains(refused), c.city.is_null());
    Kestrel::Shutdown();
  }
}

TEST_F(DevicePropsTest, TheAttributionIdIsAskedAtEveryReadAndAFailingGetterCostsOnlyTheId) {
  StartKestrel();
  EXPECT_EQ(Kestrel::DeviceProps().GetAFID(), "");
  int calls = 0;
  Kestrel::SetAppsFlyerIdGetter([&calls]() -> std::string {
    // The first call gives "af-1", the second throws and reads as empty, and the third gives
    // "af-3". That shows neither the earlier id nor the failure is remembered.
    if (++calls == 2) throw std::runtime_error("not ready");
    return "af-" + std::to_string(calls);
  });
  EXPECT_EQ(Kestrel::DeviceProps().GetAFID(), "af-1");
  EXPECT_EQ(Kestrel::DeviceProps().GetAFID(), "");
  EXPECT_TRUE(logs.Contains("[warning] AppsFlyer id getter failed: not ready"));
  EXPECT_EQ(Kestrel::DeviceProps().GetAFID(), "af-3");
}

TEST_F(DevicePropsTest, DeviceFactsThatCannotBeReadFailTheStart) {
  Configure();
  // Starts from the complete environment that Configure made and replaces the facts alone, so the
  // start can fail for no other reason. It has to be configured again before Initialize.
  KestrelSdk::Core::KestrelEnvironment environment = Kestrel::Environment();
  environment.deviceFacts = []() -> KestrelSdk::Core::DeviceProperties::DeviceFacts {
    throw std::runtime_error("no display");
  };
  Kestrel::Configure(environment);
  auto task = Kestrel::Initialize(kToken);
  // The exception does not leave Initialize; it is held in the task and thrown again by Result.
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), std::runtime_error);
  EXPECT_FALSE(Kestrel::IsInitialized());
}

}  // namespace
