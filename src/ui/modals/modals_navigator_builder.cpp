/*
 * Sets up the modal navigator in one pass: a full-size object under the canvas, an installer on
 * it, the six modal templates, then the bindings. A modal type missing from the template list is
 * not offered to the navigator.
 */
#include "ui/modals/modals_navigator_builder.h"

#include <memory>

#include "navigation/queue/queue_navigator_installer.h"
#include "ui/modals/modal_templates.h"
#include "ui/navigators_id.h"
#include "ui/ui_kit.h"

namespace UI::Modals {

void BuildModalsNavigator(Kiln::Transform& canvas, Kiln::Container& container) {
  Kiln::GameObject& root = Kit::AddStretchedElement(canvas, NavigatorsId::Modals);
  auto& installer = root.AddComponent<Corvel::Navigation::Queue::QueueNavigatorInstaller>();
  installer.SetNavigatorId(NavigatorsId::Modals);
  Corvel::Navigation::Queue::QueueNavigatorSettings settings;
  settings.ScreenTemplates = {BuildNextLevelModalTemplate(), BuildRestartLevelModalTemplate(),
                              BuildSettingsModalTemplate(), BuildPauseModalTemplate(), BuildQuitGameModalTemplate(),
                              BuildGameCompleteModalTemplate()};
  // The settings own the templates through unique_ptr, so they are moved, not copied.
  installer.SetSettings(std::move(settings));
  // Comes last, once the installer has its id and templates.
  installer.InstallBindings(container);
}

}  // namespace UI::Modals
