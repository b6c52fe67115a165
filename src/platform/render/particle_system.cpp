/*
 * Keeps live particles in one vector that Emit appends to, Simulate ages and Draw only reads.
 * Update passes the loop's frame time to Simulate and does nothing when no loop is current.
 * Expired particles are refused on entry and erased after each step, so those stored between calls
 * have lifetime left.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/frame_loop.h"
#include "platform/core/random.h"
#include "platform/scene/transform.h"

namespace Kiln {

float FloatRange::Pick() const { return min == max ? min : Random::Range(min, max); }

Color ColorRange::Pick() const { return min == max ? min : Color::Lerp(min, max, Random::Value()); }

void ParticleSystem::Emit(int count) {
  // The count may already exceed a lowered maxParticles; room is then 0, not negative.
  int room = std::max(0, maxParticles - ParticleCount());
  count = std::min(count, room);
  if (count <= 0) return;
  const Transform& transform = GetTransform();
  Vec3 origin = transform.Position();
  Vec2 axis = Rotate(direction.Normalized(), transform.Rotation());
  // An axis that comes out zero falls back to world up, whatever the object's rotation.
  if (axis == Vec2{}) axis = {0.0f, 1.0f};
  float spread = std::clamp(coneAngle, 0.0f, 180.0f);
  _particles.reserve(_particles.size() + count);
  for (int i = 0; i < count; ++i) {
    Particle p;
    Vec2 offset;
    if (emitRadius > 0.0f) {
      // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half
      // the radius, which encloses a quarter of the area.
      offset = Rotate({emitRadius * std::sqrt(Random::Value()), 0.0f}, Random::Range(0.0f, 360.0f));
    }
    p.position = {origin.XY() + offset, origin.z};
    Vec2 heading = Rotate(axis, Random::Range(-spread, spread));
    p.velocity = {heading * startSpeed.Pick(), 0.0f};
    p.startLifetime = p.remainingLifetime = std::max(startLifetime.Pick(), 0.0f);
    p.startSize = startSize.Pick();
    p.color = startColor.Pick();
    if (p.remainingLifetime > 0.0f) _particles.push_back(p);
  }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out = _particles;
  return ParticleCount();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
  _particles.clear();
  for (const Particle& p : particles) {
    if (p.remainingLifetime > 0.0f) _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0.0f || _particles.empty()) return;
  Vec3 gravity{kGravity * (gravityModifier * seconds), 0.0f};
  for (Particle& p : _particles) {
    // Velocity changes before position, so gravity already acts within this step: from rest with
    // modifier 1, 0.1 s gives -0.981 units/s and a move of -0.0981.
    p.velocity += gravity;
    p.position += p.velocity * seconds;
    p.remainingLifetime -= seconds;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

void ParticleSystem::Update() {
  if (FrameLoop* loop = FrameLoop::Current()) Simulate(loop->Time().deltaTime);
}

void ParticleSystem::Draw(const DrawContext& context) {
  float pixelsPerUnit = context.view.PixelsPerUnit();
  for (const Particle& p : _particles) {
    // With 0.5 s left of 2 s, alpha is scaled by 0.25. SetParticles can store a zero
    // startLifetime, hence the guard on the division.
    float life = p.startLifetime > 0.0f ? Clamp01(p.remainingLifetime / p.startLifetime) : 0.0f;
    Color c = fadeOut ? p.color.WithAlpha(p.color.a * life) : p.color;
    float radius = 0.5f * p.startSize * pixelsPerUnit;
    Vec2 center = context.view.WorldToScreen(p.position.XY());
    if (look == ParticleLook::Ball) {
      context.painter.Ball(center, radius, c);
    } else {
      // Every particle has a colour of its own: one white disc per size serves them all.
      context.painter.FillCircleModulated(center, radius, c);
    }
  }
}

}  // namespace Kiln
