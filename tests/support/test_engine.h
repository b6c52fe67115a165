#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "support/temp_dir.h"

namespace TestSupport {

// An engine on a stepped clock with a fresh data folder and a fixed random seed, for tests that
// drive the frame loop and must run the same every time.
class TestEngine {
 public:
  TestEngine() : _engine(std::make_unique<Kiln::Engine>(Options(*_dir, kSeed))) {}
  Kiln::Engine& operator*() { return *_engine; }
  Kiln::Engine* operator->() { return _engine.get(); }
  const TempDir& DataDir() const { return *_dir; }
  // Ends this engine and starts a new one on the same data folder (an application restart).
  void Restart() {
    _engine.reset();
    _engine = std::make_unique<Kiln::Engine>(Options(*_dir, kSeed, _caBundle));
  }
  // Restarts with TLS peers verified against `caBundle` only (a local HTTPS server's certificate).
  void TrustOnly(const std::filesystem::path& caBundle) {
    _caBundle = caBundle.string();
    Restart();
  }
  // Ends this engine and starts a new one as a new installation of the game starts: on a new,
  // empty data folder, with its random seed drawn from entropy.
  void FreshInstall() {
    _engine.reset();
    _dir = std::make_unique<TempDir>();
    _engine = std::make_unique<Kiln::Engine>(Options(*_dir, std::nullopt, _caBundle));
  }

 private:
  static constexpr uint64_t kSeed = 1;
  static Kiln::EngineOptions Options(const TempDir& dir, std::optional<uint64_t> seed, const std::string& caBundle = "") {
    Kiln::EngineOptions options;
    options.dataDir = dir.Path();
    options.seed = seed;
    options.http.caBundlePath = caBundle;
    return options;
  }
  std::unique_ptr<TempDir> _dir = std::make_unique<TempDir>();
  std::string _caBundle;
  std::unique_ptr<Kiln::Engine> _engine;
};

}  // namespace TestSupport
