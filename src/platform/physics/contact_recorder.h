#pragma once

#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/contact_event.h"
#include "platform/physics/physics_layers.h"

namespace Kiln {

// Box2D's callbacks for one world. They run while the world is locked, so they only read and
// record: contacts pass the layer matrix, and touches that begin or end become events.
class ContactRecorder final : public b2ContactListener, public b2ContactFilter {
 public:
  explicit ContactRecorder(const PhysicsLayers& layers) : _layers(layers) {}

  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Hands over everything recorded so far (replacing the vectors' contents) and starts afresh.
  void Publish(std::vector<ContactEvent>& contacts, std::vector<TriggerEvent>& triggers);

 private:
  void Record(b2Contact* contact, ContactPhase phase);

  const PhysicsLayers& _layers;
  std::vector<ContactEvent> _contacts;
  std::vector<TriggerEvent> _triggers;
};

}  // namespace Kiln
