#include "game/level/explosive_ball.h"

#include "game/player/level_signals.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody_2d.h"

namespace App::Level {

void ExplosiveBall::Construct(::Platform::Container& container) {
  _signalBus = container.Resolve<::Platform::SignalBus>();
}

void ExplosiveBall::OnCollisionEnter2D(const ::Platform::Collision2D& collision) {
  // Two balls may reach it in the same step: it bursts once.
  if (Owner().IsDestroyed() || !collision.gameObject) return;
  if (collision.gameObject->Layer() != ::Platform::LayerMask::NameToLayer(kBallsLayerName)) return;
  ::Platform::Vec2 hitter = collision.rigidbody ? collision.rigidbody->Position()
                                                : collision.gameObject->GetTransform().Position().XY();
  ::Platform::GameObject::Destroy(Owner());
  _signalBus->Fire(BallExplodedSignal{::Platform::Vec3(hitter, 0.0f)});
}

}  // namespace App::Level
