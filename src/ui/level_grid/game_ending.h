#pragma once

#include <cstdint>
#include <memory>

#include "navigation/queue/queue_navigator.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/component.h"

namespace UI::LevelGrid {

// Shows the closing modal on the level grid the first time the grid opens after the last level
// has been finished; kShownKey remembers that it was shown.
class GameEnding : public Kiln::ComponentOf<GameEnding> {
 public:
  static constexpr const char* kShownKey = "ending_shown";

  // The stars stored over the first `levelCount` levels (each counted 0 to 3).
  static int32_t TotalStars(const Kiln::PreferenceStore& prefs, int32_t levelCount);

  // Takes the modal navigator and GameConfig's level count.
  void Construct(Kiln::Container& container) override;
  void Start() override;

 private:
  std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> _navigator;
  int32_t _levelCount = 0;
};

}  // namespace UI::LevelGrid
