/*
 * Gives a ball a random velocity and then a random tint; the velocity comes first, so a ball with
 * an empty palette is still thrown.
 */
#include "game/level/spawned_ball.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace App::Level {

void SpawnedBall::OnSpawnBall() {
  // The upward speed is at least half the force: with 10 it lies between 5 and 10, while the
  // sideways speed spans -10 to 10.
  float vertical = Kiln::Random::Range(0.5f * _upForce, _upForce);
  float horizontal = Kiln::Random::Range(-_sideForce, _sideForce);
  if (auto* body = Owner().GetComponent<Kiln::Rigidbody2D>()) body->SetVelocity({horizontal, vertical});

  // An empty palette is an authoring error; the ball then keeps its template's tint.
  if (_colors.empty()) {
    Kiln::Log::Error("SpawnedBall \"" + Owner().Name() + "\" has no colours to pick from");
    return;
  }
  // The early return above keeps the upper bound from becoming -1.
  int index = Kiln::Random::RangeInt(0, static_cast<int>(_colors.size()) - 1);
  if (_spriteRenderer) _spriteRenderer->color = _colors[index];
}

void SpawnedBall::RemapReferences(const Kiln::CloneMap& map) { _spriteRenderer = map.Map(_spriteRenderer); }

}  // namespace App::Level
