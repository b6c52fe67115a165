/*
 * Checks when a DataBinder passes a value on to its setter, first by itself and then inside a
 * navigation screen. A binder reads and applies once when it is made; after that, each update
 * reads the getter again and lets the comparator, given the previous and the current value, decide
 * whether to apply. The screen tests drive the updates through engine frames and watch that they
 * stop while the screen is inactive or its object is switched off.
 */
#include "navigation/utils/data_binder.h"

#include <cstdlib>
#include <stdexcept>

#include <gmock/gmock.h>

#include "navigation_fixture.h"

namespace NavigationTests {
namespace {

using Corvel::Navigation::Utils::DataBinder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct BinderCase {
  const char* name;
  std::function<bool(const int&, const int&)> comparator;
  std::vector<int> values;   // read by the getter: the first at construction, then one per update
  std::vector<int> applied;  // what the setter received
};

// In the last case 2 -> 4 is a step of 2 and is applied, while 4 -> 3 is a step of 1 and is not,
// which leaves {0, 4}.
const BinderCase kBinderCases[] = {
    {"ChangedValues", std::not_equal_to<int>(), {1, 1, 2, 2, 1}, {1, 2, 1}},
    {"FirstValueAlwaysApplied", [](const int&, const int&) { return false; }, {3, 4, 5}, {3}},
    // A change the comparator ignores still becomes the previous value: 0 -> 1 is ignored, and
    // 1 -> 2 is then ignored too (it would apply against 0).
    {"IgnoredChangeBecomesPrevious", [](const int& p, const int& c) { return std::abs(c - p) > 1; }, {0, 1, 2, 4, 3},
     {0, 4}},
};

class DataBinderTest : public ::testing::TestWithParam<BinderCase> {};

TEST_P(DataBinderTest, AppliesWhatTheComparatorCallsAChange) {
  const BinderCase& test = GetParam();
  // Shared by the getter and the loop: construction consumes the first value and each update one
  // more. A second read within one update would shift the sequence and could run past its end.
  size_t next = 0;
  std::vector<int> applied;
  DataBinder<int> binder([&] { return test.values[next++]; }, [&](const int& v) { applied.push_back(v); },
                         test.comparator);
  while (next < test.values.size()) binder.UpdateBindingData();
  EXPECT_EQ(applied, test.applied);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataBinderTest, ::testing::ValuesIn(kBinderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataBinderConstruction, RefusesMissingFunctions) {
  // Each line leaves out one argument in turn; the braces make an empty std::function.
  EXPECT_THROW(DataBinder<int>({}, [](const int&) {}, std::not_equal_to<int>()), std::invalid_argument);
  EXPECT_THROW(DataBinder<int>([] { return 0; }, {}, std::not_equal_to<int>()), std::invalid_argument);
  EXPECT_THROW(DataBinder<int>([] { return 0; }, [](const int&) {}, {}), std::invalid_argument);
}

class ScreenBindersTest : public NavigationTest {
 protected:
  // The scene is loaded first because its builder sets the root that the screen is placed under.
  StackA& MakeScreen() {
    LoadScene();
    screenTemplate = MakeTemplate<StackA>("A");
    return *Kiln::GameObject::Instantiate(*screenTemplate, &root->GetTransform()).GetComponent<StackA>();
  }
  std::shared_ptr<const Kiln::GameObject> screenTemplate;
};

TEST_F(ScreenBindersTest, BindersRunAfterEveryFrameWhileEnabledAndActive) {
  StackA& screen = MakeScreen();
  int source = 1;
  std::vector<std::string> applied;
  screen.BindData<int>([&] { return source; }, [&](const int& v) { applied.push_back("first " + std::to_string(v)); });
  screen.BindData<int>([&] { return source * 10; },
                       [&](const int& v) { applied.push_back("second " + std::to_string(v)); });
  // Applied once at binding, before any frame.
  EXPECT_THAT(applied, ElementsAre("first 1", "second 10"));

  applied.clear();
  source = 2;
  engine->RunFrame();
  EXPECT_THAT(applied, ElementsAre("first 2", "second 20"));

  applied.clear();
  screen.OnBecameInactive();
  source = 3;
  engine->RunFrame();
  EXPECT_THAT(applied, IsEmpty());

  // The 3 set while the screen was inactive is not lost: it still differs from the last applied 2,
  // so it arrives once updates resume.
  screen.OnBecameActive();
  engine->RunFrame();
  EXPECT_THAT(applied, ElementsAre("first 3", "second 30"));

  applied.clear();
  // The screen itself is still active here, so this shows that switching off its object is enough
  // to stop the binders.
  screen.Owner().SetActive(false);
  source = 4;
  engine->RunFrame();
  EXPECT_THAT(applied, IsEmpty());
}

TEST_F(ScreenBindersTest, BindersAreNotCopiedWithTheScreen) {
  StackA& screen = MakeScreen();
  int reads = 0;
  // The getter counts its own calls, which reveals any binder that runs on behalf of the copy.
  screen.BindData<int>([&] { return ++reads; }, [](const int&) {});
  {
    // The clone is gone at the end of the block, but the instance made from it stays under the
    // root and lives through the frame below. A binder copied along would raise the count above 2.
    std::unique_ptr<Kiln::GameObject> copy = screen.Owner().CloneTemplate();
    Kiln::GameObject::Instantiate(*copy, &root->GetTransform());
  }
  engine->RunFrame();
  EXPECT_EQ(reads, 2);  // the binding read plus one frame, for the original only
}

}  // namespace
}  // namespace NavigationTests
