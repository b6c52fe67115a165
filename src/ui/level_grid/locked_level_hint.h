#pragma once

#include <cstdint>
#include <string>

#include "platform/core/vector_math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace UI::LevelGrid {

// A line under the level grid (its object, shown only meanwhile) that says, for kShowSeconds, which level needs three stars to open
// the locked level just pressed, while the pressed button's lock shakes.
class LockedLevelHint : public Kiln::ComponentOf<LockedLevelHint> {
 public:
  static constexpr float kShowSeconds = 2.0f;
  static constexpr float kShakeSeconds = 0.4f;
  static constexpr float kShakeDistance = 9.0f;
  static constexpr float kShakesPerSecond = 12.0f;

  LockedLevelHint() = default;
  explicit LockedLevelHint(Kiln::Text* text) : _text(text) {}

  // The hint for the locked level with index `levelIndex` (its button shows levelIndex + 1).
  static std::string HintText(int32_t levelIndex);

  // Says why the level with index `levelIndex` is locked and shakes `lock` (may be none).
  void Show(int32_t levelIndex, Kiln::RectTransform* lock);
  bool IsShown() const { return _shownFor > 0.0f; }
  const Kiln::Text& GetText() const { return *_text; }

  void Start() override;
  void Update() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

 private:
  void Shake(float dt);
  void StopShake();

  Kiln::Text* _text = nullptr;
  float _shownFor = 0.0f;
  Kiln::RectTransform* _lock = nullptr;
  Kiln::Vec2 _lockRest;
  float _shakeTime = 0.0f;
};

}  // namespace UI::LevelGrid
