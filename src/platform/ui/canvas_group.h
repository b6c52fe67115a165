#pragma once

#include "platform/scene/component.h"

namespace Kiln {

// Controls a whole subtree: its alpha multiplies the drawing of every element below (nested
// groups multiply), `interactable` false disables the buttons below, `blocksRaycasts` false lets
// the pointer pass through the elements below.
class CanvasGroup final : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace Kiln
