#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game_service_interface.h"
#include "navigation/queue/queue_navigator.h"
#include "platform/ui/button.h"
#include "services/audio/audio_service_interface.h"
#include "services/settings/settings_service.h"
#include "services/vibration/vibration_service.h"
#include "support/test_engine.h"
#include "ui/web_pages_settings.h"
#include "ui/widgets/settings_widget.h"

namespace UiGameTest {

// Records the calls the modals make; `onCall` runs inside each, to look at the scene right then.
class RecordingGameService : public Game::IGameService {
 public:
  int32_t currentLevel = 0;
  std::vector<std::string> calls;
  std::function<void()> onCall;

  int32_t CurrentLevel() const override { return currentLevel; }
  void TryStartLevel(int32_t levelIndex) override { Record("TryStartLevel " + std::to_string(levelIndex)); }
  void TryStartNextLevel() override { Record("TryStartNextLevel"); }
  void FinishLevel() override { Record("FinishLevel"); }
  void RestartLevel() override { Record("RestartLevel"); }
  void ExitLevel() override { Record("ExitLevel"); }

 private:
  void Record(std::string call) {
    calls.push_back(std::move(call));
    if (onCall) onCall();
  }
};

// Takes the volumes the settings service sets and notes the kinds of sound asked for; makes no
// sounds.
class SilentAudioService : public Services::Audio::IAudioService {
 public:
  float musicLevel = -1.0f;
  float sfxLevel = -1.0f;
  std::vector<Services::Audio::AudioSourceType> requested;

  Kiln::AudioSourceComponent* GetSource(Services::Audio::AudioSourceType type) override {
    requested.push_back(type);
    return nullptr;
  }
  void ReleaseSource(Kiln::AudioSourceComponent&) override {}
  void SetMusicLevel(float level) override { musicLevel = level; }
  void SetSFXLevel(float level) override { sfxLevel = level; }
};

// An engine with the application services the interface resolves bound in its project
// container: a recording game service, the real player settings over silent audio, and the web
// pages' address. Change them through the members.
class UiTestBase {
 public:
  UiTestBase();

  Kiln::Engine& Engine() { return *_engine; }
  Kiln::PreferenceStore& Prefs() { return _engine->Prefs(); }
  // Presses and releases the pointer on the middle of the button, through the event system.
  void Click(const Kiln::Button& button);

 protected:
  TestSupport::TestEngine _engine;

 public:
  std::shared_ptr<RecordingGameService> _gameService = std::make_shared<RecordingGameService>();
  std::shared_ptr<Services::Vibration::VibrationService> _vibrationService =
      std::make_shared<Services::Vibration::VibrationService>();
  std::shared_ptr<SilentAudioService> _audioService = std::make_shared<SilentAudioService>();
  // The real player-settings service, on the engine's preference store.
  std::shared_ptr<Services::Settings::SettingsService> _settingsService;
  std::shared_ptr<UI::WebPagesSettings> _webPages =
      std::make_shared<UI::WebPagesSettings>(UI::WebPagesSettings{"https://pages.example/chainburst"});
};

// A scene like the level's interface: a canvas with the settings widget and the modal queue
// navigator holding the game's three modal templates, published under "ModalsNavigator".
class ModalScene : public UiTestBase {
 public:
  // Loads the scene.
  ModalScene();

  Kiln::Container& SceneContainer();
  Corvel::Navigation::Queue::QueueNavigator& Navigator() { return *_navigator; }
  UI::Widgets::SettingsWidget& Widget() { return *_widget; }
  Kiln::Transform& Canvas() { return *_canvas; }

  // Enqueues a modal and lets its entrance finish.
  template <class T>
  T& Show() {
    T* modal = _navigator->Enqueue<T>();
    _engine->Advance(0.5);
    return *modal;
  }

 private:
  Kiln::Transform* _canvas = nullptr;
  UI::Widgets::SettingsWidget* _widget = nullptr;
  std::shared_ptr<Corvel::Navigation::Queue::QueueNavigator> _navigator;
};

}  // namespace UiGameTest
