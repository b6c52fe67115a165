#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "configs/game_config.h"
#include "game/game_service_interface.h"
#include "game/level/level.h"
#include "game/level/level_scene.h"
#include "configs/level/level_config.h"
#include "game/player/level_signals.h"
#include "navigation/queue/queue_navigator.h"
#include "platform/audio/audio_source_component.h"
#include "services/analytics/analytics_service_interface.h"
#include "services/audio/audio_service_interface.h"
#include "services/settings/settings_service_interface.h"
#include "services/vibration/vibration_service_interface.h"
#include "support/test_engine.h"
#include "ui/modals/next_level_modal.h"
#include "ui/modals/restart_level_modal.h"
#include "ui/navigators_id.h"

namespace LevelTests {

// Records the calls of the level runtime; starting scenes is not part of these tests.
class RecordingGameService : public Game::IGameService {
 public:
  int32_t CurrentLevel() const override { return currentLevel; }
  void TryStartLevel(int32_t) override {}
  void TryStartNextLevel() override {}
  // Tests read this count to tell the outcomes apart: 1 after a won level, 0 after a lost one.
  void FinishLevel() override { ++finishCount; }
  void RestartLevel() override {}
  void ExitLevel() override {}
  int finishCount = 0;
  int32_t currentLevel = 0;
};

// Hands out silent sources on objects of the active scene and records the kinds asked for.
class RecordingAudioService : public Services::Audio::IAudioService {
 public:
  // Both lists grow by one per call, so requested[i] is the kind of sources[i]. The object is
  // created in the active scene: a scene must be loaded, and the stored pointers are of use only
  // while it lives.
  Kiln::AudioSourceComponent* GetSource(Services::Audio::AudioSourceType type) override {
    requested.push_back(type);
    Kiln::GameObject& object = Kiln::GameObject::Create("Sound", *Kiln::SceneManager::Current().ActiveScene());
    Kiln::AudioSource source(Kiln::Engine::Current().Audio());
    // With play-on-awake off, a source has to be started by whoever asked for it, which is what
    // tests check through HasBeenPlayed.
    source.SetPlayOnAwake(false);
    sources.push_back(&object.AddComponent<Kiln::AudioSourceComponent>(source));
    return sources.back();
  }
  void ReleaseSource(Kiln::AudioSourceComponent&) override {}
  void SetMusicLevel(float) override {}
  void SetSFXLevel(float) override {}
  std::vector<Services::Audio::AudioSourceType> requested;
  std::vector<Kiln::AudioSourceComponent*> sources;
};

// Records the events tracked, as "<category>_<action>" followed by their parameters.
class RecordingAnalyticsService : public Services::Analytics::IAnalyticsService {
 public:
  Kiln::Task<void> Bootstrap() override { co_return; }
  void TrackEvent(std::string category, std::string action, Corvel::Analytics::ValueMapRef parameters,
                  Corvel::Analytics::ConstValueMapRef options) override {
    // Category "level" and action "start" without parameters or options become "level_start null".
    // Options leave only the mark " with options", not their content.
    events.push_back(category + "_" + action + " " + (parameters ? Corvel::Analytics::Value(*parameters).dump() : "null") +
                     (options ? " with options" : ""));
  }
  std::vector<std::string> events;
};

// Vibrates nothing; vibration is switched off unless a test switches it on.
class SilentVibrationService : public Services::Vibration::IVibrationService {
 public:
  bool IsAvailable() const override { return available; }
  void Vibrate(Kiln::Haptics::HapticType) override {}
  void SetVibrationAvailability(bool isAvailable) override { available = isAvailable; }
  bool available = false;
};

// A level built from the game's level scene in an engine on the stepped clock, with recording
// stand-ins of the application services.
class LevelSceneFixture : public ::testing::Test {
 protected:
  // No scene is loaded here, so a test can still change gameConfig or a service between SetUp and
  // LoadLevel.
  void SetUp() override {
    // Bursts fired by hand throw out nothing unless a test asks for showers.
    gameConfig->spawnBallsCount = 0;
    Kiln::Container& project = engine->ProjectContainer();
    project.BindInstance(gameConfig);
    project.Bind<Game::IGameService>().FromInstance(gameService);
    project.Bind<Services::Audio::IAudioService>().FromInstance(audioService);
    project.Bind<Services::Vibration::IVibrationService>().FromInstance(vibrationService);
    project.Bind<Services::Analytics::IAnalyticsService>().FromInstance(analytics);
    engine->Scenes().RegisterScene("Level", 2, App::Level::BuildLevelScene);
  }

  // A level with one platform per entry of `ballsPerPlatform`, stacked downwards from y = -2.
  static std::shared_ptr<Configs::Level::LevelConfig> MakeLevel(const std::vector<int>& ballsPerPlatform) {
    // For {1, 3} the platforms stand at y -2 and -4.5, the first with a ball at offset -1.2, the
    // second with balls at -1.2, -0.4 and 0.4. An entry of 0 gives a platform without explosive
    // balls.
    auto level = std::make_shared<Configs::Level::LevelConfig>();
    level->playerBallPosition = {0.0f, 5.0f, 0.0f};
    float y = -2.0f;
    for (int balls : ballsPerPlatform) {
      Configs::Level::Platform platform;
      platform.position = {0.0f, y};
      for (int i = 0; i < balls; ++i) platform.balls.push_back({-1.2f + 0.8f * static_cast<float>(i)});
      level->platforms.push_back(platform);
      y -= 2.5f;
    }
    return level;
  }

  void LoadLevel(std::shared_ptr<Configs::Level::LevelConfig> level) {
    // The callback captures the shared pointer by value, so the level stays alive until the
    // scene's container is filled. The frame run afterwards lets the load take effect before a
    // test resolves anything from the scene.
    engine->Scenes().LoadSceneAsync("Level", Kiln::LoadSceneMode::Single,
                                    [level](Kiln::Container& container) { container.BindInstance(level); });
    engine->RunFrame();
  }

  Kiln::Container& SceneContainer() { return *engine->Scenes().ActiveScene()->GetContainer(); }
  App::Level::Level& GetLevel() { return *SceneContainer().Resolve<App::Level::Level>(); }
  Kiln::SignalBus& Bus() { return *SceneContainer().Resolve<Kiln::SignalBus>(); }
  Corvel::Navigation::Queue::QueueNavigator& Modals() {
    return *SceneContainer().Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals);
  }

  template <class T>
  int CountModals() {
    // Counts every T below the navigator's object, so a second modal queued behind the current one
    // is seen too; Current() alone would not reveal it.
    std::vector<T*> found;
    Kiln::GameObject::Find(UI::NavigatorsId::Modals)->GetComponentsInChildren(found, true);
    return static_cast<int>(found.size());
  }

  // Objects of the scene that carry a T.
  template <class T>
  std::vector<T*> FindAll() {
    std::vector<T*> found;
    // The search relies on each call appending to the list; it gathers the matches of all root
    // objects.
    for (auto& root : engine->Scenes().ActiveScene()->Roots()) root->GetComponentsInChildren(found, true);
    return found;
  }

  // Only the signal is sent, no ball object is touched. The level counts bursts by signal, so
  // MakeLevel({1, 1}) is cleared by calling this twice.
  void FireExplosion(Kiln::Vec3 position = {}) { Bus().Fire(App::Level::BallExplodedSignal{position}); }

  // Declared first and therefore destroyed last, after the fixture has dropped its own pointers to
  // the services.
  TestSupport::TestEngine engine;
  std::shared_ptr<Configs::GameConfig> gameConfig = std::make_shared<Configs::GameConfig>();
  std::shared_ptr<RecordingGameService> gameService = std::make_shared<RecordingGameService>();
  std::shared_ptr<RecordingAudioService> audioService = std::make_shared<RecordingAudioService>();
  std::shared_ptr<SilentVibrationService> vibrationService = std::make_shared<SilentVibrationService>();
  std::shared_ptr<RecordingAnalyticsService> analytics = std::make_shared<RecordingAnalyticsService>();
};

}  // namespace LevelTests
