#pragma once

#include <memory>

#include "navigation/queue/queue_navigator.h"
#include "platform/core/subscription.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_event.h"

namespace UI::Widgets {

// Answers the back key (Escape on a keyboard, the phone's back key): a shown modal closes as its
// close button closes it (the same listeners, in the same order); with no modal shown `onBack`
// runs (the level pauses, the level grid asks before quitting).
class BackKeyHandler : public Kiln::ComponentOf<BackKeyHandler> {
 public:
  BackKeyHandler() = default;
  // The key subscription starts afresh with the copy's own start-up.
  BackKeyHandler(const BackKeyHandler& other) : Kiln::ComponentOf<BackKeyHandler>(other), onBack(other.onBack) {}
  BackKeyHandler& operator=(const BackKeyHandler&) = delete;

  static bool IsBackKey(int keyCode);

  Kiln::UiEvent onBack;
  const std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator>& Navigator() const { return _navigator; }

  // Takes the modal navigator published under NavigatorsId::Modals.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const Kiln::CloneMap& map) override { onBack.RemapReferences(map); }

  void HandleBackKey();

 private:
  std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> _navigator;
  Kiln::Subscription _keySubscription;
};

}  // namespace UI::Widgets
