/*
 * Checks tweens of alpha, position, fill amount and plain floats frame by frame. Time is counted
 * in frames of 1/60 s, so a tween of 0.5 s is expected to land in frame 30. The fixture offers one
 * popup with a CanvasGroup as the target, and a test creates a tween, runs some frames and
 * compares the value and the tween's state. The later tests cover the ways a tween can end early
 * and coroutines that await its end.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <limits>

#include "../ui/ui_fixture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace Kiln {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public UiTest::UiFixture {
 protected:
  TweenTest() : _popup(Element("popup", {400, 300})), _group(_popup.Owner().AddComponent<CanvasGroup>()) {}
  void Frames(int n) {
    for (int i = 0; i < n; ++i) _engine->RunFrame(kFrame);
  }
  // Declared before _group, whose initializer adds a component to this element; members are
  // initialized in the order of their declaration.
  RectTransform& _popup;
  CanvasGroup& _group;
};

TEST_F(TweenTest, ReachesItsTargetInTheFrameItsDurationEnds) {
  _group.alpha = 0.0f;
  int completions = 0;
  Tween fade = Tween::Fade(_group, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  EXPECT_EQ(_group.alpha, 0.0f);  // it first moves in the next frame
  Frames(15);
  EXPECT_NEAR(_group.alpha, 0.5f, 1e-4f);
  // 29 of 30 frames, so the fade is still just short of its target.
  Frames(14);
  EXPECT_LT(_group.alpha, 1.0f);
  EXPECT_TRUE(fade.IsActive());
  Frames(1);
  // Compared exactly: the last step lands on the target itself, however the thirty frame times add
  // up.
  EXPECT_EQ(_group.alpha, 1.0f);
  EXPECT_TRUE(fade.IsComplete());
  EXPECT_FALSE(fade.IsActive());
  Frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(_engine->Tweens().RunningCount(), 0u);
}

TEST_F(TweenTest, EasingsShapeTheWayButAllLandOnTheTarget) {
  struct Case {
    Ease ease;
    float atQuarter;  // share of the way after a quarter of the time
  };
  // At t = 0.25, InQuad gives t * t = 0.0625, OutQuad 1 - 0.75 * 0.75 = 0.4375 and InOutQuad 2 * t
  // * t = 0.125.
  const Case cases[] = {{Ease::Linear, 0.25f}, {Ease::InQuad, 0.0625f}, {Ease::OutQuad, 0.4375f},
                        {Ease::InOutQuad, 0.125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    _popup.SetAnchoredPosition({0, -136});
    Tween::MoveAnchored(_popup, {100, 0}, 0.4f).SetEase(c.ease);
    Frames(6);  // 0.1 s
    // For Linear, a quarter of the way from -136 to 0 is -102.
    EXPECT_NEAR(_popup.AnchoredPosition().y, -136.0f + 136.0f * c.atQuarter, 1e-3f);
    Frames(18);
    EXPECT_EQ(_popup.AnchoredPosition(), Vec2(100, 0));
    EXPECT_EQ(_engine->Tweens().RunningCount(), 0u);
  }
}

TEST_F(TweenTest, StartsFromTheValueItFindsAndFollowsTheTimeScale) {
  auto& image = _popup.Owner().AddComponent<Image>();
  image.SetFillAmount(0.2f);
  Tween fill = Tween::FillAmount(image, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tween unscaled = Tween::Fade(_group, 0.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
  image.SetFillAmount(0.6f);  // changed before the tween's first frame: it starts from here
  // With the scale at 0 the fill stands still, but the unscaled fade goes on and is halfway after
  // 30 of its 60 frames.
  _engine->Loop().SetTimeScale(0.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.6f);
  EXPECT_NEAR(_group.alpha, 0.5f, 1e-4f);
  _engine->Loop().SetTimeScale(1.0f);
  Frames(60);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  EXPECT_TRUE(fill.IsComplete());
}

TEST_F(TweenTest, AKilledTweenStopsWhereItIsWithoutItsCallback) {
  bool completed = false;
  Tween fade = Tween::Fade(_group, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Frames(31);
  fade.Kill();
  float where = _group.alpha;
  Frames(60);
  EXPECT_EQ(_group.alpha, where);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(fade.IsActive());
  // A killed tween is neither active nor complete, which tells it apart from one that reached its
  // target.
  EXPECT_FALSE(fade.IsComplete());
}

TEST_F(TweenTest, ADurationThatIsNoNumberLandsOnTheTargetAtOnce) {
  _group.alpha = 0.0f;
  // Comparisons with NaN are false, so a plain check for elapsed >= duration would leave such a
  // tween running for good.
  Tween fade = Tween::Fade(_group, 1.0f, std::numeric_limits<float>::quiet_NaN());  // e.g. a distance of 0 at 0 speed
  Frames(2);
  EXPECT_EQ(_group.alpha, 1.0f);
  EXPECT_TRUE(fade.IsComplete());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsSilently) {
  bool completed = false;
  Tween move = Tween::MoveAnchored(_popup, {0, 300}, 1.0f).OnComplete([&] { completed = true; });
  Tween fade = Tween::Fade(_group, 0.0f, 1.0f);
  Frames(10);
  GameObject::Destroy(_popup.Owner());
  Frames(60);  // ASan reports any touch of the freed objects
  EXPECT_FALSE(completed);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());

  float value = 0.0f;
  auto holder = GameObject::CreateTemplate("holder");
  auto& group = holder->AddComponent<CanvasGroup>();
  // A getter and a setter say nothing about their owner, so the tween is given the lifetime of a
  // component to watch. The holder goes before the first frame, and the setter is not called even
  // once.
  Tween generic = Tween::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f, &group.Lifetime());
  holder.reset();
  Frames(2);
  EXPECT_FALSE(generic.IsActive());
  EXPECT_EQ(value, 0.0f);
}

// Both pointers are kept across the waits, so the group and the counter have to outlive the task.
Task<void> AppearThenHide(CanvasGroup* group, int* step) {
  co_await Tween::Fade(*group, 1.0f, 0.3f).Completion();
  *step = 1;
  co_await Tween::Fade(*group, 0.0f, 0.3f).Completion();
  *step = 2;
}

TEST_F(TweenTest, CompletionCanBeAwaited) {
  _group.alpha = 0.0f;
  int step = 0;
  Task<void> task = AppearThenHide(&_group, &step);
  Frames(18);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(_group.alpha, 1.0f);
  // The second fade takes 18 frames like the first; the extra one allows for the frame in which it
  // is created.
  Frames(19);
  EXPECT_EQ(step, 2);
  EXPECT_TRUE(task.IsCompleted());

  Tween killed = Tween::Fade(_group, 1.0f, 1.0f);
  Task<void> waiting = killed.Completion();
  killed.Kill();
  // Killing ends the wait at once, without a frame, so a coroutine that awaits the tween is not
  // left hanging.
  EXPECT_TRUE(waiting.IsCompleted());
}

}  // namespace
}  // namespace Kiln
