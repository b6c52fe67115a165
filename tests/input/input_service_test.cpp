/*
 * Injects touches and mouse input into a test engine and compares the resulting pointer events
 * with exact lists. The fixture installs the input bindings, resolves them and attaches one
 * recorder per event kind, all writing to a single log so that the order between kinds is visible
 * too. A test injects input first and then calls Frame, which returns just the events of that one
 * frame. The mouse test and part of the test without listeners build a provider by hand instead,
 * and must call Tick themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_service.h"
#include "input/input_service_installer.h"
#include "input/mouse_input_events_provider.h"
#include "input/touch_input_events_provider.h"
#include "support/test_engine.h"

using namespace App::Input;
using Kiln::TouchAction;
using Kiln::Vec2;
using Kiln::Vec3;

namespace {

struct Event {
  std::string kind;
  int id;
  Vec3 position;
  Vec3 delta;
  bool operator==(const Event&) const = default;
};

// GoogleTest picks this up to print events in failed comparisons.
std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << e.kind << " #" << e.id << " (" << e.position.x << "," << e.position.y << "," << e.position.z
            << ") d(" << e.delta.x << "," << e.delta.y << "," << e.delta.z << ")";
}

// The log is captured by reference and must still exist whenever the listener is called; the kind
// is copied into the callback.
PointerListenerPtr Recorder(std::vector<Event>& log, std::string kind) {
  return PointerListener::Create([&log, kind](const InputPointer& p) {
    log.push_back({kind, p.Id(), p.Position(), p.Delta()});
  });
}

// The input service as the application binds it, fed by the engine's touches.
class InputServiceTest : public ::testing::Test {
 protected:
  InputServiceTest() {
    InputServiceInstaller::Install(engine->ProjectContainer());
    engine->ProjectContainer().ResolveEager();
    service = engine->ProjectContainer().Resolve<IInputService>();
    service->AddPointerDownListener(Recorder(events, "down"));
    service->AddPointerMoveListener(Recorder(events, "move"));
    service->AddPointerUpListener(Recorder(events, "up"));
  }

  // Clearing first limits the result to one frame, and returning a copy keeps it intact when the
  // next call clears the log.
  std::vector<Event> Frame() {
    events.clear();
    engine->RunFrame();
    return events;
  }

  TestSupport::TestEngine engine;
  std::shared_ptr<IInputService> service;
  std::vector<Event> events;
};

TEST_F(InputServiceTest, BindsProviderAndServiceUnderTheirTypesAndInterfaces) {
  auto& container = engine->ProjectContainer();
  // Both sides must be the same object: with one instance per binding, the concrete type and the
  // interface would lead to different providers. The cast brings the interface pointer to the
  // concrete type for the comparison.
  EXPECT_EQ(container.Resolve<TouchInputEventsProvider>().get(),
            dynamic_cast<TouchInputEventsProvider*>(container.Resolve<IInputEventsProvider>().get()));
  EXPECT_EQ(container.Resolve<InputService>().get(), service.get());
}

TEST_F(InputServiceTest, TwoFingersInOneFrameGiveDownEventsInTouchOrderThenMovesAndUps) {
  // The engine's touch ids 7 and 9 come out as pointer ids 0 and 1. The frame of the press yields
  // only down events, without moves.
  engine->Input().InjectTouch(TouchAction::Down, 7, {100, 200});
  engine->Input().InjectTouch(TouchAction::Down, 9, {300, 400});
  EXPECT_EQ(Frame(), (std::vector<Event>{{"down", 0, {100, 200, 0}, {}}, {"down", 1, {300, 400, 0}, {}}}));

  // A finger that stays still still reports a move, with zero delta.
  engine->Input().InjectTouch(TouchAction::Move, 9, {310, 380});
  // The delta is measured from the previous frame: 310 - 300 = 10 and 380 - 400 = -20.
  EXPECT_EQ(Frame(), (std::vector<Event>{{"move", 0, {100, 200, 0}, {0, 0, 0}},
                                         {"move", 1, {310, 380, 0}, {10, -20, 0}}}));

  engine->Input().InjectTouch(TouchAction::Up, 7, {100, 200});
  // A cancelled touch must end like a lifted one, with an up event, or listeners would keep a
  // pointer that never finishes.
  engine->Input().InjectTouch(TouchAction::Cancel, 9, {310, 380});
  EXPECT_EQ(Frame(), (std::vector<Event>{{"up", 0, {100, 200, 0}, {}}, {"up", 1, {310, 380, 0}, {}}}));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(InputServiceTest, ListenerRemovedInsideItsCallbackIsCalledForThatEventOnly) {
  std::vector<std::string> calls;
  PointerListenerPtr once;
  // The callback needs its own pointer to remove itself, so the variable is declared first and
  // captured by reference.
  once = PointerListener::Create([&](const InputPointer&) {
    calls.push_back("once");
    service->RemovePointerDownListener(once);
  });
  service->AddPointerDownListener(once);
  service->AddPointerDownListener(PointerListener::Create([&](const InputPointer&) { calls.push_back("after"); }));

  // Two touches in one frame give two down events, so the removal during the first can be seen to
  // affect the second.
  engine->Input().InjectTouch(TouchAction::Down, 0, {1, 1});
  engine->Input().InjectTouch(TouchAction::Down, 1, {2, 2});
  engine->RunFrame();
  // Removed during the first event: the second event of the frame no longer reaches it.
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "after", "after"}));
  // The callback reads this variable by reference, so it is cleared only after the last frame.
  once.reset();
}

TEST_F(InputServiceTest, RemovingTakesOutTheLastOccurrenceAndIgnoresUnknownListeners) {
  std::vector<std::string> calls;
  auto a = PointerListener::Create([&](const InputPointer&) { calls.push_back("a"); });
  auto b = PointerListener::Create([&](const InputPointer&) { calls.push_back("b"); });
  auto stranger = PointerListener::Create([&](const InputPointer&) { calls.push_back("stranger"); });
  service->AddPointerUpListener(a);
  service->AddPointerUpListener(b);
  service->AddPointerUpListener(a);
  // The list is a, b, a. Taking out the last occurrence leaves a, b, whereas removing the first
  // would leave b, a.
  service->RemovePointerUpListener(a);
  service->RemovePointerUpListener(stranger);
  // This listener was added for up events only, so removing it from the move list must not touch
  // its up registration.
  service->RemovePointerMoveListener(a);

  // The press gets a frame of its own, so that the release injected next ends a touch already
  // under way.
  engine->Input().InjectTouch(TouchAction::Down, 0, {1, 1});
  engine->RunFrame();
  engine->Input().InjectTouch(TouchAction::Up, 0, {1, 1});
  engine->RunFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST(InputServiceWithoutListeners, ProviderStillPollsAndDropsTheEvents) {
  TestSupport::TestEngine engine;
  InputServiceInstaller::Install(engine->ProjectContainer());
  engine->ProjectContainer().ResolveEager();
  // Built outside the container, so it runs only through the Tick calls below, after the frame has
  // taken in the injected touch.
  TouchInputEventsProvider bare(engine->Input());  // no handlers at all
  engine->Input().InjectTouch(TouchAction::Down, 0, {5, 5});
  EXPECT_NO_THROW(engine->RunFrame());
  EXPECT_NO_THROW(bare.Tick());
  engine->Input().InjectTouch(TouchAction::Up, 0, {5, 5});
  EXPECT_NO_THROW(engine->RunFrame());
  EXPECT_NO_THROW(bare.Tick());
}

TEST(MouseInputEventsProviderTest, PressGivesDownAndZeroMoveHeldMouseMovesEveryFrameReleaseGivesUp) {
  TestSupport::TestEngine engine;
  MouseInputEventsProvider provider(engine->Input());
  std::vector<Event> events;
  auto record = [&events](std::string kind) {
    return [&events, kind](const InputPointer& p) { events.push_back({kind, p.Id(), p.Position(), p.Delta()}); };
  };
  provider.SetPointerDownEventHandler(record("down"));
  provider.SetPointerMoveEventHandler(record("move"));
  provider.SetPointerUpEventHandler(record("up"));
  // The engine frame comes before Tick so that the provider sees the input injected for this
  // frame.
  auto frame = [&] {
    events.clear();
    engine->RunFrame();
    provider.Tick();
    return events;
  };

  EXPECT_TRUE(frame().empty());
  engine->Input().InjectMouseButton(0, true, {50, 60});
  // Unlike a touch, a mouse press reports a move in the same frame as the down, with zero delta.
  EXPECT_EQ(frame(), (std::vector<Event>{{"down", 0, {50, 60, 0}, {}}, {"move", 0, {50, 60, 0}, {}}}));
  EXPECT_EQ(frame(), (std::vector<Event>{{"move", 0, {50, 60, 0}, {}}}));
  EXPECT_EQ(frame(), (std::vector<Event>{{"move", 0, {50, 60, 0}, {}}}));
  engine->Input().InjectMouseMove({55, 40});
  // The delta is 55 - 50 = 5 and 40 - 60 = -20.
  EXPECT_EQ(frame(), (std::vector<Event>{{"move", 0, {55, 40, 0}, {5, -20, 0}}}));
  engine->Input().InjectMouseButton(0, false, {55, 40});
  // The frame of the release gives the up event alone, with no final move.
  EXPECT_EQ(frame(), (std::vector<Event>{{"up", 0, {55, 40, 0}, {}}}));
  EXPECT_TRUE(frame().empty());
}

}  // namespace
