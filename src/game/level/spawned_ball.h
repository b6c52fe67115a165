#pragma once

#include <vector>

#include "game/level/template_factory.h"
#include "platform/render/color.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"

namespace App::Level {

// One of the small balls an explosion throws out.
class SpawnedBall : public Kiln::ComponentOf<SpawnedBall> {
 public:
  using Factory = TemplateFactory<SpawnedBall>;

  SpawnedBall() = default;
  SpawnedBall(float upForce, float sideForce, Kiln::SpriteRenderer* spriteRenderer,
              std::vector<Kiln::Color> colors)
      : _upForce(upForce), _sideForce(sideForce), _spriteRenderer(spriteRenderer), _colors(std::move(colors)) {}

  // Throws the ball up and sideways at random speeds within the bounds and tints it with a
  // random colour of the palette.
  void OnSpawnBall();

  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  float _upForce = 10.0f;
  float _sideForce = 10.0f;
  Kiln::SpriteRenderer* _spriteRenderer = nullptr;
  std::vector<Kiln::Color> _colors;
};

}  // namespace App::Level
