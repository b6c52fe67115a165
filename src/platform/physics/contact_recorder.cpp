/*
 * Turns Box2D's contact callbacks into two lists of plain events, one for touches between solid
 * colliders and one for pairs with a sensor. The filter callback lets the layer matrix decide
 * whether a pair may touch at all. Events pile up in the recorder until Publish hands them over.
 */
#include "platform/physics/contact_recorder.h"

#include <utility>

#include "platform/physics/box2d_conversions.h"

namespace Kiln {

bool ContactRecorder::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  return _layers.Collides(ColliderOf(fixtureA)->Layer(), ColliderOf(fixtureB)->Layer());
}

void ContactRecorder::BeginContact(b2Contact* contact) { Record(contact, ContactPhase::Begin); }

void ContactRecorder::EndContact(b2Contact* contact) { Record(contact, ContactPhase::End); }

void ContactRecorder::Record(b2Contact* contact, ContactPhase phase) {
  b2Fixture* fixtureA = contact->GetFixtureA();
  b2Fixture* fixtureB = contact->GetFixtureB();
  Collider* a = ColliderOf(fixtureA);
  Collider* b = ColliderOf(fixtureB);
  // Sensor pairs leave before the manifold is read, as Box2D computes no contact points for them.
  if (fixtureA->IsSensor() || fixtureB->IsSensor()) {
    if (fixtureA->IsSensor()) {
      _triggers.push_back({phase, a, b});
    } else {
      _triggers.push_back({phase, b, a});
    }
    return;
  }
  ContactEvent event{phase, a, b};
  if (phase == ContactPhase::Begin) {
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    int count = contact->GetManifold()->pointCount;
    b2Vec2 point = manifold.points[0];
    // A touch along an edge has two points and is reported at their middle: (0, 0) and (2, 0) give
    // (1, 0).
    if (count == 2) point = 0.5f * (manifold.points[0] + manifold.points[1]);
    // Taken at the contact point rather than the centre of mass, so that a body's spin counts.
    b2Vec2 velocityA = fixtureA->GetBody()->GetLinearVelocityFromWorldPoint(point);
    b2Vec2 velocityB = fixtureB->GetBody()->GetLinearVelocityFromWorldPoint(point);
    event.point = FromB2(point);
    event.normal = FromB2(manifold.normal);
    event.relativeVelocity = FromB2(velocityB - velocityA);
  }
  _contacts.push_back(event);
}

void ContactRecorder::Publish(std::vector<ContactEvent>& contacts, std::vector<TriggerEvent>& triggers) {
  // Swapping keeps both sides' capacity, so steady stepping does not allocate.
  contacts.swap(_contacts);
  triggers.swap(_triggers);
  // After the swap these hold the caller's previous events, which must not be published again.
  _contacts.clear();
  _triggers.clear();
}

}  // namespace Kiln
