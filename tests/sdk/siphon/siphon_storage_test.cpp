/*
 * Runs the storage of the event and user-property queues against a test engine's preferences, with
 * the upload loop never started, so no pass takes records out behind a test's back. Records go in
 * through the push calls under a requested key, which may be changed to stay unique, and come back
 * through the queue views or as the JSON text in the preferences. Stepped time drives the delayed
 * write, while a flush or the end of the run writes sooner. Texts planted in the preferences
 * before loading stand for what an earlier run left.
 */
#include "sdk/siphon/siphon_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/siphon/stored_queue.h"
#include "collector_fixture.h"

namespace {

using KestrelSdk::Core::Utils::Json;
using KestrelSdk::Siphon::EventData;
using KestrelSdk::Siphon::SiphonStorage;
using KestrelSdk::Siphon::UserPropData;

class SiphonStorageTest : public SiphonTest::CollectorFixture {
 protected:
  // Only configures the core: the storage needs the preferences from that environment, not the
  // core's asynchronous start.
  void SetUp() override {
    CollectorFixture::SetUp();
    Configure();
  }
  std::vector<std::string> EventKeys() { return SiphonStorage::Events().Keys(); }
};

TEST_F(SiphonStorageTest, KeysTakenInTheSameMillisecondGetLeadingZerosAndTheQueueIsStoredWhole500MsLater) {
  SiphonStorage::Initialize();
  SiphonStorage::PushEvent("1718000000123", {"a", Json{{"n", 1}}, 1718000000123});
  SiphonStorage::PushEvent("1718000000123", {"b", nullptr, 1718000000123});
  AdvanceMs(200);
  // Pushed at 200 ms, this does not postpone the write due at 500 ms: at 450 ms nothing is stored,
  // at 520 ms all three events are.
  SiphonStorage::PushEvent("1718000000123", {"c", Json{{"s", "x\"y"}, {"f", 1.5}}, 1718000000123});
  SiphonStorage::PushUserProp("1718000000124", {"level", 3});
  SiphonStorage::PushUserProp("1718000000124", {"name", "ada"});
  EXPECT_EQ(EventKeys(), (std::vector<std::string>{"1718000000123", "01718000000123", "001718000000123"}));
  AdvanceMs(250);
  EXPECT_EQ(Stored("SIPHON/ED"), "<none>");
  AdvanceMs(70);
  // The first write, 500 ms after the first push, already holds the whole queue.
  EXPECT_EQ(Stored("SIPHON/ED"),
            R"({"1718000000123":{"Name":"a","Params":{"n":1},"Timestamp":1718000000123},)"
            R"("01718000000123":{"Name":"b","Params":null,"Timestamp":1718000000123},)"
            R"("001718000000123":{"Name":"c","Params":{"s":"x\"y","f":1.5},"Timestamp":1718000000123}})");
  // The user-property queue has its own delay, counted from its first push at 200 ms, so its write
  // is due at 700 ms and the clock now stands at 720 ms.
  AdvanceMs(200);
  EXPECT_EQ(Stored("SIPHON/UP"),
            R"({"1718000000124":{"Name":"level","Value":3},"01718000000124":{"Name":"name","Value":"ada"}})");

  SiphonStorage::RemoveEvents({"01718000000123", "not-there"});
  SiphonStorage::FlushPending();
  EXPECT_EQ(EventKeys(), (std::vector<std::string>{"1718000000123", "001718000000123"}));
  EXPECT_EQ(Json::parse(Stored("SIPHON/ED")).size(), 2u);
}

TEST_F(SiphonStorageTest, AKeyFreedByARemovalIsTakenAgainFirst) {
  SiphonStorage::Initialize();
  for (const char* name : {"a", "b", "c"}) SiphonStorage::PushEvent("7", {name, nullptr, 7});
  SiphonStorage::RemoveEvents({"7"});
  SiphonStorage::PushEvent("7", {"d", nullptr, 7});
  SiphonStorage::PushEvent("7", {"e", nullptr, 7});
  SiphonStorage::PushEvent("8", {"f", nullptr, 8});
  SiphonStorage::PushEvent("7", {"g", nullptr, 7});
  // Zeros are added until a free key is found: a, b and c hold 7, 07 and 007; with 7 removed, d
  // takes 7, e gets 0007 and g 00007. The queue lists records in the order they were pushed, not
  // by key.
  EXPECT_EQ(EventKeys(), (std::vector<std::string>{"07", "007", "7", "0007", "8", "00007"}));
}

TEST_F(SiphonStorageTest, QueuesWrittenByOneLaunchAreReadByTheNext) {
  SiphonStorage::Initialize();
  SiphonStorage::PushEvent("5", {"x", Json{{"big", int64_t{9000000000}}, {"f", 0.5}}, 5});
  SiphonStorage::PushUserProp("6", {"obj", Json{{"k", Json::array({1, "two"})}}});
  // No stepped time has passed since the pushes, so the delayed write cannot have run; the end of
  // the run has to write both queues.
  Restart();
  Configure();
  SiphonStorage::Initialize();
  ASSERT_EQ(SiphonStorage::Events().Size(), 1u);
  const auto& [key, event] = *SiphonStorage::Events().begin();
  EXPECT_EQ(key, "5");
  EXPECT_EQ(event.Name, "x");
  EXPECT_EQ(event.Params["big"].get<int64_t>(), 9000000000);
  EXPECT_TRUE(event.Params["f"].is_number_float());
  EXPECT_EQ(event.Timestamp, 5);
  ASSERT_EQ(SiphonStorage::UserProps().Size(), 1u);
  EXPECT_EQ(SiphonStorage::UserProps().begin()->second.Value, (Json{{"k", Json::array({1, "two"})}}));
}

TEST_F(SiphonStorageTest, ADamagedQueueKeepsWhatCanBeReadAndTheTextUnderABackupKey) {
  const std::string good = R"("1":{"Name":"a","Params":null,"Timestamp":1})";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> kept;
  };
  // Only whole records of the right shape stay. Params may be missing, as in record 6, but an
  // array there drops the record, as in 5. In the last case the second 1 becomes 1/1, the text's
  // own 1/1 finds that taken and becomes 01/1, and the third 1 becomes 1/2.
  const std::vector<Case> cases = {
      {"not JSON", "garbage", {}},
      {"broken off", "{" + good + R"(,"2":{"Name":"b","Par)", {"1"}},
      {"not an object", "[" + good.substr(4) + "]", {}},
      {"records of the wrong shape",
       "{" + good + R"(,"2":5,"3":{"Name":7,"Timestamp":1},"4":{"Name":"c","Timestamp":"x"},)" +
           R"("5":{"Name":"d","Params":[1],"Timestamp":2},"6":{"Name":"e","Timestamp":3}})",
       {"1", "6"}},
      {"a record nested too deep to print",
       "{" + good + R"(,"2":{"Name":"b","Params":{"p":)" + std::string(200000, '[') + std::string(200000, ']') +
           R"(},"Timestamp":2},"3":{"Name":"c","Params":{"p":[[1]]},"Timestamp":3}})",
       {"1", "3"}},
      {"a key repeated", "{" + good + "," + good + ",\"1/1\":{\"Name\":\"b\",\"Timestamp\":3}," + good + "}",
       {"1", "1/1", "01/1", "1/2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logs.Clear();
    engine->Prefs().SetString("@KESTREL_SDK/SIPHON/ED", c.text);
    SiphonStorage::Initialize();
    EXPECT_EQ(EventKeys(), c.kept);
    std::vector<std::string> errors;
    for (const auto& line : logs.Lines()) {
      if (line.rfind("[error]", 0) == 0) errors.push_back(line);
    }
    ASSERT_EQ(errors.size(), 1u);
    const std::string& error = errors[0];
    EXPECT_NE(error.find("\"@KESTREL_SDK/SIPHON/ED\" is damaged"), std::string::npos) << error;
    const size_t at = error.find("\"@KESTREL_SDK/SIPHON/ED/UNREADABLE/");
    ASSERT_NE(at, std::string::npos) << error;
    const std::string backupKey = error.substr(at + 1, error.find('"', at + 1) - at - 1);
    EXPECT_EQ(engine->Prefs().GetString(backupKey), c.text);
    // The readable records are what the queue's key holds now.
    EXPECT_EQ(Stored("SIPHON/ED"), KestrelSdk::Siphon::WriteStoredQueue(SiphonStorage::Events()));
    SiphonStorage::Shutdown();
  }
}

TEST_F(SiphonStorageTest, AKeyRepeatedThousandsOfTimesKeepsEveryRecordUnderAShortKey) {
  std::string text = "{";
  for (int i = 0; i < 3000; ++i) text += std::string(i ? "," : "") + R"("1718000000123":{"Name":"a","Timestamp":1})";
  engine->Prefs().SetString("@KESTREL_SDK/SIPHON/ED", text + "}");
  SiphonStorage::Initialize();
  ASSERT_EQ(SiphonStorage::Events().Size(), 3000u);
  size_t longest = 0;
  for (const std::string& key : EventKeys()) longest = std::max(longest, key.size());
  // The first record keeps the plain key and the others get /1 to /2999, at most 18 characters;
  // adding a zero per repeat would reach 13 + 2999 = 3012.
  EXPECT_EQ(longest, std::string("1718000000123/2999").size());
}

TEST_F(SiphonStorageTest, AnEmptyOrMissingTextIsAnEmptyQueueWithoutComplaint) {
  // Covers both forms at once: the user-property key holds an empty text, the event key was never
  // written.
  engine->Prefs().SetString("@KESTREL_SDK/SIPHON/UP", "");
  SiphonStorage::Initialize();
  EXPECT_TRUE(SiphonStorage::Events().Empty());
  EXPECT_TRUE(SiphonStorage::UserProps().Empty());
  EXPECT_TRUE(logs.Lines().empty());
}

TEST_F(SiphonStorageTest, NothingIsQueuedBeforeTheQueuesAreLoaded) {
  EXPECT_THROW(SiphonStorage::PushEvent("1", {"a", nullptr, 1}), std::logic_error);
  EXPECT_THROW(SiphonStorage::PushUserProp("1", {"a", 1}), std::logic_error);
}

}  // namespace
