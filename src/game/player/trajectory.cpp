/*
 * Creates a row of dots once and moves them along a parabola for each new force. Start hides the
 * parent and fills the list; UpdateDots only repositions what the list holds, so it places nothing
 * while the list is empty.
 */
#include "game/player/trajectory.h"

#include "platform/physics/physics_system.h"
#include "platform/scene/game_object.h"

namespace App::Player {

using Kiln::GameObject;
using Kiln::Vec2;
using Kiln::Vec3;

void Trajectory::Start() {
  Hide();
  PrepareDots();
}

void Trajectory::RemapReferences(const Kiln::CloneMap& map) {
  _dotsParent = map.Map(_dotsParent);
  for (auto& dot : _dotsList) dot = &map.Map(&dot->Owner())->GetTransform();
}

void Trajectory::Show() {
  if (_dotsParent) _dotsParent->SetActive(true);
}

void Trajectory::Hide() {
  if (_dotsParent) _dotsParent->SetActive(false);
}

void Trajectory::PrepareDots() {
  _dotsList.clear();
  if (_dotsNumber < 1 || !_dotTemplate || !_dotsParent) return;
  _dotTemplate->GetTransform().SetLocalScale({_dotMaxScale, _dotMaxScale, _dotMaxScale});
  float scale = _dotMaxScale;
  // With 4 dots, a maximum of 1 and a minimum of 0.5 the step is 0.25, and the dots get the scales
  // 1, 0.75, 0.5 and 0.5.
  const float step = _dotMaxScale / static_cast<float>(_dotsNumber);
  _dotsList.reserve(_dotsNumber);
  for (int i = 0; i < _dotsNumber; ++i) {
    GameObject& dot = GameObject::Instantiate(*_dotTemplate, &_dotsParent->GetTransform());
    _dotsList.push_back(&dot.GetTransform());
    dot.GetTransform().SetLocalScale({scale, scale, scale});
    if (scale > _dotMinScale) scale -= step;
  }
}

void Trajectory::UpdateDots(Vec3 ballPos, Vec2 forceApplied) {
  const float g = Kiln::PhysicsSystem::Current().Gravity().Length();
  // The first dot sits one spacing ahead of the ball, not on it.
  _timeStamp = _dotSpacing;
  for (Kiln::Transform* dot : _dotsList) {
    const float t = _timeStamp;
    const float x = ballPos.x + forceApplied.x * t;
    // With gravity 10 and an upward speed of 5, the dot at 0.5 seconds is 2.5 - 1.25 = 1.25 above
    // the ball.
    const float y = ballPos.y + forceApplied.y * t - 0.5f * g * t * t;
    _pos = {x, y};
    dot->SetPosition({x, y, 0.0f});
    _timeStamp += _dotSpacing;
  }
}

}  // namespace App::Player
