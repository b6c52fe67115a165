#include "game/water/dynamic_water_2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/frame_loop.h"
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

DynamicWater2D::DynamicWater2D(const DynamicWater2D& other)
    : Kiln::ComponentOf<DynamicWater2D>(other),
      bound(other.bound),
      quality(other.quality),
      waterMaterial(other.waterMaterial),
      surfaceColor(other.surfaceColor),
      depthColor(other.depthColor),
      springconstant(other.springconstant),
      damping(other.damping),
      spread(other.spread),
      collisionVelocityFactor(other.collisionVelocityFactor) {}

void DynamicWater2D::Start() {
  if (quality < 2) {
    throw std::invalid_argument("DynamicWater2D on \"" + Owner().Name() + "\": quality " + std::to_string(quality) +
                                " is below 2 surface points");
  }
  if (!(bound.right > bound.left) || !(bound.top > bound.bottom)) {
    throw std::invalid_argument("DynamicWater2D on \"" + Owner().Name() + "\": the bound is empty");
  }
  InitializePhysics();
  GenerateMesh();
  SetBoxCollider2D();
}

void DynamicWater2D::InitializePhysics() {
  _velocities.assign(quality, 0.0f);
  _accelerations.assign(quality, 0.0f);
  _leftDeltas.assign(quality, 0.0f);
  _rightDeltas.assign(quality, 0.0f);
  _timer = 0.0f;
}

void DynamicWater2D::GenerateMesh() {
  const float step = (bound.right - bound.left) / static_cast<float>(quality - 1);
  _vertices.assign(2 * quality, Vec3{});
  for (int i = 0; i < quality; ++i) {
    const float x = bound.left + step * static_cast<float>(i);
    _vertices[i] = {x, bound.top, 0.0f};
    _vertices[quality + i] = {x, bound.bottom, 0.0f};
  }

  _mesh = std::make_shared<Kiln::Mesh>();
  _mesh->vertices = _vertices;
  _mesh->colors.assign(quality, surfaceColor);
  _mesh->colors.resize(2 * quality, depthColor);
  _mesh->triangles.reserve(6 * quality - 6);
  for (int i = 0; i < quality - 1; ++i) {
    _mesh->triangles.insert(_mesh->triangles.end(), {quality + i, i, quality + 1 + i});
    _mesh->triangles.insert(_mesh->triangles.end(), {i, i + 1, quality + 1 + i});
  }
  _mesh->RecalculateBounds();

  auto& renderer = Owner().AddComponent<Kiln::MeshRenderer>();
  if (waterMaterial) renderer.sharedMaterial = waterMaterial;
  Owner().AddComponent<Kiln::MeshFilter>().mesh = _mesh;
}

// The box covers the water rectangle, as a buoyant trigger.
void DynamicWater2D::SetBoxCollider2D() {
  auto& box = Owner().AddComponent<Kiln::BoxCollider2D>();
  box.SetTrigger(true);
  box.SetSize({bound.right - bound.left, bound.top - bound.bottom});
  box.SetOffset({(bound.left + bound.right) * 0.5f, (bound.top + bound.bottom) * 0.5f});
  auto& effector = Owner().AddComponent<Kiln::BuoyancyEffector2D>();
  effector.SetDensity(kBuoyancyDensity);
  effector.SetSurfaceLevel(kBuoyancySurfaceLevel);
}

void DynamicWater2D::Update() {
  if (_timer <= 0.0f || !_mesh) return;
  _timer -= Kiln::FrameLoop::Current()->Time().deltaTime;

  for (int i = 0; i < quality; ++i) {
    _accelerations[i] = -(_velocities[i] * damping + springconstant * (_vertices[i].y - bound.top));
    _vertices[i].y += _velocities[i];
    _velocities[i] += _accelerations[i];
  }
  for (int j = 0; j < quality; ++j) {
    if (j > 0) {
      _leftDeltas[j] = spread * (_vertices[j].y - _vertices[j - 1].y);
      _velocities[j - 1] += _leftDeltas[j];
    }
    if (j < quality - 1) {
      _rightDeltas[j] = spread * (_vertices[j].y - _vertices[j + 1].y);
      _velocities[j + 1] += _rightDeltas[j];
    }
  }

  std::copy(_vertices.begin(), _vertices.begin() + quality, _mesh->vertices.begin());
  _mesh->RecalculateBounds();
}

void DynamicWater2D::OnTriggerEnter2D(Kiln::Collider2D& other) {
  // Only bodies move into the water; a collider without one is part of the scenery.
  const Kiln::Rigidbody2D* body = other.AttachedRigidbody();
  if (!body || _velocities.empty()) return;
  Splash(other, body->Velocity().y * collisionVelocityFactor);
}

void DynamicWater2D::Splash(Kiln::Collider2D& col, float force) {
  _timer = kSplashSeconds;
  // The entering shape's box is in world units; the surface points are in the water's own.
  const Kiln::Bounds box = col.Bounds();
  const Kiln::Transform& transform = GetTransform();
  const Vec2 center = transform.InverseTransformPoint(box.Center());
  const float scaleX = transform.LossyScale().x;
  const float width = scaleX != 0.0f ? box.Size().x / std::abs(scaleX) : 0.0f;
  for (int i = 0; i < quality; ++i) {
    if (PointInsideCircle(_vertices[i].XY(), {center.x, bound.top}, width)) _velocities[i] = force;
  }
}

bool DynamicWater2D::PointInsideCircle(Vec2 point, Vec2 center, float radius) {
  return Vec2::Distance(point, center) < radius;
}

}  // namespace App::Water
