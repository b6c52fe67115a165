/*
 * Loops a drag hint below the player ball on level index 0 and hides it once the player acts.
 * Construct looks up the level and the ball, Start turns that into _showing, and Update either
 * stops the hint or recomputes both ends of the drag and places the hand between them. A touch and
 * the launch signal both lead to Stop, which clears the flag that gates Update.
 */
#include "game/level/first_touch_hand.h"

#include <algorithm>
#include <cmath>

#include "game/game_service_interface.h"
#include "game/player/level_signals.h"
#include "game/player/player_ball.h"
#include "platform/core/frame_loop.h"
#include "platform/di/container.h"
#include "platform/di/signal_bus.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/ui/event_system.h"

namespace App::Level {
namespace {

// Screen pixels (y down) to the canvas's centred units (y up).
Kiln::Vec2 ToCanvas(Kiln::Vec2 screen) {
  // On a 1080 by 1920 screen the bottom centre (540, 1920) becomes (0, -960); one pixel is one
  // canvas unit.
  return {screen.x - Kiln::Screen::Width() / 2.0f, Kiln::Screen::Height() / 2.0f - screen.y};
}

}  // namespace

void FirstTouchHand::Construct(Kiln::Container& container) {
  _firstLevel = container.Resolve<Game::IGameService>()->CurrentLevel() == 0;
  _ball = &container.Resolve<App::Player::PlayerBall>()->GetTransform();
  _launch = container.Resolve<Kiln::SignalBus>()->Subscribe<PlayerBallStartMoveSignal>([this](const auto&) { Stop(); });
}

void FirstTouchHand::Start() {
  _showing = _firstLevel;
  // Transparent until Update has placed the hand, so it does not show at its authored spot first.
  _layout.group->alpha = 0.0f;
  if (!_showing) Owner().SetActive(false);
}

void FirstTouchHand::Update() {
  if (!_showing) return;
  const Kiln::Input& input = Kiln::Input::Current();
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Kiln::Touch& touch = input.GetTouch(i);
    const bool onInterface =
        Kiln::EventSystem::HasCurrent() && Kiln::EventSystem::Current().Raycast(touch.position) != nullptr;
    // A touch that begins on an interface element leaves the hint running.
    if (touch.phase == Kiln::TouchPhase::Began && !onInterface) {
      Stop();
      return;
    }
  }
  // Follows the ball each frame; without a main camera the last two ends are kept.
  if (const Kiln::Camera* camera = Kiln::Camera::Main()) {
    const Kiln::Vec2 ball = camera->WorldToScreenPoint(_ball->Position()).XY();
    _press = ToCanvas({ball.x, ball.y + kPressBelowBall});
    _release = ToCanvas({ball.x, ball.y + kReleaseBelowBall});
  }
  _time += Kiln::FrameLoop::Current()->Time().deltaTime;
  const float t = std::fmod(_time, kCycleSeconds);
  // Appears at the press, drags back, lets go (fades), then rests before the next round.
  const float drag = std::clamp((t - 0.3f) / 0.8f, 0.0f, 1.0f);
  // Smoothstep, slow at both ends: at t = 0.5, drag is 0.25 and eased about 0.16; at t = 0.7 both
  // are 0.5.
  const float eased = drag * drag * (3.0f - 2.0f * drag);
  _layout.hand->SetAnchoredPosition(_press + (_release - _press) * eased);
  // The drag ends at 1.1 s, the fade runs from 1.2 s to 1.6 s (alpha 0.5 at 1.4 s), and the
  // remaining 0.6 s of the cycle stay empty.
  _layout.group->alpha = t < 0.3f ? t / 0.3f : t < 1.2f ? 1.0f : std::max(0.0f, 1.0f - (t - 1.2f) / 0.4f);
}

void FirstTouchHand::Stop() {
  // The launch signal can arrive after a touch has already ended the hint, or on a level that
  // never showed it.
  if (!_showing) return;
  _showing = false;
  Owner().SetActive(false);
}

void FirstTouchHand::RemapReferences(const Kiln::CloneMap& map) {
  _layout.group = map.Map(_layout.group);
  _layout.hand = map.Map(_layout.hand);
}

}  // namespace App::Level
