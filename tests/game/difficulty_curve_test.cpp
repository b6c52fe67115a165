/*
 * Feeds hand-made win percentages, one per level, to LevelTool::CurveProblems and checks that a
 * curve breaking a rule is reported with the expected message, while a curve that keeps them all
 * yields an empty list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "difficulty.h"

namespace {

struct CurveCase {
  const char* name;
  std::vector<double> percents;
  // The start of the one broken rule, or empty when the curve keeps them all.
  std::string problem;
};

// Ten levels from 30 % down by a third each, and the same ending on ones the rules refuse.
std::vector<double> Falling(std::vector<double> tail) {
  // Thirteen values stand before the tail, so the tail's first value is level 14.
  std::vector<double> percents{30, 25, 21, 18, 15, 13, 11, 9.5, 8, 7, 5, 3, 2};
  percents.insert(percents.end(), tail.begin(), tail.end());
  return percents;
}

TEST(DifficultyCurveTest, NamesTheLevelOfEachBrokenRule) {
  // The limit on getting easier is a factor of two: from 0.5 to 1.0 is exactly twice and passes,
  // from 0.4 to 0.9 is 2.25 times and is refused.
  const std::vector<CurveCase> cases = {
      {"keeps every rule", Falling({1.0}), ""},
      {"a dip that halves and recovers", Falling({0.5, 1.0}), ""},
      {"first level too hard", {12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, "level 1 is at 12.00 %, not about 30 %"},
      {"first level too easy", {60, 40, 30, 20, 15, 12, 10, 9, 8, 7, 1}, "level 1 is at 60.00 %, not about 30 %"},
      {"tenth level too easy", {30, 25, 21, 18, 15, 13, 12, 11, 10.5, 10.2, 1}, "level 10 is at 10.20 %, above 10.00 %"},
      {"easier by more than twice", Falling({0.4, 0.9}), "level 15 is at 0.90 %, more than twice as easy as level 14"},
      {"last level too easy", Falling({1.5}), "level 14, the last, is at 1.50 %, above 1.00 %"},
      {"a level nobody wins", Falling({0.0, 0.0}), "level 14 is not winnable"},
  };
  for (const CurveCase& c : cases) {
    const std::vector<std::string> problems = LevelTool::CurveProblems(c.percents);
    if (c.problem.empty()) {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems.front());
    } else {
      ASSERT_FALSE(problems.empty()) << c.name;
      // rfind with position 0 finds the text only at the very start, so a message may go on after
      // it.
      EXPECT_EQ(problems.front().rfind(c.problem, 0), 0u) << c.name << ": " << problems.front();
    }
  }
}

}  // namespace
