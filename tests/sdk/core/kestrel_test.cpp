/*
 * Drives Kestrel through start, shutdown and restart, and checks what its log, its tasks and the
 * preference store show afterwards. A test adjusts the fixture's settings, calls Configure and
 * then either calls Initialize itself, to look at the returned task, or uses StartKestrel when
 * only the running SDK matters. Kestrel is reached through static calls, so its state carries over
 * from one step to the next; loops end each round with Shutdown. Stored reads the raw text back
 * from the preferences, and AdvanceMs moves the time on which delayed writes depend.
 */
#include "sdk/core/kestrel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "sdk/sdk_fixture.h"

namespace {

using KestrelSdk::Core::Kestrel;
using KestrelSdk::Core::Utils::Json;

class KestrelTest : public SdkTest::SdkFixture {
 protected:
  // Keeps the base routes and adds one that stalls before it answers. Tests point geoIpBaseUrl at
  // /slow, to which the SDK adds /json, and so hold Initialize open while they look at it.
  void Serve(httplib::Server& http) override {
    SdkFixture::Serve(http);
    http.Get("/slow/json", [this](const httplib::Request&, httplib::Response& res) {
      server.Stall(std::chrono::seconds(5));
      res.set_content("{}", "application/json");
    });
  }
};

TEST_F(KestrelTest, InitializesOnceAndKeepsTheFirstToken) {
  settings.geoIpBaseUrl = server.Url("/slow");
  Configure();
  auto first = Kestrel::Initialize("first");
  EXPECT_FALSE(first.IsCompleted());
  // A call during a running start completes at once with a warning. A completed task therefore
  // does not mean that the SDK is up: IsInitialized stays false until the first task is done.
  auto second = Kestrel::Initialize("second");
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_TRUE(logs.Contains("[warning] Initialization already in progress"));
  EXPECT_FALSE(Kestrel::IsInitialized());

  ASSERT_TRUE(PumpUntil([&] { return first.IsCompleted(); }));
  // Result throws the task's error if it has one, so a failed start ends the test here.
  first.Result();
  EXPECT_TRUE(Kestrel::IsInitialized());
  auto third = Kestrel::Initialize("third");
  EXPECT_TRUE(third.IsCompleted());
  EXPECT_TRUE(logs.Contains("[warning] SDK already initialized"));
  EXPECT_EQ(Kestrel::Token(), "first");
}

TEST_F(KestrelTest, InitializeNeedsTheEnvironment) {
  auto task = Kestrel::Initialize(kToken);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), std::logic_error);
  // Nothing was started: once configured, it comes up.
  StartKestrel();
  EXPECT_TRUE(Kestrel::IsInitialized());
}

TEST_F(KestrelTest, AShutdownWhileInitializingLeavesTheNextRunAlone) {
  settings.geoIpBaseUrl = server.Url("/slow");
  Configure();
  auto first = Kestrel::Initialize("first");
  // The slow request is still open at this point; the first task completes later all the same.
  Kestrel::Shutdown();
  // The old run finishes on its own state; the new one is untouched.
  Configure();
  ASSERT_TRUE(PumpUntil([&] { return first.IsCompleted(); }));
  // The second run was configured but never initialized. If the old run wrote to shared state when
  // it finished, its token "first" or the initialized flag would show here.
  EXPECT_FALSE(Kestrel::IsInitialized());
  EXPECT_EQ(Kestrel::Token(), "");
}

TEST_F(KestrelTest, UnreadableStoredPropertiesFailTheStartWithTheKeyAndKeepTheText) {
  struct Case {
    const char* key;
    std::string text;
    const char* problem;
  };
  // The problem texts are parts of the full message. 1e999 overflows a double, so the parser
  // refuses it and it counts as no JSON; 4294967296 is 2^32, one more than an unsigned 32-bit
  // count can hold.
  const Case cases[] = {
      {"USER_PROPERTIES", "{\"a\":", "not JSON"},
      {"USER_PROPERTIES", "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}",
       "nested more than 64 levels deep"},
      {"USER_PROPERTIES", "[1,2]", "not a JSON object"},
      {"EVENT_COUNTERS", "{\"level_won\":1e999}", "not JSON"},
      {"EVENT_COUNTERS", "{\"level_won\":\"two\"}", "the count of \"level_won\" is not a count"},
      {"EVENT_COUNTERS", "{\"level_won\":-1}", "is not a count"},
      {"EVENT_COUNTERS", "{\"level_won\":1.5}", "is not a count"},
      {"EVENT_COUNTERS", "{\"level_won\":4294967296}", "is not a count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    engine->Prefs().SetString(std::string("@KESTREL_SDK/") + c.key, c.text);
    Configure();
    auto task = Kestrel::Initialize(kToken);
    ASSERT_TRUE(task.IsFaulted());
    try {
      task.Result();
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      // rfind with position 0 matches only at the start, so this is a starts-with check.
      EXPECT_EQ(message.rfind(std::string("Stored \"@KESTREL_SDK/") + c.key + "\" cannot be read: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
    EXPECT_FALSE(Kestrel::IsInitialized());
    // After a failed start the SDK still counts as being initialized, so a retry is turned away
    // until Shutdown.
    auto again = Kestrel::Initialize(kToken);
    EXPECT_TRUE(logs.Contains("[warning] Initialization already in progress"));
    // One second is well past the delay of a pending write, so an overwrite of the unreadable text
    // would have happened by now.
    AdvanceMs(1000);
    EXPECT_EQ(Stored(c.key), c.text);
    Kestrel::Shutdown();
    engine->Prefs().DeleteKey(std::string("@KESTREL_SDK/") + c.key);
  }
}

TEST_F(KestrelTest, UserPropertiesAndCountersAreWrittenOnceAfterABurstAndSurviveARestart) {
  StartKestrel();
  EXPECT_EQ(Kestrel::UserProps().UserProperties(), Json::object());
  EXPECT_TRUE(Kestrel::UserProps().EventCounters().empty());
  Kestrel::UserProps().TrackEvent("level_won");
  Kestrel::UserProps().SetUserProperty("level", 3);
  AdvanceMs(100);
  Kestrel::UserProps().TrackEvent("level_won");
  Kestrel::UserProps().SetUserProperty("level", int64_t{5000000000});
  Kestrel::UserProps().SetUserProperty("name", "ada");
  Kestrel::UserProps().SetUserProperty("ratio", 0.25);
  AdvanceMs(150);
  // 250 ms after the first change, 150 ms after the last: nothing written yet.
  EXPECT_EQ(Stored("EVENT_COUNTERS"), "<none>");
  EXPECT_EQ(Stored("USER_PROPERTIES"), "<none>");
  // These 70 ms make 220 ms since the last change, so the write falls between 150 and 220 ms after
  // it. Setting a property replaces the value, which leaves 5000000000 and not 3, while tracking
  // adds up to 2.
  AdvanceMs(70);
  EXPECT_EQ(Stored("EVENT_COUNTERS"), "{\"level_won\":2}");
  EXPECT_EQ(Stored("USER_PROPERTIES"), "{\"level\":5000000000,\"name\":\"ada\",\"ratio\":0.25}");

  Restart();
  StartKestrel();
  const Json& props = Kestrel::UserProps().UserProperties();
  EXPECT_TRUE(props["level"].is_number_integer());
  EXPECT_EQ(props["level"].get<int64_t>(), 5000000000);
  EXPECT_TRUE(props["name"].is_string());
  EXPECT_TRUE(props["ratio"].is_number_float());
  EXPECT_EQ(Kestrel::UserProps().EventCounters().at("level_won"), 2);
}

TEST_F(KestrelTest, FlushPendingAndShutdownWritePendingChangesAtOnce) {
  const std::pair<const char*, void (*)()> ends[] = {{"FlushPending", &Kestrel::FlushPending},
                                                     {"Shutdown", &Kestrel::Shutdown}};
  for (const auto& [what, end] : ends) {
    SCOPED_TRACE(what);
    // Without this the second round would load the stored count of 1 and end with {"quit_soon":2}.
    engine->Prefs().DeleteAll();
    StartKestrel();
    Kestrel::UserProps().TrackEvent("quit_soon");
    Kestrel::UserProps().SetUserProperty("last", true);
    end();
    EXPECT_EQ(Stored("EVENT_COUNTERS"), "{\"quit_soon\":1}");
    EXPECT_EQ(Stored("USER_PROPERTIES"), "{\"last\":true}");
    // Ends the run that FlushPending leaves going; in the second round it is a repeated Shutdown.
    Kestrel::Shutdown();
  }
}

TEST_F(KestrelTest, PropertiesCannotBeChangedBeforeTheyAreLoaded) {
  EXPECT_THROW(Kestrel::UserProps().TrackEvent("early"), std::logic_error);
  EXPECT_THROW(Kestrel::UserProps().SetUserProperty("early", 1), std::logic_error);
}

}  // namespace
