/*
 * Builds the surroundings that interface tests run in: a base that binds recording and silent
 * services into the engine's project container, and a scene with a canvas, the settings widget and
 * the modal navigator. The bindings are in place before the scene loads, because the base class is
 * constructed first. Clicks go through the event system by screen position, so they reach whatever
 * takes the pointer there.
 */
#include "modal_scene.h"

#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "ui/modals/modals_navigator_builder.h"
#include "ui/navigators_id.h"
#include "ui/widgets/settings_widget_builder.h"

namespace UiGameTest {

using Kiln::GameObject;

UiTestBase::UiTestBase() {
  // The member initializers have run by now, so the engine and the services passed here exist.
  _settingsService = std::make_shared<Services::Settings::SettingsService>(_vibrationService, _audioService,
                                                                          _engine->Prefs());
  _settingsService->Bootstrap();
  Kiln::Container& project = _engine->ProjectContainer();
  project.Bind<Game::IGameService>().FromInstance(_gameService);
  project.Bind<UI::WebPagesSettings>().FromInstance(_webPages);
  project.Bind<Services::Settings::ISettingsService>().FromInstance(_settingsService);
  project.Bind<Services::Audio::IAudioService>().FromInstance(_audioService);
}

ModalScene::ModalScene() {
  _engine->Scenes().RegisterScene("Modals", 0, [this](Kiln::Scene& scene, Kiln::Container& container) {
    GameObject& canvas = GameObject::Create("Canvas", scene);
    canvas.AddComponent<Kiln::Canvas>();
    canvas.AddComponent<Kiln::RectTransform>().Stretch();
    _canvas = &canvas.GetTransform();
    _widget = UI::Widgets::BuildSettingsWidget(canvas.GetTransform()).GetComponent<UI::Widgets::SettingsWidget>();

    UI::Modals::BuildModalsNavigator(canvas.GetTransform(), container);
  });
  _engine->Scenes().LoadSceneAsync("Modals", Kiln::LoadSceneMode::Single);
  // The load is asynchronous: a frame has to pass before the scene's container can be asked for
  // the navigator.
  _engine->RunFrame();
  _navigator = SceneContainer().Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals);
}

Kiln::Container& ModalScene::SceneContainer() {
  return *_engine->Scenes().GetSceneByName("Modals")->GetContainer();
}

void UiTestBase::Click(const Kiln::Button& button) {
  Kiln::Vec2 centre = button.Owner().GetComponent<Kiln::RectTransform>()->ScreenRect().Center();
  _engine->Events().Pointer(Kiln::PointerPhase::Down, centre);
  _engine->Events().Pointer(Kiln::PointerPhase::Up, centre);
}

}  // namespace UiGameTest
