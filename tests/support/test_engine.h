#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "support/temp_dir.h"

namespace TestSupport {

// An engine on a stepped clock with a fresh data folder, for tests that drive the frame loop.
class TestEngine {
 public:
  TestEngine() : _engine(std::make_unique<Kiln::Engine>(Options(_dir))) {}
  Kiln::Engine& operator*() { return *_engine; }
  Kiln::Engine* operator->() { return _engine.get(); }
  const TempDir& DataDir() const { return _dir; }
  // Ends this engine and starts a new one on the same data folder (an application restart).
  void Restart() {
    _engine.reset();
    _engine = std::make_unique<Kiln::Engine>(Options(_dir, _caBundle));
  }
  // Restarts with TLS peers verified against `caBundle` only (a local HTTPS server's certificate).
  void TrustOnly(const std::filesystem::path& caBundle) {
    _caBundle = caBundle.string();
    Restart();
  }

 private:
  static Kiln::EngineOptions Options(const TempDir& dir, const std::string& caBundle = "") {
    Kiln::EngineOptions options;
    options.dataDir = dir.Path();
    options.http.caBundlePath = caBundle;
    return options;
  }
  TempDir _dir;
  std::string _caBundle;
  std::unique_ptr<Kiln::Engine> _engine;
};

}  // namespace TestSupport
