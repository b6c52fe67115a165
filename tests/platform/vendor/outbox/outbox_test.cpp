/*
 * Records calls in an outbox and reads its file of JSON lines back from disk to see when they
 * arrive there. Lines wait in memory until a pause, a quit, a Flush or enough pending data writes
 * them; after the quit they are written at once. The tests share one fixture of log capture,
 * engine and outbox, and use the captured log to tell a quiet run from a failing one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/vendor/outbox/outbox.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace {

// Keeps whatever is not an info line, so errors count as well as warnings.
std::vector<std::string> Warnings(const TestSupport::LogCapture& log) {
  std::vector<std::string> warnings;
  for (const std::string& line : log.Lines()) {
    if (!line.starts_with("[info] ")) warnings.push_back(line);
  }
  return warnings;
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class OutboxTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the log capture spans the engine's
  // whole life, and the outbox is gone before the engine is.
  TestSupport::LogCapture log;
  TestSupport::TestEngine engine;
  Kiln::Outbox outbox{"sdk.jsonl"};
};

TEST_F(OutboxTest, LinesAreHeldUntilAPauseOrTheQuitAndWrittenAtOnceAfterTheQuit) {
  outbox.Record({{"call", "first"}});
  EXPECT_EQ(outbox.File(), engine.DataDir() / "outbox" / "sdk.jsonl");
  EXPECT_FALSE(std::filesystem::exists(outbox.File()));
  engine->Application().SetPaused(true);
  EXPECT_EQ(Lines(outbox.File()), std::vector<std::string>{R"({"call":"first"})"});
  engine->Application().SetPaused(false);
  outbox.Record({{"call", "second"}, {"n", 2}});
  EXPECT_EQ(Lines(outbox.File()).size(), 1u);
  engine->Quit();
  EXPECT_EQ(Lines(outbox.File()), (std::vector<std::string>{R"({"call":"first"})", R"({"call":"second","n":2})"}));
  // Calls made while the game drains are written as they come.
  outbox.Record({{"call", "third"}});
  EXPECT_EQ(Lines(outbox.File()).back(), R"({"call":"third"})");
  EXPECT_TRUE(Warnings(log).empty());
}

TEST_F(OutboxTest, ManyLinesAreWrittenWithoutWaitingAndKeepTheirOrder) {
  const std::string padding(200, 'x');
  int count = 0;
  while (!std::filesystem::exists(outbox.File()) || count < 10) outbox.Record({{"n", count++}, {"pad", padding}});
  // No flush was requested so far, so the outbox itself started the write. The padding alone gives
  // a lower bound on the recorded bytes, which shows that lines were gathered first.
  EXPECT_GE(count * padding.size(), Kiln::Outbox::kFlushBytes / 2);
  outbox.Flush();
  std::vector<std::string> lines = Lines(outbox.File());
  ASSERT_EQ(lines.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) EXPECT_EQ(nlohmann::json::parse(lines[i])["n"], i);
}

TEST_F(OutboxTest, AnOutboxThatCannotBeWrittenWarnsOnceAndTheGameGoesOn) {
  // A file where the outbox folder should be.
  std::ofstream(engine.DataDir() / "outbox") << "in the way";
  outbox.Record({{"call", "lost"}});
  outbox.Flush();
  outbox.Record({{"call", "also lost"}});
  outbox.Flush();
  engine->Quit();
  const std::vector<std::string> warnings = Warnings(log);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].starts_with("[warning] Outbox \"" + (engine.DataDir() / "outbox" / "sdk.jsonl").string() +
                                      "\" cannot be written ("))
      << warnings[0];
  EXPECT_NE(warnings[0].find("); the calls it would record are lost"), std::string::npos);
  // Once the way is clear, later calls are kept.
  std::filesystem::remove(engine.DataDir() / "outbox");
  // The engine has already quit, so this line reaches the file without a Flush.
  outbox.Record({{"call", "kept"}});
  EXPECT_EQ(Lines(outbox.File()), std::vector<std::string>{R"({"call":"kept"})"});
}

TEST_F(OutboxTest, TextThatIsNotUtf8IsWrittenReplaced) {
  outbox.Record({{"name", std::string("bad \xff byte")}});
  outbox.Flush();
  // The byte ff cannot occur in UTF-8; ef bf bd is the encoding of U+FFFD, the replacement
  // character.
  EXPECT_EQ(Lines(outbox.File()), std::vector<std::string>{"{\"name\":\"bad \xef\xbf\xbd byte\"}"});
}

}  // namespace
