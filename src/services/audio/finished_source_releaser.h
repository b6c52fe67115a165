#pragma once

#include "platform/scene/component.h"

namespace Services::Audio {

// Destroys its object once the object's sound was played and has ended, so the sources handed out
// by the audio service (and played by callers that never release them) do not pile up. A source
// that was never played, or was stopped, stays until somebody releases it.
class FinishedSourceReleaser : public Kiln::ComponentOf<FinishedSourceReleaser> {
 public:
  void Update() override;
};

}  // namespace Services::Audio
