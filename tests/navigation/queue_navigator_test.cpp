/*
 * Checks that a queue navigator shows one requested screen at a time and moves to the next when
 * the shown one closes. The fixture builds the navigator over a real instances manager wrapped in
 * a recorder, so obtaining, releasing and the screens' own lifecycle calls land in one journal
 * whose order the tests compare. Transitions either finish inside the call or need frames to be
 * run, so many tests act, look at the journal, run frames and look again. Children() adds the
 * sibling order and which objects are active.
 */
#include "navigation/queue/queue_navigator.h"

#include <stdexcept>

#include <gmock/gmock.h>

#include "navigation/queue/queue_screens_instances_manager.h"
#include "navigation_fixture.h"

namespace NavigationTests {
namespace {

using Corvel::Navigation::Queue::QueueNavigator;
using Corvel::Navigation::Queue::QueueScreen;
using Corvel::Navigation::Queue::QueueScreensInstancesManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class QueueNavigatorTest : public NavigationTest {
 protected:
  // The one timing serves as both the appearance and the disappearance of each template; the
  // default finishes inside the call that starts it.
  void MakeNavigator(Timing timing = {}, bool poolable = false) {
    LoadScene();
    Corvel::Navigation::Base::ScreenTemplateList templates{MakeTemplate<QueueA>("A", poolable, timing, timing),
                                                           MakeTemplate<QueueB>("B", poolable, timing, timing),
                                                           MakeTemplate<QueueC>("C", poolable, timing, timing)};
    // The root object owns its transform, so this pointer gets a deleter that does nothing; the
    // default one would delete the transform a second time.
    auto rootRef = std::shared_ptr<Kiln::Transform>(&root->GetTransform(), [](Kiln::Transform*) {});
    auto real = std::make_shared<QueueScreensInstancesManager>(*sceneContainer, templates, root->GetTransform());
    navigator = std::make_unique<QueueNavigator>(std::make_shared<RecordingManager<QueueScreen>>(real, journal), rootRef);
  }

  std::unique_ptr<QueueNavigator> navigator;
};

// Each step of requests A, B, C and three closes: the calls when transitions complete at once;
// with slower ones, the calls inside the step and those once its transitions have finished; and
// the sibling order then (inactive objects in brackets).
struct QueueStep {
  std::function<void(QueueNavigator&)> act;
  Journal atOnce;
  // The calls before and after the transitions are kept apart because their order differs from the
  // instant case: a slow close starts the next appearance before the old screen is released, while
  // an instant one releases the old screen first.
  Journal started;
  Journal finished;
  std::vector<std::string> children;
};

// The steps build on each other, so their order matters: each starts from the queue and children
// the previous one left. Closing A with slow transitions gives A.OnDisappear and B.OnAppear inside
// Back, then A inactive, A released and B active once the frames have run. Closed screens stay
// listed in brackets because the test makes the templates poolable.
const QueueStep kQueueSteps[] = {
    {[](QueueNavigator& n) { n.Enqueue<QueueA>(); },
     {"A obtained", "A.OnAppear", "A.OnBecameActive"},
     {"A obtained", "A.OnAppear"},
     {"A.OnBecameActive"},
     {"A"}},
    {[](QueueNavigator& n) {
       n.Enqueue<QueueB>();
       n.Enqueue<QueueC>();
     },
     {"B obtained", "C obtained"},
     {"B obtained", "C obtained"},
     {},
     {"A", "[B]", "[C]"}},
    {[](QueueNavigator& n) { n.Back(); },
     {"A.OnDisappear", "A.OnBecameInactive", "A released", "B.OnAppear", "B.OnBecameActive"},
     {"A.OnDisappear", "B.OnAppear"},
     {"A.OnBecameInactive", "A released", "B.OnBecameActive"},
     {"[A]", "B", "[C]"}},
    {[](QueueNavigator& n) { n.Back(); },
     {"B.OnDisappear", "B.OnBecameInactive", "B released", "C.OnAppear", "C.OnBecameActive"},
     {"B.OnDisappear", "C.OnAppear"},
     {"B.OnBecameInactive", "B released", "C.OnBecameActive"},
     {"[A]", "[B]", "C"}},
    {[](QueueNavigator& n) { n.Back(); },
     {"C.OnDisappear", "C.OnBecameInactive", "C released"},
     {"C.OnDisappear"},
     {"C.OnBecameInactive", "C released"},
     {"[A]", "[B]", "[C]"}},
};

class QueueLifecycleTest : public QueueNavigatorTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(QueueLifecycleTest, RequestsAreShownOneAtATimeInOrder) {
  const TimingCase& timing = GetParam();
  MakeNavigator(timing.timing, /*poolable=*/true);
  for (size_t i = 0; i < std::size(kQueueSteps); ++i) {
    const QueueStep& step = kQueueSteps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    journal.clear();
    step.act(*navigator);
    // Zero settle frames means that the transitions end inside the call, so there is no second
    // half to wait for.
    if (timing.settleFrames == 0) {
      EXPECT_EQ(journal, step.atOnce);
    } else {
      EXPECT_EQ(journal, step.started);
      journal.clear();
      Frames(timing.settleFrames);
      EXPECT_EQ(journal, step.finished);
    }
    EXPECT_EQ(Children(), step.children);
  }
  // Three requests and three closes leave the queue empty.
  EXPECT_EQ(navigator->Current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Timings, QueueLifecycleTest, ::testing::ValuesIn(kTimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueueNavigatorTest, WaitingScreenGetsNoCallsAndKeepsWhatItsCallerSet) {
  MakeNavigator({2, 0.0});
  navigator->Enqueue<QueueB>();
  QueueA* waiting = navigator->Enqueue<QueueA>();
  waiting->payload = 42;
  int bound = 0;
  int applied = 0;
  // The source is 0 when bound and becomes 7 before the frames run, so a value of 7 in applied
  // would show that the waiting screen had been stepped.
  waiting->BindData<int>([&] { return bound; }, [&](const int& v) { applied = v; });
  bound = 7;
  // Four frames outlast B's two-frame appearance, which is why B becomes active in the journal
  // while A has nothing after being obtained.
  Frames(4);
  EXPECT_EQ(applied, 0);  // an inactive object gets no after-frame step
  EXPECT_THAT(journal, ElementsAre("B obtained", "B.OnAppear", "A obtained", "B.OnBecameActive"));

  // Back makes the waiting screen current and active within the call, while B is still
  // disappearing, so no frames are run before the checks.
  navigator->Back();
  EXPECT_EQ(navigator->Current(), waiting);
  EXPECT_EQ(waiting->payload, 42);
  EXPECT_TRUE(waiting->Owner().ActiveSelf());
}

TEST_F(QueueNavigatorTest, SecondRequestOfTheShownTypeIsASeparateWaitingInstance) {
  // Pooling is on to show that an instance still in use is not handed out for a second request.
  MakeNavigator({}, /*poolable=*/true);
  QueueA* shown = navigator->Enqueue<QueueA>();
  QueueA* second = navigator->Enqueue<QueueA>();
  EXPECT_NE(shown, second);
  EXPECT_FALSE(second->Owner().ActiveSelf());
  EXPECT_EQ(navigator->Current(), shown);
}

TEST_F(QueueNavigatorTest, AfterTheLastScreenClosesTheNextRequestIsShownAtOnce) {
  MakeNavigator();
  navigator->Enqueue<QueueA>();
  navigator->Back();
  EXPECT_EQ(navigator->Current(), nullptr);
  journal.clear();
  QueueB* next = navigator->Enqueue<QueueB>();
  EXPECT_EQ(navigator->Current(), next);
  EXPECT_THAT(journal, ElementsAre("B obtained", "B.OnAppear", "B.OnBecameActive"));
}

TEST_F(QueueNavigatorTest, RequestWhileTheOnlyScreenDisappearsIsShownAtOnce) {
  MakeNavigator({2, 0.0});
  navigator->Enqueue<QueueA>();
  Frames(2);
  // A leaves the queue as soon as Back is called, although its object stays active for two more
  // frames; B therefore finds the queue empty and need not wait.
  navigator->Back();
  journal.clear();
  navigator->Enqueue<QueueB>();
  EXPECT_THAT(journal, ElementsAre("B obtained", "B.OnAppear"));
  EXPECT_THAT(Children(), ElementsAre("A", "B"));
  Frames(2);
  EXPECT_THAT(journal, ElementsAre("B obtained", "B.OnAppear", "A.OnBecameInactive", "A released", "B.OnBecameActive"));
}

TEST_F(QueueNavigatorTest, SecondBackWhileTheFirstIsDisappearingClosesTheNewHead) {
  MakeNavigator({2, 0.0});
  navigator->Enqueue<QueueA>();
  navigator->Enqueue<QueueB>();
  Frames(2);
  navigator->Back();
  // This closes B while it is still appearing. Its appearance is not cancelled, so B first becomes
  // active and then inactive when the two transitions end, after A's own disappearance has
  // finished.
  navigator->Back();
  EXPECT_EQ(navigator->Current(), nullptr);
  journal.clear();
  Frames(2);
  EXPECT_THAT(journal, ElementsAre("A.OnBecameInactive", "A released", "B.OnBecameActive", "B.OnBecameInactive",
                                   "B released"));
}

TEST_F(QueueNavigatorTest, ReusedPoolableScreenMovesToTheEndOfTheSiblingOrder) {
  MakeNavigator({}, /*poolable=*/true);
  QueueA* first = navigator->Enqueue<QueueA>();
  navigator->Enqueue<QueueB>();
  navigator->Back();
  navigator->Back();
  EXPECT_THAT(Children(), ElementsAre("[A]", "[B]"));
  QueueA* again = navigator->Enqueue<QueueA>();
  EXPECT_EQ(again, first);
  // A was the first child when it went back to the pool; without the move it would reappear below
  // B.
  EXPECT_THAT(Children(), ElementsAre("[B]", "A"));
}

TEST_F(QueueNavigatorTest, EmptyQueueRefusesToGoBack) {
  MakeNavigator();
  EXPECT_THROW(navigator->Dequeue(), std::logic_error);
  EXPECT_THROW(navigator->Back(), std::logic_error);
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(QueueNavigatorTest, MissingScreenTypeLeavesTheQueueUnchanged) {
  MakeNavigator();
  QueueA* shown = navigator->Enqueue<QueueA>();
  journal.clear();
  EXPECT_THROW(navigator->Enqueue<QueueMissing>(), std::runtime_error);
  EXPECT_EQ(navigator->Current(), shown);
  EXPECT_THAT(journal, IsEmpty());
  // Had the failed request left an entry behind, this close would make it current instead of
  // emptying the queue.
  navigator->Back();
  EXPECT_EQ(navigator->Current(), nullptr);
}

TEST_F(QueueNavigatorTest, NavigateToAndBackThroughTheNavigatorContract) {
  MakeNavigator();
  Corvel::Navigation::INavigator<QueueScreen>& contract = *navigator;
  QueueA* shown = contract.NavigateTo<QueueA>();
  EXPECT_EQ(contract.Current(), shown);
  EXPECT_EQ(shown->Navigator(), navigator.get());
  contract.Back();
  EXPECT_EQ(contract.Current(), nullptr);
}

}  // namespace
}  // namespace NavigationTests
