#pragma once

#include <memory>
#include <vector>

#include "platform/core/vector_math.h"
#include "platform/scene/component.h"

namespace Kiln {
class GameObject;
class Transform;
}  // namespace Kiln

namespace App::Player {

// The dotted preview of the player ball's flight: `_dotsNumber` dots from `_dotTemplate` under
// `_dotsParent`, shrinking from `_dotMaxScale` towards `_dotMinScale`, placed along the ballistic
// path of a body of mass 1 and gravity scale 1 at steps of `_dotSpacing` seconds.
class Trajectory : public Kiln::ComponentOf<Trajectory> {
 public:
  // Authored settings, made before the component starts.
  void SetDotsNumber(int dotsNumber) { _dotsNumber = dotsNumber; }
  // Shown and hidden with the preview; the dots become its children.
  void SetDotsParent(Kiln::GameObject* dotsParent) { _dotsParent = dotsParent; }
  void SetDotTemplate(std::shared_ptr<Kiln::GameObject> dotTemplate) { _dotTemplate = std::move(dotTemplate); }
  void SetDotSpacing(float seconds) { _dotSpacing = seconds; }
  void SetDotScales(float minScale, float maxScale) {
    _dotMinScale = minScale;
    _dotMaxScale = maxScale;
  }

  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  void Show();
  void Hide();
  // Places every dot on the path from `ballPos` with start velocity `forceApplied`.
  void UpdateDots(Kiln::Vec3 ballPos, Kiln::Vec2 forceApplied);

  const std::vector<Kiln::Transform*>& Dots() const { return _dotsList; }

 private:
  void PrepareDots();

  int _dotsNumber = 0;
  Kiln::GameObject* _dotsParent = nullptr;
  std::shared_ptr<Kiln::GameObject> _dotTemplate;
  float _dotSpacing = 0.1f;
  float _dotMinScale = 0.5f;
  float _dotMaxScale = 1.0f;
  std::vector<Kiln::Transform*> _dotsList;
  Kiln::Vec2 _pos;
  float _timeStamp = 0.0f;
};

}  // namespace App::Player
