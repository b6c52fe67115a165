#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/physics/box2d_conversions.h"
#include "platform/physics/contact_recorder.h"

namespace Kiln {

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : _recorder(std::make_unique<ContactRecorder>(_layers)), _world(std::make_unique<b2World>(ToB2(gravity))) {
  _world->SetContactListener(_recorder.get());
  _world->SetContactFilter(_recorder.get());
}

PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::Gravity() const { return FromB2(_world->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) { _world->SetGravity(ToB2(gravity)); }
void PhysicsWorld::SetSleepingAllowed(bool allowed) { _world->SetAllowSleeping(allowed); }

void PhysicsWorld::SetContinuousCollision(bool enabled) { _world->SetContinuousPhysics(enabled); }

bool PhysicsWorld::HasAwakeBodies() const {
  for (const b2Body* body = _world->GetBodyList(); body != nullptr; body = body->GetNext()) {
    if (body->GetType() != b2_staticBody && body->IsEnabled() && body->IsAwake()) return true;
  }
  return false;
}

PhysicsBody& PhysicsWorld::CreateBody(const BodyDef& def) {
  b2BodyDef bodyDef;
  switch (def.type) {
    case BodyType::Static: bodyDef.type = b2_staticBody; break;
    case BodyType::Kinematic: bodyDef.type = b2_kinematicBody; break;
    case BodyType::Dynamic: bodyDef.type = b2_dynamicBody; break;
  }
  bodyDef.position = ToB2(def.position);
  bodyDef.angle = def.angle * kDegToRad;
  _bodies.push_back(std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, _world->CreateBody(&bodyDef), def.userData)));
  return *_bodies.back();
}

void PhysicsWorld::DestroyBody(PhysicsBody& body) {
  auto it = std::find_if(_bodies.begin(), _bodies.end(),
                         [&](const std::unique_ptr<PhysicsBody>& b) { return b.get() == &body; });
  if (it == _bodies.end()) return;
  for (auto& collider : body._colliders) {
    if (collider->_buoyancy) UnregisterBuoyancy(*collider);
    collider->_userData = nullptr;
  }
  body._destroyed = true;
  body._userData = nullptr;
  // Disabling ends the contacts now (recorded for the next step) but keeps the Box2D body
  // readable; it is destroyed when the object is freed.
  body._body->SetEnabled(false);
  _dyingBodies.push_back(std::move(*it));
  _bodies.erase(it);
}

void PhysicsWorld::Bury(std::unique_ptr<Collider> collider) { _dyingColliders.push_back(std::move(collider)); }

void PhysicsWorld::FreeDestroyed() {
  // Colliders first: a removed collider may belong to a body freed in the same pass.
  _deadColliders.clear();
  for (auto& body : _deadBodies) _world->DestroyBody(body->_body);
  _deadBodies.clear();
  _deadColliders.swap(_dyingColliders);
  _deadBodies.swap(_dyingBodies);
}

void PhysicsWorld::RefilterAll() {
  for (auto& body : _bodies) {
    for (auto& collider : body->_colliders) collider->_fixture->Refilter();
  }
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) {
    throw std::invalid_argument("physics step must be a positive time, got " + std::to_string(dt));
  }
  FreeDestroyed();
  if (_layers.Revision() != _appliedLayersRevision) {
    RefilterAll();
    _appliedLayersRevision = _layers.Revision();
  }
  for (Collider* area : _buoyantAreas) ApplyBuoyancy(*area);
  _world->Step(dt, kVelocityIterations, kPositionIterations);
  _recorder->Publish(_contacts, _triggers);
  _time += dt;
}

void PhysicsWorld::ApplyBuoyancy(Collider& area) {
  const BuoyancyArea& settings = *area._buoyancy;
  b2Fixture* areaFixture = area._fixture;
  float gravity = _world->GetGravity().Length();
  for (b2ContactEdge* edge = areaFixture->GetBody()->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (!contact->IsTouching()) continue;
    b2Fixture* other = nullptr;
    if (contact->GetFixtureA() == areaFixture) other = contact->GetFixtureB();
    if (contact->GetFixtureB() == areaFixture) other = contact->GetFixtureA();
    if (!other || other->IsSensor() || other->GetType() != b2Shape::e_circle) continue;
    b2Body* body = other->GetBody();
    if (body->GetType() != b2_dynamicBody) continue;

    const auto* circle = static_cast<const b2CircleShape*>(other->GetShape());
    Vec2 center = FromB2(b2Mul(body->GetTransform(), circle->m_p));
    SubmergedPart wet = SubmergedCircle(center, circle->m_radius, settings.surfaceLevel);
    if (wet.area <= 0.0f) continue;
    float fraction = wet.area / (kPi * circle->m_radius * circle->m_radius);

    body->ApplyForce(b2Vec2(0.0f, settings.density * wet.area * gravity), ToB2(wet.centroid), true);
    // Drags scale with this collider's share of the body's mass, so they act as rates.
    b2MassData mass;
    other->GetMassData(&mass);
    float share = body->GetMass() > 0.0f ? mass.mass / body->GetMass() : 0.0f;
    body->ApplyForceToCenter(-settings.linearDrag * fraction * mass.mass * body->GetLinearVelocity(), true);
    body->ApplyTorque(-settings.angularDrag * fraction * share * body->GetInertia() * body->GetAngularVelocity(),
                      true);
  }
}

void PhysicsWorld::RegisterBuoyancy(Collider& area) { _buoyantAreas.push_back(&area); }

void PhysicsWorld::UnregisterBuoyancy(Collider& area) {
  _buoyantAreas.erase(std::remove(_buoyantAreas.begin(), _buoyantAreas.end(), &area), _buoyantAreas.end());
}

}  // namespace Kiln

// Box2D times each island it solves and each phase of a step for its profile (b2World::GetProfile),
// which nothing here reads; with a thousand balls, each an island of its own, reading the clock
// was about a tenth of a step. These definitions take the place of the library's timer (the
// library calls it through its exported symbols, which the program's own definitions pre-empt):
// the profile's times read zero.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
