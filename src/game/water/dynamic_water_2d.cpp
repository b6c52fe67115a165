/*
 * Simulates a water surface as a row of points on springs and draws it as a strip of triangles.
 * Start checks the settings, then sizes the per-point arrays, builds the mesh and adds the trigger
 * box. A body entering the trigger sets the velocity of nearby points and starts a timer; Update
 * moves the points while that timer runs and copies them into the mesh. The first half of the
 * vertex list is the moving surface, the second half the fixed bottom edge.
 */
#include "game/water/dynamic_water_2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/di/container.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/buoyancy_effector_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace App::Water {

using Kiln::Vec2;
using Kiln::Vec3;

namespace {
constexpr float kBuoyancyDensity = 20.0f;
constexpr float kBuoyancySurfaceLevel = -1.0f;
}  // namespace

void DynamicWater2D::Start() {
  // With a single point the step in GenerateMesh would divide by zero.
  if (_settings.quality < 2) {
    throw std::invalid_argument("DynamicWater2D on \"" + Owner().Name() + "\": quality " + std::to_string(_settings.quality) +
                                " is below 2 surface points");
  }
  // The negated comparisons also reject a bound that holds NaN.
  if (!(_settings.bound.right > _settings.bound.left) || !(_settings.bound.top > _settings.bound.bottom)) {
    throw std::invalid_argument("DynamicWater2D on \"" + Owner().Name() + "\": the bound is empty");
  }
  InitializePhysics();
  GenerateMesh();
  SetBoxCollider2D();
}

void DynamicWater2D::InitializePhysics() {
  _velocities.assign(_settings.quality, 0.0f);
  _accelerations.assign(_settings.quality, 0.0f);
  _leftDeltas.assign(_settings.quality, 0.0f);
  _rightDeltas.assign(_settings.quality, 0.0f);
  // A timer of 0 keeps Update idle until the first splash.
  _timer = 0.0f;
}

void DynamicWater2D::GenerateMesh() {
  // The points include both edges: a width of 8 with 5 points makes 4 gaps of 2.
  const float step = (_settings.bound.right - _settings.bound.left) / static_cast<float>(_settings.quality - 1);
  _vertices.assign(2 * _settings.quality, Vec3{});
  for (int i = 0; i < _settings.quality; ++i) {
    const float x = _settings.bound.left + step * static_cast<float>(i);
    _vertices[i] = {x, _settings.bound.top, 0.0f};
    _vertices[_settings.quality + i] = {x, _settings.bound.bottom, 0.0f};
  }

  _mesh = std::make_shared<Kiln::Mesh>();
  _mesh->vertices = _vertices;
  // The assign colours the surface half; the resize keeps it and fills the bottom half with the
  // depth colour.
  _mesh->colors.assign(_settings.quality, _settings.surfaceColor);
  _mesh->colors.resize(2 * _settings.quality, _settings.depthColor);
  // Each gap between neighbouring points takes two triangles of three indices. With quality 3 the
  // first gap gets (3, 0, 4) and (0, 1, 4), where 3 and 4 are bottom vertices.
  _mesh->triangles.reserve(6 * _settings.quality - 6);
  for (int i = 0; i < _settings.quality - 1; ++i) {
    _mesh->triangles.insert(_mesh->triangles.end(), {_settings.quality + i, i, _settings.quality + 1 + i});
    _mesh->triangles.insert(_mesh->triangles.end(), {i, i + 1, _settings.quality + 1 + i});
  }
  _mesh->RecalculateBounds();

  auto& renderer = Owner().AddComponent<Kiln::MeshRenderer>();
  if (_settings.waterMaterial) renderer.sharedMaterial = _settings.waterMaterial;
  Owner().AddComponent<Kiln::MeshFilter>().mesh = _mesh;
}

// The box covers the water rectangle, as a buoyant trigger.
void DynamicWater2D::SetBoxCollider2D() {
  auto& box = Owner().AddComponent<Kiln::BoxCollider2D>();
  box.SetTrigger(true);
  box.SetSize({_settings.bound.right - _settings.bound.left, _settings.bound.top - _settings.bound.bottom});
  box.SetOffset({(_settings.bound.left + _settings.bound.right) * 0.5f, (_settings.bound.top + _settings.bound.bottom) * 0.5f});
  auto& effector = Owner().AddComponent<Kiln::BuoyancyEffector2D>();
  effector.SetDensity(kBuoyancyDensity);
  effector.SetSurfaceLevel(kBuoyancySurfaceLevel);
}

void DynamicWater2D::Construct(Kiln::Container& container) { _clock = container.TryResolve<Game::LevelClock>(); }

void DynamicWater2D::Update() {
  // When the time is up the points stay where they are; the mesh check covers an update before
  // Start.
  if (_timer <= 0.0f || !_mesh || (_clock && _clock->IsPaused())) return;
  _timer -= Game::LevelClock::DeltaTimeOf(_clock.get());

  for (int i = 0; i < _settings.quality; ++i) {
    // The spring pulls a point back to the bound's top and the damping works against its velocity.
    // The point moves before the acceleration is added, so a splash shows its full velocity in the
    // first step. These steps are per update; frame time only runs the timer down.
    _accelerations[i] = -(_velocities[i] * _settings.damping + _settings.springconstant * (_vertices[i].y - _settings.bound.top));
    _vertices[i].y += _velocities[i];
    _velocities[i] += _accelerations[i];
  }
  // A separate pass, so that the height differences are taken after every point has moved. A point
  // 0.5 higher than its neighbour adds 0.05 to the neighbour's velocity at a spread of 0.1.
  for (int j = 0; j < _settings.quality; ++j) {
    if (j > 0) {
      _leftDeltas[j] = _settings.spread * (_vertices[j].y - _vertices[j - 1].y);
      _velocities[j - 1] += _leftDeltas[j];
    }
    if (j < _settings.quality - 1) {
      _rightDeltas[j] = _settings.spread * (_vertices[j].y - _vertices[j + 1].y);
      _velocities[j + 1] += _rightDeltas[j];
    }
  }

  std::copy(_vertices.begin(), _vertices.begin() + _settings.quality, _mesh->vertices.begin());
  _mesh->RecalculateBounds();
}

void DynamicWater2D::OnTriggerEnter2D(Kiln::Collider2D& other) {
  // Only bodies move into the water; a collider without one is part of the scenery.
  const Kiln::Rigidbody2D* body = other.AttachedRigidbody();
  // The velocities are empty until Start has sized them, and Splash would index past their end.
  if (!body || _velocities.empty()) return;
  // A falling body has a negative y velocity, so a positive factor pushes the surface down.
  Splash(other, body->Velocity().y * _settings.collisionVelocityFactor);
}

void DynamicWater2D::Splash(Kiln::Collider2D& col, float force) {
  // Each splash restarts the full time, even while an earlier one is still running.
  _timer = kSplashSeconds;
  // The entering shape's box is in world units; the surface points are in the water's own.
  const Kiln::Bounds box = col.Bounds();
  const Kiln::Transform& transform = GetTransform();
  const Vec2 center = transform.InverseTransformPoint(box.Center());
  const float scaleX = transform.LossyScale().x;
  // Dividing by the scale turns the world width into a local one: 2 units at scale 4 become 0.5.
  // At scale 0 the width is 0 and, as the distance test is strict, no point is hit.
  const float width = scaleX != 0.0f ? box.Size().x / std::abs(scaleX) : 0.0f;
  for (int i = 0; i < _settings.quality; ++i) {
    // The circle lies at the rest height, and its radius is the shape's full width, so the splash
    // reaches beyond the shape's sides. The force replaces a point's velocity instead of adding to
    // it.
    if (PointInsideCircle(_vertices[i].XY(), {center.x, _settings.bound.top}, width)) _velocities[i] = force;
  }
}

bool DynamicWater2D::PointInsideCircle(Vec2 point, Vec2 center, float radius) {
  return Vec2::Distance(point, center) < radius;
}

}  // namespace App::Water
