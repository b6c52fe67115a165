#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Kiln {

// The one way to the game's asset files: paths relative to the assets folder, read through SDL's
// file layer (which reads from the application package on Android).
class AssetFiles {
 public:
  // The assets folder; the build's assets folder until set.
  static std::filesystem::path Root();
  static void SetRoot(std::filesystem::path root);

  // The file for `relative`; an empty, absolute or climbing path ("../x") is an AssetError.
  static std::filesystem::path Resolve(const std::string& relative);
  // The whole file; a missing or unreadable one is an AssetError naming it. Safe on any thread.
  static std::vector<uint8_t> Read(const std::string& relative);
};

}  // namespace Kiln
