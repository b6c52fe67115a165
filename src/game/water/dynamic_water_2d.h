#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/level_clock.h"
#include "game/water/bound.h"
#include "platform/core/vector_math.h"
#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace Kiln {
class Material;
class Mesh;
}  // namespace Kiln

namespace App::Water {

// A body of water drawn as a mesh whose top edge is a row of `quality` points joined by springs.
// At start-up it builds the mesh (a MeshFilter and a MeshRenderer on its object, coloured from
// `surfaceColor` at the top to `depthColor` at the bottom, times `waterMaterial`) and makes the
// rectangle a buoyant trigger (a BoxCollider2D and a BuoyancyEffector2D). A body entering the
// water sets the surface points under it moving with its vertical speed times
// `collisionVelocityFactor`; the surface is then simulated for 3 seconds, once per frame of the
// level's clock when its scene has one (it stands still while the level is paused).
class DynamicWater2D : public Kiln::ComponentOf<DynamicWater2D> {
 public:
  static constexpr float kSplashSeconds = 3.0f;

  // The authored values; a copy takes them whole.
  struct Settings {
    Bound bound;
    int quality = 40;
    std::shared_ptr<Kiln::Material> waterMaterial;
    Kiln::Color surfaceColor = Kiln::Color::FromHex(0x4FC3F7, 0.55f);
    Kiln::Color depthColor = Kiln::Color::FromHex(0x0D3B66, 0.85f);
    float springconstant = 0.02f;
    float damping = 0.1f;
    float spread = 0.1f;
    float collisionVelocityFactor = 0.04f;

    bool operator==(const Settings&) const = default;
  };

  DynamicWater2D() = default;
  explicit DynamicWater2D(Settings settings) : _settings(std::move(settings)) {}
  // Copies the authored settings; the mesh and the simulation are made by the copy's own start-up.
  DynamicWater2D(const DynamicWater2D& other) : Kiln::ComponentOf<DynamicWater2D>(other), _settings(other._settings) {}
  DynamicWater2D& operator=(const DynamicWater2D&) = delete;

  const Settings& GetSettings() const { return _settings; }

  void Construct(Kiln::Container& container) override;
  // Throws std::invalid_argument when `quality` is below 2 or the bound is empty.
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Kiln::Collider2D& other) override;

  void Splash(Kiln::Collider2D& col, float force);
  static bool PointInsideCircle(Kiln::Vec2 point, Kiln::Vec2 center, float radius);

  // Surface row first (0 .. quality-1), then the bottom row.
  const std::vector<Kiln::Vec3>& Vertices() const { return _vertices; }
  const std::vector<float>& Velocities() const { return _velocities; }
  const std::shared_ptr<Kiln::Mesh>& GetMesh() const { return _mesh; }
  // Seconds of surface motion left.
  float Timer() const { return _timer; }

 private:
  void InitializePhysics();
  void GenerateMesh();
  void SetBoxCollider2D();

  Settings _settings;
  std::vector<Kiln::Vec3> _vertices;
  std::shared_ptr<Kiln::Mesh> _mesh;
  std::vector<float> _velocities;
  std::vector<float> _accelerations;
  std::vector<float> _leftDeltas;
  std::vector<float> _rightDeltas;
  float _timer = 0.0f;
  std::shared_ptr<Game::LevelClock> _clock;
};

}  // namespace App::Water
