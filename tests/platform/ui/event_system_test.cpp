/*
 * Checks how pointer events find their way to interface elements: what counts as a click, who gets
 * a drag, and how a button calls its listeners. ButtonScene supplies one button in the middle of
 * the screen. Tests either hand pointer phases straight to the event system, which deals with them
 * during the call, or inject touches into the input, which are delivered by the next frame.
 * Several tests destroy a target or throw from a handler halfway through a gesture and check that
 * the rest carries on.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace Kiln {
namespace {

struct Step {
  PointerPhase phase;
  Vec2 position;
};

// A 200x100 button in the middle of the screen (x 260..460, y 590..690) counting its clicks.
class ButtonScene : public UiTest::UiScene {
 public:
  ButtonScene() : _buttonRect(Element("button", {200, 100})) {
    // The image gives the button something for the raycast to hit, and it is also what gets
    // tinted.
    _buttonRect.Owner().AddComponent<Image>();
    _button = &_buttonRect.Owner().AddComponent<Button>();
    _button->onClick.AddListener([this] { ++_clicks; });
  }
  void Play(const std::vector<Step>& steps) {
    // No frames run between the steps, so a gesture is judged by its positions and not by time.
    for (const Step& s : steps) _engine->Events().Pointer(s.phase, s.position);
  }

  RectTransform& _buttonRect;
  Button* _button;
  int _clicks = 0;
};

// The scene is a separate base class so that the table test below can also create it as a plain
// object, one for each case.
class EventSystemTest : public ::testing::Test, public ButtonScene {};

TEST_F(EventSystemTest, AClickIsAPressAndReleaseOnTheButtonWithoutDragging) {
  const Vec2 on{360, 640};
  struct Case {
    const char* name;
    // May be empty when a case uses the scene as it stands.
    std::function<void(ButtonScene&)> setup;
    std::vector<Step> steps;
    int clicks;
  };
  // The wobble to (366, 643) is about 6.7 pixels from the press and still a click. The move to
  // (380, 640) is 20 pixels away and, though it never leaves the button, loses the click for good,
  // even when the pointer comes back.
  const std::vector<Case> cases = {
      {"tap", {}, {{PointerPhase::Down, on}, {PointerPhase::Up, on}}, 1},
      {"small wobble", {}, {{PointerPhase::Down, on}, {PointerPhase::Move, {366, 643}}, {PointerPhase::Up, on}}, 1},
      {"moved past the threshold and back",
       {},
       {{PointerPhase::Down, on}, {PointerPhase::Move, {380, 640}}, {PointerPhase::Up, on}},
       0},
      {"released elsewhere", {}, {{PointerPhase::Down, on}, {PointerPhase::Up, {600, 100}}}, 0},
      {"pressed elsewhere", {}, {{PointerPhase::Down, {600, 100}}, {PointerPhase::Up, on}}, 0},
      {"cancelled", {}, {{PointerPhase::Down, on}, {PointerPhase::Cancel, on}}, 0},
      {"not interactable",
       [](ButtonScene& t) { t._button->interactable = false; },
       {{PointerPhase::Down, on}, {PointerPhase::Up, on}},
       0},
      {"group not interactable",
       [](ButtonScene& t) { t._canvas.AddComponent<CanvasGroup>().interactable = false; },
       {{PointerPhase::Down, on}, {PointerPhase::Up, on}},
       0},
      {"group lets the pointer through",
       [](ButtonScene& t) { t._buttonRect.Owner().AddComponent<CanvasGroup>().blocksRaycasts = false; },
       {{PointerPhase::Down, on}, {PointerPhase::Up, on}},
       0},
      {"covered by a later element",
       [](ButtonScene& t) { t.Element("cover", {720, 1280}).Owner().AddComponent<Image>(); },
       {{PointerPhase::Down, on}, {PointerPhase::Up, on}},
       0},
      {"covered by an element that is no raycast target",
       [](ButtonScene& t) { t.Element("cover", {720, 1280}).Owner().AddComponent<Image>().raycastTarget = false; },
       {{PointerPhase::Down, on}, {PointerPhase::Up, on}},
       1},
      {"pressed on a child of the button",
       [](ButtonScene& t) { t.Element("label", {50, 50}, &t._buttonRect.Owner()).Owner().AddComponent<Image>(); },
       {{PointerPhase::Down, on}, {PointerPhase::Up, on}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case, as the set-ups change the button or cover it.
    ButtonScene scene;
    // Calling an empty std::function would throw.
    if (c.setup) c.setup(scene);
    scene.Play(c.steps);
    EXPECT_EQ(scene._clicks, c.clicks);
  }
}

TEST_F(EventSystemTest, APressedButtonIsTintedUntilReleased) {
  auto* image = _buttonRect.Owner().GetComponent<Image>();
  _engine->RunFrame();
  _engine->Events().Pointer(PointerPhase::Down, {360, 640});
  // The tint of a press and of its release is there as soon as the Pointer call returns; for the
  // disabled tint below the test runs a frame first.
  EXPECT_EQ(image->StateTint(), _button->pressedColor);
  EXPECT_TRUE(_button->IsPressed());
  _engine->Events().Pointer(PointerPhase::Up, {360, 640});
  EXPECT_EQ(image->StateTint(), kWhite);
  _button->interactable = false;
  _engine->RunFrame();
  EXPECT_EQ(image->StateTint(), _button->disabledColor);
}

TEST_F(EventSystemTest, AButtonWhoseTargetGraphicIsDestroyedLeavesItAlone) {
  Image& icon = Element("icon", {50, 50}, &_buttonRect.Owner()).Owner().AddComponent<Image>();
  // From here on the button tints the icon instead of its own image.
  _button->targetGraphic = &icon;
  _engine->RunFrame();
  GameObject::Destroy(icon.Owner());
  // The first frame carries out the destruction, the second lets the button run with its graphic
  // already gone.
  _engine->RunFrame();
  _engine->RunFrame();  // ASan would see the tint written into the freed image
  _engine->Events().Pointer(PointerPhase::Down, {360, 640});
  _engine->Events().Pointer(PointerPhase::Up, {360, 640});
  // The button's own image is still there to catch the press, so it goes on working without a
  // graphic to tint.
  EXPECT_EQ(_clicks, 1);
  EXPECT_EQ(_button->targetGraphic, nullptr);
}

TEST_F(EventSystemTest, ListenersRunInOrderAndAreRemovedByTheirHandle) {
  std::vector<int> calls;
  // Drops the fixture's counting listener, so that the button is left with the listeners added
  // here.
  _button->onClick.RemoveAllListeners();
  ListenerHandle first = _button->onClick.AddListener([&] { calls.push_back(1); });
  // Captured by reference because the handle is assigned only after AddListener has returned; by
  // the time the listener runs, it is set.
  ListenerHandle second = _button->onClick.AddListener([&] {
    calls.push_back(2);
    _button->onClick.RemoveListener(second);  // a listener may remove itself while it runs
  });
  _button->onClick.AddListener([&] { calls.push_back(3); });
  _button->onClick.Invoke();
  // The second listener removes itself during the call, yet the third is not skipped.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(_button->onClick.RemoveListener(first));
  // A handle that has been used up gives false and does no harm to the other listeners.
  EXPECT_FALSE(_button->onClick.RemoveListener(first));
  calls.clear();
  _button->onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<int>{3}));
}

class Counter : public ComponentOf<Counter> {
 public:
  void Hit() { ++hits; }
  int hits = 0;
};

TEST_F(EventSystemTest, ATemplatesPersistentListenersFollowTheCopy) {
  auto templ = GameObject::CreateTemplate("LevelButton");
  templ->AddComponent<RectTransform>();
  auto& counter = templ->AddComponent<Counter>();
  auto& button = templ->AddComponent<Button>();
  // Names a component and one of its methods, which lets a copy find the matching component in its
  // own tree. A lambda offers nothing to map, so the listener below is not copied.
  button.onClick.AddPersistentListener(counter, &Counter::Hit);
  button.onClick.AddListener([] { FAIL() << "runtime listeners stay with the original"; });

  GameObject& copy = GameObject::Instantiate(*templ, &_canvas.GetTransform());
  Button& copied = *copy.GetComponent<Button>();
  EXPECT_EQ(copied.onClick.ListenerCount(), 1u);
  copied.onClick.Invoke();
  // The hit lands on the copy's counter, and the template's stays at 0.
  EXPECT_EQ(copy.GetComponent<Counter>()->hits, 1);
  EXPECT_EQ(counter.hits, 0);
}

// Counts its hits into a counter that outlives it.
class HitSink : public ComponentOf<HitSink> {
 public:
  void Hit() { ++*hits; }
  // Has to be set before the first Hit, which writes through it. The number lives outside the
  // component and can still be read after the component is destroyed.
  int* hits = nullptr;
};

TEST_F(EventSystemTest, APersistentListenerWhoseTargetIsGoneIsSkipped) {
  // A button copied from a template; its listener targets a component outside the template or
  // one inside it (which the copy's listener follows). Then one component is destroyed.
  enum class Gone { None, Outside, CopysTarget, Template };
  struct Case {
    const char* name;
    bool targetInTemplate;
    Gone gone;
    int outsideHits, copyHits;
  };
  const Case cases[] = {
      {"nothing destroyed", false, Gone::None, 1, 0},
      {"the outside target destroyed", false, Gone::Outside, 0, 0},
      {"the copy's own target destroyed", true, Gone::CopysTarget, 0, 0},
      {"the template destroyed, the copy's target alive", true, Gone::Template, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int outsideHits = 0, templateHits = 0, copyHits = 0;
    GameObject& outsideObject = Element("outside", {10, 10}).Owner();
    HitSink& outside = outsideObject.AddComponent<HitSink>();
    outside.hits = &outsideHits;
    auto templ = GameObject::CreateTemplate("LevelButton");
    templ->AddComponent<RectTransform>();
    // Present in every case, even when the listener points outside, so that there is a copied
    // target whose hits can be shown to stay at 0.
    HitSink& inTemplate = GameObject::Create("target", &templ->GetTransform()).AddComponent<HitSink>();
    inTemplate.hits = &templateHits;
    auto& templateButton = templ->AddComponent<Button>();
    if (c.targetInTemplate) {
      templateButton.onClick.AddPersistentListener(inTemplate, &HitSink::Hit);
    } else {
      templateButton.onClick.AddPersistentListener(outside, &HitSink::Hit);
    }
    // A target inside the template is mapped to the copy's own one, while a target outside is
    // kept. This is why the first case counts 1 outside and 0 on the copy.
    GameObject& copy = GameObject::Instantiate(*templ, &_canvas.GetTransform());
    HitSink& copied = *copy.GetTransform().Find("target")->Owner().GetComponent<HitSink>();
    // Gives the copy a counter of its own, so that its hits and the template's can be told apart.
    copied.hits = &copyHits;
    if (c.gone == Gone::Outside) GameObject::Destroy(outsideObject);
    if (c.gone == Gone::CopysTarget) GameObject::Destroy(copied.Owner());
    // The template belongs to this pointer and goes at once, whereas the two Destroy calls wait
    // for the frame below.
    if (c.gone == Gone::Template) templ.reset();
    _engine->RunFrame();

    copy.GetComponent<Button>()->onClick.Invoke();  // ASan sees a call into a freed component
    EXPECT_EQ(outsideHits, c.outsideHits);
    EXPECT_EQ(copyHits, c.copyHits);
    // Whichever object is gone, the copy's listener does not fall back to the template's target.
    EXPECT_EQ(templateHits, 0);
    GameObject::Destroy(copy);
    // Clears "outside" for the next case, unless this case has already destroyed it.
    if (c.gone != Gone::Outside) GameObject::Destroy(outsideObject);
    _engine->RunFrame();
  }
}

class DragRecorder : public ComponentOf<DragRecorder>, public IBeginDragHandler, public IDragHandler,
                     public IEndDragHandler {
 public:
  void OnBeginDrag(const PointerEventData& data) override { events.push_back({'b', data}); }
  void OnDrag(const PointerEventData& data) override { events.push_back({'d', data}); }
  void OnEndDrag(const PointerEventData& data) override { events.push_back({'e', data}); }
  // Holds copies of the event data, so each entry keeps the positions as they were when the event
  // came.
  std::vector<std::pair<char, PointerEventData>> events;
};

TEST_F(EventSystemTest, DragsGoToTheNearestDragHandlerAboveAndCancelTheClick) {
  RectTransform& holder = Element("holder", {720, 1280});
  // Transparent, but still an image that covers the whole screen behind the button.
  holder.Owner().AddComponent<Image>().color = kTransparent;
  auto& recorder = holder.Owner().AddComponent<DragRecorder>();
  // The press hits the button, which handles no drags itself; as its parent, the holder is the
  // next one up to ask.
  _buttonRect.GetTransform().SetParent(&holder.GetTransform(), true);

  // The move by 5 pixels is too short and gives no event. The one to (330, 642) starts the drag
  // and gives both a begin and a drag event, the next one a drag and the release an end: four in
  // all.
  Play({{PointerPhase::Down, {360, 640}}, {PointerPhase::Move, {365, 640}}, {PointerPhase::Move, {330, 642}},
        {PointerPhase::Move, {300, 645}}, {PointerPhase::Up, {290, 645}}});
  ASSERT_EQ(recorder.events.size(), 4u);
  EXPECT_EQ(recorder.events[0].first, 'b');
  EXPECT_EQ(recorder.events[1].first, 'd');
  EXPECT_EQ(recorder.events[2].first, 'd');
  EXPECT_EQ(recorder.events[3].first, 'e');
  const PointerEventData& drag = recorder.events[2].second;
  EXPECT_EQ(drag.pressPosition, Vec2(360, 640));
  EXPECT_EQ(drag.position, Vec2(300, 645));
  // Counted from the previous move, not from the press: 300 - 330 = -30 and 645 - 642 = 3.
  EXPECT_EQ(drag.delta, Vec2(-30, 3));
  EXPECT_EQ(recorder.events[3].second.position, Vec2(290, 645));
  // The release at (290, 645) is still on the button, so it is the drag that prevents the click.
  EXPECT_EQ(_clicks, 0);
  EXPECT_FALSE(_button->IsPressed());
  EXPECT_FALSE(_engine->Events().IsDragging());
}

TEST_F(EventSystemTest, AnElementDestroyedDuringADragGetsNoMoreEvents) {
  RectTransform& holder = Element("holder", {720, 1280});
  holder.Owner().AddComponent<Image>();
  auto& recorder = holder.Owner().AddComponent<DragRecorder>();
  Play({{PointerPhase::Down, {100, 100}}, {PointerPhase::Move, {150, 100}}});
  // A single move of 50 pixels gives the begin and the first drag event.
  ASSERT_EQ(recorder.events.size(), 2u);
  GameObject::Destroy(holder.Owner());
  // Frees the holder in mid-drag. The move and the release that follow have no receiver left, and
  // the drag must still come to its end.
  _engine->RunFrame();
  Play({{PointerPhase::Move, {200, 100}}, {PointerPhase::Up, {200, 100}}});  // ASan would see a stale call
  EXPECT_FALSE(_engine->Events().IsDragging());
}

// A listener that throws is logged once; the button's later listeners, the release of its
// press and the other touches of the frame still go on.
TEST_F(EventSystemTest, AListenerThatThrowsIsLoggedAndTheRestStillRun) {
  _button->onClick.RemoveAllListeners();
  std::vector<int> calls;
  _button->onClick.AddListener([&] {
    calls.push_back(1);
    throw std::runtime_error("listener failed");
  });
  _button->onClick.AddListener([&] { calls.push_back(2); });
  RectTransform& otherRect = Element("other", {200, 100});
  // Anchored y grows upwards and pointer y downwards, so 300 above the middle is 640 - 300 = 340
  // on the screen.
  otherRect.SetAnchoredPosition({0, 300});
  otherRect.Owner().AddComponent<Image>();
  int otherClicks = 0;
  otherRect.Owner().AddComponent<Button>().onClick.AddListener([&] { ++otherClicks; });
  const Vec2 other{360, 340};
  // Makes sure the second position really hits the other button before the test relies on it.
  ASSERT_EQ(_engine->Events().Raycast(other), otherRect.Owner().GetComponent<Image>());
  Log::ClearUnhandledErrors();

  // Two fingers in the same frames: finger 0 taps the button whose listener throws, finger 1 the
  // other one, whose click must not be lost with the exception.
  _engine->Input().InjectTouch(TouchAction::Down, 0, {360, 640});
  _engine->Input().InjectTouch(TouchAction::Down, 1, other);
  _engine->RunFrame();
  _engine->Input().InjectTouch(TouchAction::Up, 0, {360, 640});
  _engine->Input().InjectTouch(TouchAction::Up, 1, other);
  _engine->RunFrame();

  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(Log::UnhandledErrors().size(), 1u);
  EXPECT_FALSE(_engine->Events().IsPointerOverUi(0));  // the press ended with its release
  Log::ClearUnhandledErrors();
}

// A press and a click on an element whose handlers throw, with a tap on the button by a second
// finger in the same frames.
class ThrowingHandler : public ComponentOf<ThrowingHandler>, public IPointerDownHandler, public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData&) override {
    // Counted before the throw, so the call is on record even though it fails.
    ++downs;
    throw std::runtime_error("down failed");
  }
  void OnPointerClick(const PointerEventData&) override {
    ++clicks;
    throw std::runtime_error("click failed");
  }
  int downs = 0;
  int clicks = 0;
};

TEST_F(EventSystemTest, APointerHandlerThatThrowsIsLoggedAndTheOtherTouchesStillRun) {
  RectTransform& rect = Element("thrower", {200, 100});
  rect.SetAnchoredPosition({0, 300});
  rect.Owner().AddComponent<Image>();
  auto& thrower = rect.Owner().AddComponent<ThrowingHandler>();
  const Vec2 on{360, 340};
  ASSERT_EQ(_engine->Events().Raycast(on), rect.Owner().GetComponent<Image>());
  Log::ClearUnhandledErrors();

  _engine->Input().InjectTouch(TouchAction::Down, 0, on);
  _engine->Input().InjectTouch(TouchAction::Down, 1, {360, 640});
  _engine->RunFrame();
  _engine->Input().InjectTouch(TouchAction::Up, 0, on);
  _engine->Input().InjectTouch(TouchAction::Up, 1, {360, 640});
  _engine->RunFrame();

  EXPECT_EQ(thrower.downs, 1);
  // The failed press handler does not spoil the gesture; the release still counts as a click.
  EXPECT_EQ(thrower.clicks, 1);
  EXPECT_EQ(_clicks, 1);
  // One entry per exception, in the order of the frames: the press in the first, the click in the
  // second.
  EXPECT_EQ(Log::UnhandledErrors(), (std::vector<std::string>{"down failed", "click failed"}));
  EXPECT_FALSE(_engine->Events().IsPointerOverUi(0));
  Log::ClearUnhandledErrors();
}

// Takes the whole way from an injected touch through the frame to the click, where other tests
// call the event system directly.
TEST_F(EventSystemTest, TouchesFromTheInputReachTheInterface) {
  _engine->Input().InjectTouch(TouchAction::Down, 0, {360, 640});
  _engine->RunFrame();
  _engine->Input().InjectTouch(TouchAction::Up, 0, {360, 640});
  _engine->RunFrame();
  EXPECT_EQ(_clicks, 1);
}

}  // namespace
}  // namespace Kiln
