/*
 * Registers what a level scene resolves: the signals first, then the services that live as long as
 * the level, the player ball and the object factories. The services are bound as single and
 * non-lazy, because they work by listening and ticking and may have nobody to ask for them. Their
 * lambdas fetch dependencies from the container they are given, so nothing is captured from this
 * installer.
 */
#include "game/level/level_installer.h"

#include "game/level/explosive_ball.h"
#include "game/level/level.h"
#include "game/level/level_analytics.h"
#include "game/level/level_pause.h"
#include "game/level/level_sounds.h"
#include "game/level_clock.h"
#include "game/level/spawned_ball.h"
#include "game/player/level_signals.h"
#include "game/player/player_ball.h"
#include "platform/di/signal_bus.h"
#include "ui/navigators_id.h"

namespace App::Level {

void LevelInstaller::InstallBindings(Kiln::Scene& scene, Kiln::Container& container) {
  auto bus = container.Resolve<Kiln::SignalBus>();
  // A handler removed after the level's decision (or never present, in tests) must not turn a
  // later fire into an error.
  bus->DeclareSignal<BallExplodedSignal>(true);
  bus->DeclareSignal<BallOnBottomSignal>(true);
  bus->DeclareSignal<PlayerBallStartMoveSignal>(true);
  bus->DeclareSignal<CameraOnFinishSignal>(true);
  // LevelAnalytics listens to this one and is bound only on a condition below, so the signal may
  // well be fired with no listener from there.
  bus->DeclareSignal<Game::LevelQuitSignal>(true);

  // The clock ticks before the level that runs on it.
  container.Bind<Game::LevelClock>().AsSingle().NonLazy();
  // Bound under its own type as well as the two hooks, because the bindings below resolve Level
  // directly. It has to be a single instance: a second one would count bursts and queue modals of
  // its own.
  container.Bind<Level>()
      .As<Kiln::ITickable>()
      .As<Kiln::ILateDisposable>()
      .FromFactory([](Kiln::Container& c) {
        return std::make_shared<Level>(c.Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals),
                                       c.Resolve<Game::IGameService>(), c.Resolve<Kiln::SignalBus>(),
                                       c.Resolve<Configs::Level::LevelConfig>(), c.Resolve<Services::Audio::IAudioService>(),
                                       c.Resolve<Services::Vibration::IVibrationService>(),
                                       c.Resolve<Game::LevelClock>());
      })
      .AsSingle()
      .NonLazy();
  container.Bind<LevelPause>()
      .FromFactory([](Kiln::Container& c) {
        // Receives the same clock as Level, so a pause set on that clock also holds the countdown
        // in Level::Tick.
        return std::make_shared<LevelPause>(c.Resolve<Corvel::Navigation::Queue::QueueNavigator>(UI::NavigatorsId::Modals),
                                            c.Resolve<Level>(), c.Resolve<Game::LevelClock>());
      })
      .AsSingle()
      .NonLazy();

  container.Bind<LevelSounds>()
      .FromFactory([](Kiln::Container& c) {
        // The total comes from the function Level itself counts with, so both work against the
        // same number.
        return std::make_shared<LevelSounds>(c.Resolve<Services::Audio::IAudioService>(), c.Resolve<Kiln::SignalBus>(),
                                             c.Resolve<Level>(),
                                             Level::CountExplosiveBalls(*c.Resolve<Configs::Level::LevelConfig>()));
      })
      .AsSingle()
      .NonLazy();
  // A level scene without analytics (the level tool's) reports nothing.
  if (container.HasBinding<Services::Analytics::IAnalyticsService>()) {
    container.Bind<LevelAnalytics>()
        .FromFactory([](Kiln::Container& c) {
          // CurrentLevel is a zero-based index and the constructor adds one, so index 0 is
          // reported as level 1. The configuration is passed by reference but read only during
          // construction, so the reference need not stay valid afterwards.
          return std::make_shared<LevelAnalytics>(c.Resolve<Services::Analytics::IAnalyticsService>(),
                                                  c.Resolve<Kiln::SignalBus>(), c.Resolve<Level>(),
                                                  c.Resolve<Game::LevelClock>(), *c.Resolve<Configs::Level::LevelConfig>(),
                                                  c.Resolve<Game::IGameService>()->CurrentLevel());
        })
        .AsSingle()
        .NonLazy();
  }

  // The ball belongs to its scene object; the container only hands it out.
  container.Bind<App::Player::PlayerBall>().FromInstance(
      std::shared_ptr<App::Player::PlayerBall>(_authored.playerBall, [](App::Player::PlayerBall*) {}));

  BindFactories(scene, container);
}

// These factories are built on the spot and bound as instances, unlike the services above.
// LevelGenerator::Construct resolves the explosive-ball and platform factories, so this has to run
// before the scene's components are constructed.
void LevelInstaller::BindFactories(Kiln::Scene& scene, Kiln::Container& container) {
  container.Bind<ExplosiveBall::Factory>().FromInstance(
      std::make_shared<ExplosiveBall::Factory>(_authored.explosiveBallTemplate, scene, container));
  container.Bind<PlatformFactory>().FromInstance(
      std::make_shared<PlatformFactory>(_authored.platformTemplates, scene, container));
  container.Bind<SpawnedBall::Factory>().FromInstance(
      std::make_shared<SpawnedBall::Factory>(_authored.spawnedBallTemplate, scene, container));
}

}  // namespace App::Level
