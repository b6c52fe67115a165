/*
 * Checks the order of lifecycle calls, the sibling order and the current screen as a stack
 * navigator pushes, pops, replaces and resets. A table of operations is run against each timing
 * from the same start, A below B, and single tests cover empty stacks, missing types, reuse from
 * the pool and completions that arrive late. Completions are the delicate part: a transition may
 * end after the stack has changed or its screen has been deleted. Those tests use the real manager
 * without the recorder, so their journals hold no obtained or released entries.
 */
#include "navigation/stack/stack_navigator.h"

#include <stdexcept>

#include <gmock/gmock.h>

#include "navigation/stack/stack_screens_instances_manager.h"
#include "navigation_fixture.h"

namespace NavigationTests {
namespace {

using Corvel::Navigation::Stack::StackNavigator;
using Corvel::Navigation::Stack::StackScreen;
using Corvel::Navigation::Stack::StackScreensInstancesManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StackNavigatorTest : public NavigationTest {
 protected:
  // A navigator over templates A, B, C with the given timing and pooling.
  void MakeNavigator(Timing timing = {}, bool poolable = false) {
    // The scene must be loaded first, because its container is dereferenced below to build the
    // manager.
    LoadScene();
    Corvel::Navigation::Base::ScreenTemplateList templates{MakeTemplate<StackA>("A", poolable, timing, timing),
                                                           MakeTemplate<StackB>("B", poolable, timing, timing),
                                                           MakeTemplate<StackC>("C", poolable, timing, timing)};
    // The deleter does nothing because the root object owns the transform and will destroy it
    // itself.
    auto rootRef = std::shared_ptr<Kiln::Transform>(&root->GetTransform(), [](Kiln::Transform*) {});
    auto real = std::make_shared<StackScreensInstancesManager>(*sceneContainer, templates, root->GetTransform());
    // The recorder passes requests on to the real manager and writes to the same journal as the
    // screens, which makes their relative order comparable.
    navigator = std::make_unique<StackNavigator>(std::make_shared<RecordingManager<StackScreen>>(real, journal), rootRef);
  }

  // A (bottom) and B (top), settled, with the journal cleared.
  void PushAB(int settleFrames = 0) {
    a = navigator->Push<StackA>();
    b = navigator->Push<StackB>();
    // With slow transitions the frames must run before the journal is cleared, or the late
    // activation of A or B would show up among the calls of the operation under test.
    Frames(settleFrames);
    journal.clear();
  }

  std::unique_ptr<StackNavigator> navigator;
  // Both pointers are null until PushAB runs and do not own the screens. A released screen that is
  // not poolable is deleted at the end of a frame, so after that they must not be dereferenced.
  StackA* a = nullptr;
  StackB* b = nullptr;
};

// One navigation from a stack holding A and B: what starts inside the call, what follows when
// the transitions have finished, and where the new screen is drawn.
struct StackOperationCase {
  const char* name;
  // Returns the new screen, or null when the operation opens none; a null must go with a
  // newSiblingIndex of -1, since the test dereferences the result otherwise.
  std::function<StackScreen*(StackNavigator&)> navigate;
  Journal atOnce;
  Journal started;
  Journal finished;
  int newSiblingIndex;  // -1: no new screen
  std::vector<std::string> childrenAfter;
};

// Push deactivates B only when C has finished appearing. Pop activates A only after B has been
// released. ReplaceWith does not activate A in between, and puts C at index 1, directly above A,
// even while B is still disappearing. ResetTo skips OnDisappear: it deactivates and releases from
// the top down within the call, whatever the timing, and only C's appearance takes frames.
const StackOperationCase kStackOperations[] = {
    {"Push", [](StackNavigator& n) -> StackScreen* { return n.Push<StackC>(); },
     {"C obtained", "C.OnAppear", "B.OnBecameInactive", "C.OnBecameActive"},
     {"C obtained", "C.OnAppear"},
     {"B.OnBecameInactive", "C.OnBecameActive"},
     2,
     {"A", "B", "C"}},
    {"Pop", [](StackNavigator& n) -> StackScreen* { n.Pop(); return nullptr; },
     {"B.OnDisappear", "B.OnBecameInactive", "B released", "A.OnBecameActive"},
     {"B.OnDisappear"},
     {"B.OnBecameInactive", "B released", "A.OnBecameActive"},
     -1,
     {"A"}},
    {"ReplaceWith", [](StackNavigator& n) -> StackScreen* { return n.ReplaceWith<StackC>(); },
     {"B.OnDisappear", "B.OnBecameInactive", "B released", "C obtained", "C.OnAppear", "C.OnBecameActive"},
     {"B.OnDisappear", "C obtained", "C.OnAppear"},
     {"B.OnBecameInactive", "B released", "C.OnBecameActive"},
     1,
     {"A", "C"}},
    {"ResetTo", [](StackNavigator& n) -> StackScreen* { return n.ResetTo<StackC>(); },
     {"B.OnBecameInactive", "B released", "A.OnBecameInactive", "A released", "C obtained", "C.OnAppear",
      "C.OnBecameActive"},
     {"B.OnBecameInactive", "B released", "A.OnBecameInactive", "A released", "C obtained", "C.OnAppear"},
     {"C.OnBecameActive"},
     0,
     {"C"}},
};

class StackLifecycleTest : public StackNavigatorTest,
                           public ::testing::WithParamInterface<std::tuple<StackOperationCase, TimingCase>> {};

TEST_P(StackLifecycleTest, CallsFollowTheDocumentedOrder) {
  const auto& [operation, timing] = GetParam();
  MakeNavigator(timing.timing);
  PushAB(timing.settleFrames);

  StackScreen* screen = operation.navigate(*navigator);
  // The index is read before any frame runs, while a screen being removed may still be a child of
  // the root, so it shows where the new screen was inserted rather than where it ended up.
  if (operation.newSiblingIndex >= 0) {
    EXPECT_EQ(screen->GetTransform().SiblingIndex(), operation.newSiblingIndex);
    EXPECT_EQ(navigator->Current(), screen);
  }
  if (timing.settleFrames == 0) {
    EXPECT_EQ(journal, operation.atOnce);
  } else {
    EXPECT_EQ(journal, operation.started);
    journal.clear();
    Frames(timing.settleFrames);
    EXPECT_EQ(journal, operation.finished);
  }
  engine->RunFrame();  // released screens that are not poolable are gone at the end of a frame
  EXPECT_EQ(Children(), operation.childrenAfter);
}

INSTANTIATE_TEST_SUITE_P(Operations, StackLifecycleTest,
                         ::testing::Combine(::testing::ValuesIn(kStackOperations), ::testing::ValuesIn(kTimingCases)),
                         [](const auto& info) {
                           // Each operation is paired with each timing, so neither name is unique
                           // alone; joined, they give the distinct test names that GoogleTest
                           // requires.
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

TEST_F(StackNavigatorTest, PushOntoEmptyStackDeactivatesNothingAndActivatesAtTheEndOfTheAppearance) {
  MakeNavigator({2, 0.0});
  StackA* screen = navigator->Push<StackA>();
  EXPECT_EQ(screen->GetTransform().SiblingIndex(), 0);
  EXPECT_THAT(journal, ElementsAre("A obtained", "A.OnAppear"));
  Frames(2);
  EXPECT_THAT(journal, ElementsAre("A obtained", "A.OnAppear", "A.OnBecameActive"));
}

TEST_F(StackNavigatorTest, InstantTransitionsLeaveNewTopActiveAndPreviousInactive) {
  MakeNavigator();
  StackA* first = navigator->Push<StackA>();
  StackB* second = navigator->Push<StackB>();
  EXPECT_TRUE(second->IsDataBindersEnabled());
  // Becoming inactive switches off the data binders and leaves the object itself switched on.
  EXPECT_FALSE(first->IsDataBindersEnabled());
  // The screen below stays visible under the new one.
  EXPECT_TRUE(first->Owner().ActiveSelf());
}

TEST_F(StackNavigatorTest, PoppingTheLastScreenLeavesNothingCurrent) {
  MakeNavigator();
  navigator->Push<StackA>();
  journal.clear();
  navigator->Back();
  EXPECT_EQ(navigator->Current(), nullptr);
  // No activation follows the release, since nothing is left below.
  EXPECT_THAT(journal, ElementsAre("A.OnDisappear", "A.OnBecameInactive", "A released"));
}

TEST_F(StackNavigatorTest, ReplacingAPoolableScreenBySameTypeReusesTheObject) {
  MakeNavigator({}, /*poolable=*/true);
  navigator->Push<StackA>();
  StackB* before = navigator->Push<StackB>();
  journal.clear();
  // Transitions are instant here, so B is back in the pool before the replacement is obtained and
  // the same object comes out again. The checks below make sure that the old item's deactivation
  // does not leave the reused object switched off or its binders disabled.
  StackB* after = navigator->ReplaceWith<StackB>();
  EXPECT_EQ(after, before);
  EXPECT_EQ(navigator->Current(), after);
  EXPECT_TRUE(after->Owner().ActiveSelf());
  EXPECT_TRUE(after->IsDataBindersEnabled());
  EXPECT_EQ(after->GetTransform().SiblingIndex(), 1);
  navigator->Pop();  // a new item: popping it leaves A on top, not an empty stack
  EXPECT_EQ(navigator->Current()->Owner().Name(), "A");
}

TEST_F(StackNavigatorTest, EmptyStackRefusesToGoBackAndChangesNothing) {
  MakeNavigator();
  EXPECT_THROW(navigator->Pop(), std::logic_error);
  EXPECT_THROW(navigator->Back(), std::logic_error);
  // ReplaceWith pops first, so on an empty stack it fails before it obtains a screen and the
  // journal stays empty.
  EXPECT_THROW(navigator->ReplaceWith<StackA>(), std::logic_error);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_THAT(Children(), IsEmpty());
}

TEST_F(StackNavigatorTest, MissingScreenTypeReachesTheCallerAfterWhatWasAlreadyDone) {
  MakeNavigator();
  PushAB();
  try {
    // Push looks the screen up before touching the stack, so a failure leaves B on top and no call
    // recorded.
    navigator->Push<StackMissing>();
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Cannot found screen of type: NavigationTests::StackMissing");
  }
  EXPECT_EQ(navigator->Current(), b);
  EXPECT_THAT(journal, IsEmpty());

  // The pop comes before the lookup and is not undone when the lookup fails.
  EXPECT_THROW(navigator->ReplaceWith<StackMissing>(), std::runtime_error);
  EXPECT_EQ(navigator->Current(), a);  // B was already popped and released
  EXPECT_THAT(journal, ElementsAre("B.OnDisappear", "B.OnBecameInactive", "B released"));

  // ResetTo also empties the stack before the lookup, so the failure leaves no current screen.
  EXPECT_THROW(navigator->ResetTo<StackMissing>(), std::runtime_error);
  EXPECT_EQ(navigator->Current(), nullptr);
}

TEST_F(StackNavigatorTest, PopCallbackActivatesWhateverIsOnTopWhenTheDisappearanceEnds) {
  LoadScene();
  Corvel::Navigation::Base::ScreenTemplateList templates{MakeTemplate<StackA>("A"),
                                                         MakeTemplate<StackB>("B", false, {}, {2, 0.0}),
                                                         MakeTemplate<StackC>("C")};
  auto rootRef = std::shared_ptr<Kiln::Transform>(&root->GetTransform(), [](Kiln::Transform*) {});
  navigator = std::make_unique<StackNavigator>(
      std::make_shared<StackScreensInstancesManager>(*sceneContainer, templates, root->GetTransform()), rootRef);
  navigator->Push<StackA>();
  navigator->Push<StackB>();
  navigator->Pop();
  StackC* c = navigator->Push<StackC>();  // lands on A while B is still disappearing
  journal.clear();
  Frames(2);
  // The end of B's disappearance activates the top as it is at that moment, C, and not A, which
  // was on top when Pop was called. C had already become active on its own instant appearance
  // before the journal was cleared, so this is a second call.
  EXPECT_THAT(journal, ElementsAre("B.OnBecameInactive", "C.OnBecameActive"));
  EXPECT_EQ(navigator->Current(), c);
}

TEST_F(StackNavigatorTest, AppearanceOutlivingItsReleasedPreviousScreenSkipsTheDeletedScreen) {
  LoadScene();
  // B is pooled and keeps appearing after ResetTo released it; A is deleted meanwhile.
  Corvel::Navigation::Base::ScreenTemplateList templates{MakeTemplate<StackA>("A"),
                                                         MakeTemplate<StackB>("B", true, {3, 0.0}, {}),
                                                         MakeTemplate<StackC>("C")};
  auto rootRef = std::shared_ptr<Kiln::Transform>(&root->GetTransform(), [](Kiln::Transform*) {});
  navigator = std::make_unique<StackNavigator>(
      std::make_shared<StackScreensInstancesManager>(*sceneContainer, templates, root->GetTransform()), rootRef);
  navigator->Push<StackA>();
  navigator->Push<StackB>();
  // B's three-frame appearance is still running and will want to deactivate A, the screen it
  // covered. A is not poolable, so it is deleted at the end of the first frame, two frames before
  // that completion runs.
  navigator->ResetTo<StackC>();
  journal.clear();
  Frames(3);
  // B's appearance still ends with B becoming active (it acts on what it captured), but A is gone.
  EXPECT_THAT(journal, ElementsAre("B.OnBecameActive"));
  // B keeps its object because it is pooled, and sits after C because ResetTo inserts the new
  // screen at index 0.
  EXPECT_THAT(Children(), ElementsAre("C", "[B]"));
}

// Ends its disappearance only when told to, from outside the screen, as an animation owned by
// someone else would, even after the screen was deleted.
struct HeldDisappearance final : RecordingScreen<StackScreen, HeldDisappearance> {
  // Being static, the callback outlives the screen that received it. There is one slot for all
  // instances, so a second disappearance would overwrite the first.
  static inline std::function<void()> pending;
  void OnDisappear(std::function<void()> onComplete) override { pending = std::move(onComplete); }
};

TEST_F(StackNavigatorTest, PoppedScreenDeletedBeforeItsDisappearanceEndsStillActivatesTheScreenBelow) {
  LoadScene();
  Corvel::Navigation::Base::ScreenTemplateList templates{MakeTemplate<StackA>("A"),
                                                         MakeTemplate<HeldDisappearance>("Held")};
  auto rootRef = std::shared_ptr<Kiln::Transform>(&root->GetTransform(), [](Kiln::Transform*) {});
  navigator = std::make_unique<StackNavigator>(
      std::make_shared<StackScreensInstancesManager>(*sceneContainer, templates, root->GetTransform()), rootRef);
  navigator->Push<StackA>();
  HeldDisappearance* held = navigator->Push<HeldDisappearance>();
  Frames(1);
  navigator->Pop();
  Kiln::GameObject::Destroy(held->Owner());
  // Destruction takes effect at the end of a frame, so this frame makes sure that the screen is
  // gone before its callback runs.
  Frames(1);
  journal.clear();
  // Empties the slot before running the callback, so nothing is carried over into another test.
  std::exchange(HeldDisappearance::pending, nullptr)();
  // The deleted screen gets no OnBecameInactive, but the screen below must still be activated or
  // the stack would be left with an inactive top.
  EXPECT_THAT(journal, ElementsAre("A.OnBecameActive"));
  EXPECT_THAT(Children(), ElementsAre("A"));
}

}  // namespace
}  // namespace NavigationTests
