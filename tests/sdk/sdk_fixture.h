#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/async/task.h"
#include "platform/vendor/advertising_id/advertising_id_client.h"
#include "sdk/core/kestrel.h"
#include "support/local_http_server.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace SdkTest {

inline KestrelSdk::Core::DeviceProperties::DeviceFacts TestFacts() {
  KestrelSdk::Core::DeviceProperties::DeviceFacts facts;
  facts.appVersion = "2.3.4";
  facts.screenWidth = 720;
  facts.screenHeight = 1280;
  facts.dpi = 320.0f;
  facts.maker = "Acme";
  facts.model = "Desk 1";
  facts.os = "Debian GNU/Linux";
  facts.osVersion = "12";
  facts.localeLanguage = "EN";
  facts.localeCountry = "US";
  facts.deviceId = "0123456789abcdef0123456789abcdef";
  return facts;
}

// A test engine with the SDK configured on it, a local server the SDK's services point at, and
// helpers to drive the frame loop: stepped time for delays, zero-time frames while HTTP answers
// arrive in real time.
class SdkFixture : public ::testing::Test {
 protected:
  static constexpr const char* kToken = "secret-token-7f3a";
  static constexpr int kTimeoutMs = 2000;

  void SetUp() override {
    Kiln::AdvertisingId::AdvertisingIdClient::Reset();
    Kiln::Log::ClearUnhandledErrors();
    Serve(server.Server());
    server.Start();
    settings.siphonBaseUrl = server.Url("");
    settings.prismBaseUrl = server.Url("");
    settings.geoIpBaseUrl = server.Url("/geo");
    // Time-outs that a busy machine's answers still meet, and that the servers which stall
    // (for 5 s) still overrun.
    settings.geoIpTimeoutMs = kTimeoutMs;
    settings.requestTimeoutMs = kTimeoutMs;
  }
  void TearDown() override {
    EndSdk();
    // The handlers of the fixtures above use their own members, which die before this server.
    server.Stop();
    Kiln::AdvertisingId::AdvertisingIdClient::Reset();
  }

  // Registers the server's handlers; by default a geo service that knows where we are.
  virtual void Serve(httplib::Server& http) {
    http.Get("/geo/json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"status":"success","countryCode":"DE","city":"Berlin"})", "application/json");
    });
  }

  // Ends the SDK's run; fixtures of the parts above the core end theirs first.
  virtual void EndSdk() { KestrelSdk::Core::Kestrel::Shutdown(); }

  void Configure() {
    KestrelSdk::Core::KestrelEnvironment environment;
    environment.preferences = &engine->Prefs();
    environment.http = &engine->Http();
    environment.deviceFacts = [this] { return facts; };
    environment.settings = settings;
    KestrelSdk::Core::Kestrel::Configure(std::move(environment));
  }

  // Configures and initialises the SDK core and waits until it is up.
  void StartKestrel() {
    Configure();
    Kiln::Task<void> start = KestrelSdk::Core::Kestrel::Initialize(kToken);
    ASSERT_TRUE(PumpUntil([&] { return start.IsCompleted(); }));
    start.Result();
  }

  // An application restart: the SDK's run ends, a new engine starts on the same data folder.
  void Restart() {
    EndSdk();
    engine.Restart();
  }
  // Another device: the SDK's run ends, a new installation starts (the same device facts).
  void FreshInstall() {
    EndSdk();
    engine.FreshInstall();
  }

  // Zero-time frames until `done` holds (HTTP answers come in real time); false after ~5 s.
  bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      engine->RunFrame(0.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Zero-time frames for a while, so that anything under way in real time can land.
  void Settle(int milliseconds = 50) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
      engine->RunFrame(0.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Moves stepped time on in frames of 10 ms.
  void AdvanceMs(int milliseconds) { engine->Advance(milliseconds / 1000.0, 0.01); }

  std::string Stored(const std::string& sdkKey) { return engine->Prefs().GetString("@KESTREL_SDK/" + sdkKey, "<none>"); }

  TestSupport::LogCapture logs;
  TestSupport::LocalHttpServer server;
  TestSupport::TestEngine engine;
  KestrelSdk::Core::SdkSettings settings;
  KestrelSdk::Core::DeviceProperties::DeviceFacts facts = TestFacts();
};

}  // namespace SdkTest
