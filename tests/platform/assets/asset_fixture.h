#pragma once

#include <fstream>
#include <functional>

#include "platform/assets/asset_files.h"
#include "support/run_frames_until.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace TestSupport {

// An assets folder of the test's own, and frames run until a load or a wait is over.
class AssetFixture {
 public:
  AssetFixture() : _previousRoot(Kiln::AssetFiles::Root()) { Kiln::AssetFiles::SetRoot(_assets.Path()); }
  ~AssetFixture() { Kiln::AssetFiles::SetRoot(_previousRoot); }

  void Write(const std::string& relative, const std::string& content) {
    std::filesystem::create_directories((_assets.Path() / relative).parent_path());
    std::ofstream(_assets.Path() / relative, std::ios::binary) << content;
  }
  void Remove(const std::string& relative) { std::filesystem::remove(_assets.Path() / relative); }

  void RunUntil(const std::function<bool()>& done) { RunSteppedFramesUntil(*engine, done); }

  TestEngine engine;

 private:
  TempDir _assets;
  std::filesystem::path _previousRoot;
};

}  // namespace TestSupport
