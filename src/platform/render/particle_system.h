#pragma once

#include <vector>

#include "platform/core/vector_math.h"
#include "platform/render/color.h"
#include "platform/render/renderer.h"

namespace Kiln {

// One live particle, in world units and seconds. Size is the diameter; rotation is in degrees.
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float remainingLifetime = 0.0f;
  float startLifetime = 0.0f;
  float startSize = 0.0f;
  float rotation = 0.0f;
  Color color = kWhite;
};

// A closed range a value is drawn from uniformly (min == max: a constant).
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  float Pick() const;
};

// A range of colours: each particle gets a uniform blend between the two.
struct ColorRange {
  Color min = kWhite;
  Color max = kWhite;
  Color Pick() const;
};

enum class ParticleLook { Circle, Ball };

// Particles simulated in world space and drawn as discs whose alpha fades with their remaining
// life. Emitted at the object's position into a cone around `direction` (local, turned with the
// object) of half-angle `coneAngle` degrees (180: every direction). Advanced every frame in
// Update by the scaled frame time; gravity is kGravity times `gravityModifier`.
class ParticleSystem : public Renderer {
 public:
  static constexpr Vec2 kGravity{0.0f, -9.81f};

  FloatRange startLifetime{1.0f, 1.0f};
  FloatRange startSpeed{5.0f, 5.0f};
  FloatRange startSize{0.1f, 0.1f};
  ColorRange startColor;
  float gravityModifier = 0.0f;
  int maxParticles = 1000;
  Vec2 direction{0.0f, 1.0f};
  float coneAngle = 25.0f;
  float emitRadius = 0.0f;  // particles start anywhere within this distance of the position
  ParticleLook look = ParticleLook::Circle;
  bool fadeOut = true;

  std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleSystem>(*this); }

  // Adds up to `count` particles (never beyond maxParticles); a count below 1 adds none.
  void Emit(int count);
  void Clear() { _particles.clear(); }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  // Copies the live particles into `out` (resized to their number); returns their number.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles; those with no remaining lifetime are dropped.
  void SetParticles(const std::vector<Particle>& particles);
  // Moves the particles by `seconds` and removes those that have expired.
  void Simulate(float seconds);

  void Update() override;
  void Draw(const DrawContext& context) override;

 private:
  std::vector<Particle> _particles;
};

}  // namespace Kiln
