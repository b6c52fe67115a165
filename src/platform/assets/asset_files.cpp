/*
 * Holds one assets folder for the whole process behind a mutex and loads files under it. Read
 * passes each path through Resolve before SDL opens the file.
 */
#include "platform/assets/asset_files.h"

#include <mutex>

#include <SDL.h>

#include "platform/assets/asset_error.h"

namespace Kiln {
namespace {

std::mutex& RootMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& RootPath() {
  static std::filesystem::path root = CB_ASSETS_DIR;
  return root;
}

}  // namespace

// Returns a copy, so the path stays valid after the lock is released. The mutex is not recursive:
// a caller must not already hold it.
std::filesystem::path AssetFiles::Root() {
  std::lock_guard lock(RootMutex());
  return RootPath();
}

void AssetFiles::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(RootMutex());
  RootPath() = std::move(root);
}

std::filesystem::path AssetFiles::Resolve(const std::string& relative) {
  const std::filesystem::path path = relative;
  // Checked after normalising: "a/../b.png" becomes "b.png" and passes, "a/../../b.png" becomes
  // "../b.png" and is refused.
  if (path.empty() || path.is_absolute() || path.lexically_normal().string().starts_with("..")) {
    throw AssetError("asset \"" + relative + "\": expected a path under the assets folder " + Root().string());
  }
  return Root() / path.lexically_normal();
}

std::vector<uint8_t> AssetFiles::Read(const std::string& relative) {
  const std::filesystem::path file = Resolve(relative);
  SDL_RWops* stream = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!stream) throw AssetError("asset \"" + relative + "\": cannot be read (" + SDL_GetError() + ")");
  std::vector<uint8_t> bytes;
  const Sint64 size = SDL_RWsize(stream);
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    if (SDL_RWread(stream, bytes.data(), 1, bytes.size()) != bytes.size()) {
      // The stream is a raw handle, so it is closed by hand before the throw.
      SDL_RWclose(stream);
      throw AssetError("asset \"" + relative + "\": cannot be read to its end");
    }
  }
  SDL_RWclose(stream);
  return bytes;
}

}  // namespace Kiln
