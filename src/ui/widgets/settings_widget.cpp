/*
 * Connects the settings button to the modal queue: Construct takes the navigator, Start adds the
 * click listener, and each click enqueues a settings modal on that navigator.
 */
#include "ui/widgets/settings_widget.h"

#include "ui/navigators_id.h"
#include "platform/di/container.h"
#include "platform/scene/clone_map.h"
#include "ui/modals/settings_modal.h"

namespace UI::Widgets {

void SettingsWidget::Construct(Kiln::Container& container) {
  _navigator = container.Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals);
}

// Needs the button set beforehand; the builder does so right after adding the component.
void SettingsWidget::Start() {
  _settingsButton->onClick.AddListener([this] { HandleSettingsButtonClick(); });
}

void SettingsWidget::HandleSettingsButtonClick() { _navigator->Enqueue<Modals::SettingsModal>(); }

void SettingsWidget::RemapReferences(const Kiln::CloneMap& map) { _settingsButton = map.Map(_settingsButton); }

}  // namespace UI::Widgets
