/*
 * Plays haptic pattern values through HapticFeedback and checks both traces a play leaves: the
 * list of played patterns and the captured log line. That list is static state shared between
 * tests, so the fixture resets it before and after each test.
 */
#include "platform/vendor/haptics/haptic_feedback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"

namespace {

using Kiln::Haptics::HapticFeedback;
using Kiln::Haptics::HapticType;

class HapticFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override { HapticFeedback::Reset(); }
  void TearDown() override { HapticFeedback::Reset(); }
};

TEST_F(HapticFeedbackTest, EveryPatternIsLoggedByNameAndRecordedInOrder) {
  const std::vector<std::string> names = {"selection",    "success",       "warning",      "failure",
                                          "light impact", "medium impact", "heavy impact", "rigid impact",
                                          "soft impact",  "none"};
  TestSupport::LogCapture log;
  std::vector<HapticType> expected;
  // The numbers 0 to 9 pair with the names by position, so value 4 must log "light impact";
  // reordering the enumerators breaks the test.
  for (int value = 0; value < 10; ++value) {
    HapticFeedback::Play(static_cast<HapticType>(value));
    expected.push_back(static_cast<HapticType>(value));
  }
  EXPECT_EQ(HapticFeedback::Played(), expected);
  ASSERT_EQ(log.Lines().size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(log.Lines()[i], "[info] Haptic: " + names[i]);
}

TEST_F(HapticFeedbackTest, AValueOutsideThePatternsPlaysNothing) {
  TestSupport::LogCapture log;
  // 10 is the first number past the last pattern, 9.
  HapticFeedback::Play(static_cast<HapticType>(10));
  EXPECT_TRUE(HapticFeedback::Played().empty());
  EXPECT_TRUE(log.Contains("[warning] Haptic pattern 10 is not a known pattern; nothing played"));
}

}  // namespace
