/*
 * Turns a hit by an object on the balls layer into the destruction of this one and a single signal
 * on the bus taken in Construct.
 */
#include "game/level/explosive_ball.h"

#include "game/player/level_signals.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody_2d.h"

namespace App::Level {

void ExplosiveBall::Construct(Kiln::Container& container) {
  _signalBus = container.Resolve<Kiln::SignalBus>();
}

void ExplosiveBall::OnCollisionEnter2D(const Kiln::Collision2D& collision) {
  // Two balls may reach it in the same step: it bursts once.
  if (Owner().IsDestroyed() || !collision.gameObject) return;
  if (collision.gameObject->Layer() != Kiln::LayerMask::NameToLayer(kBallsLayerName)) return;
  // The body's position is preferred; a hitter without a rigidbody falls back to its transform.
  Kiln::Vec2 hitter = collision.rigidbody ? collision.rigidbody->Position()
                                                : collision.gameObject->GetTransform().Position().XY();
  // The next line still reads _signalBus, so this relies on Destroy not freeing the component on
  // the spot.
  Kiln::GameObject::Destroy(Owner());
  _signalBus->Fire(BallExplodedSignal{Kiln::Vec3(hitter, 0.0f)});
}

}  // namespace App::Level
