/*
 * Fills the project container in one pass: ready instances and configuration first, then the
 * installers' services, then the scenes, and the eager services last. It does not open a level
 * itself; the caller does that afterwards.
 */
#include "app/level_composition.h"

#include <memory>

#include "app/configs_installer.h"
#include "app/scene_builders.h"
#include "app/scenes/scene_loader.h"
#include "app/scenes/scenes_service_installer.h"
#include "game/game_service_installer.h"
#include "platform/di/signal_bus_installer.h"
#include "services/audio/audio_service_installer.h"
#include "services/settings/settings_service_installer.h"
#include "services/vibration/vibration_service_installer.h"
#include "ui/web_pages_settings.h"

namespace App {

void ComposeForLevels(Kiln::Engine& engine, const std::filesystem::path& assets) {
  Kiln::Container& project = engine.ProjectContainer();
  project.BindInstance(std::make_shared<SceneLoader>(engine.Scenes()));
  // A fixed base address stands where the full game binds the one from its settings.
  project.BindInstance(std::make_shared<UI::WebPagesSettings>(UI::WebPagesSettings{"https://example.org"}));
  ConfigsInstaller::Load(assets, engine.Audio()).Install(project);
  Kiln::SignalBusInstaller::Install(project);
  Services::Vibration::VibrationServiceInstaller::Install(project);
  Services::Audio::AudioServiceInstaller::Install(project);
  Services::Settings::SettingsServiceInstaller::Install(project);
  Game::GameServiceInstaller::Install(project);
  ScenesServiceInstaller::Install(project);
  RegisterScenes(engine.Scenes());
  // Kept last because it constructs services, which may need anything bound above.
  project.ResolveEager();
}

}  // namespace App
