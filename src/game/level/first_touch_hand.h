#pragma once

#include <memory>

#include "platform/core/subscription.h"
#include "platform/core/vector_math.h"
#include "platform/scene/component.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace App::Level {

// On the first level only: a hand that presses below the player ball, drags back and releases,
// over and over, until the player's own first drag begins (or the ball is launched). It only
// shows; the launch rule is the ball's.
class FirstTouchHand : public Kiln::ComponentOf<FirstTouchHand> {
 public:
  static constexpr float kCycleSeconds = 2.2f;
  // Where the press starts and where the drag ends, in screen pixels below the ball.
  static constexpr float kPressBelowBall = 620.0f;
  static constexpr float kReleaseBelowBall = 320.0f;

  struct Layout {
    Kiln::CanvasGroup* group = nullptr;
    Kiln::RectTransform* hand = nullptr;
  };

  FirstTouchHand() = default;
  explicit FirstTouchHand(Layout layout) : _layout(layout) {}
  // The subscription starts afresh with the copy's own Construct.
  FirstTouchHand(const FirstTouchHand& other) : Kiln::ComponentOf<FirstTouchHand>(other), _layout(other._layout) {}
  FirstTouchHand& operator=(const FirstTouchHand&) = delete;

  bool IsShowing() const { return _showing; }

  // Takes the game service (which level this is), the signal bus and the player ball.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void Update() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  void Stop();

  Layout _layout;
  bool _firstLevel = false;
  bool _showing = false;
  Kiln::Transform* _ball = nullptr;
  Kiln::Subscription _launch;
  Kiln::Vec2 _press;
  Kiln::Vec2 _release;
  float _time = 0.0f;
};

}  // namespace App::Level
