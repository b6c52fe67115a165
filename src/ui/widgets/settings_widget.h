#pragma once

#include <memory>

#include "navigation/queue/queue_navigator.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"

namespace UI::Widgets {

// A scene element whose button opens the settings modal on the modal navigator.
class SettingsWidget : public Kiln::ComponentOf<SettingsWidget> {
 public:
  void SetSettingsButton(Kiln::Button* button) { _settingsButton = button; }
  Kiln::Button* SettingsButton() const { return _settingsButton; }

  // Takes the modal navigator published under NavigatorsId::Modals.
  void Construct(Kiln::Container& container) override;
  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;

  void HandleSettingsButtonClick();

 private:
  Kiln::Button* _settingsButton = nullptr;
  std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> _navigator;
};

}  // namespace UI::Widgets
