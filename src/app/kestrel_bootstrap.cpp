/*
 * Wires the SDK core to the engine: the constructor configures it with the engine's services and
 * subscribes to quit and pause, while the two bootstrap calls are passed straight on. The SDK is
 * reached through static calls, so this object holds only the two subscriptions, and it must be
 * made before Initialize is called.
 */
#include "app/kestrel_bootstrap.h"

#include "platform/engine/engine.h"
#include "sdk/core/kestrel.h"
#include "sdk/prism/prism.h"
#include "sdk/siphon/siphon.h"

namespace App {

using KestrelSdk::Core::Kestrel;

namespace {

KestrelSdk::Core::DeviceProperties::DeviceFacts ReadDeviceFacts(Kiln::Engine& engine) {
  Kiln::Device& device = engine.Device();
  const Kiln::DisplayMetrics display = device.Display();
  KestrelSdk::Core::DeviceProperties::DeviceFacts facts;
  facts.appVersion = engine.ApplicationVersion();
  facts.screenWidth = display.width;
  facts.screenHeight = display.height;
  facts.dpi = display.dpi;
  facts.maker = device.Maker();
  facts.model = device.Model();
  facts.os = device.Os().name;
  facts.osVersion = device.Os().version;
  facts.localeLanguage = device.Locale().language;
  facts.localeCountry = device.Locale().country;
  facts.deviceId = device.UniqueId();
  return facts;
}

}  // namespace

KestrelBootstrap::KestrelBootstrap(std::shared_ptr<KestrelSdk::Core::SdkSettings> settings) {
  Kiln::Engine& engine = Kiln::Engine::Current();
  KestrelSdk::Core::KestrelEnvironment environment;
  environment.preferences = &engine.Prefs();
  environment.http = &engine.Http();
  // Facts are read afresh at each call; the engine is captured by reference, so it must outlive
  // the SDK's use of this function.
  environment.deviceFacts = [&engine] { return ReadDeviceFacts(engine); };
  environment.settings = *settings;
  Kestrel::Configure(std::move(environment));
  _quit = engine.Application().OnQuit([&engine] {
    Kestrel::FlushPending();
    // The drains are only registered here, not awaited: frames run on for them after this handler
    // returns.
    engine.RegisterDrainTask(KestrelSdk::Siphon::Siphon::Drain());
    engine.RegisterDrainTask(KestrelSdk::Prism::Prism::Drain());
  });
  _pause = engine.Application().OnPauseChanged([](bool paused) {
    if (paused) Kestrel::FlushPending();
  });
}

void KestrelBootstrap::SetAppsFlyerIdGetter(std::function<std::string()> getter) {
  Kestrel::SetAppsFlyerIdGetter(std::move(getter));
}

Kiln::Task<void> KestrelBootstrap::Initialize(std::string token) { return Kestrel::Initialize(std::move(token)); }

void KestrelBootstrap::LateDispose() {
  // Both subscriptions go first, so that no quit or pause can flush an SDK already shut down.
  _quit.Reset();
  _pause.Reset();
  Kestrel::Shutdown();
}

}  // namespace App
