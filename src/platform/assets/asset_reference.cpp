#include "platform/assets/asset_reference.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <variant>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_files.h"
#include "platform/assets/object_template_reader.h"
#include "platform/async/awaitables.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"

namespace Kiln {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// What the worker thread hands back: the decoded file, or why it could not be.
using Decoded = std::variant<std::monostate, nlohmann::json, std::shared_ptr<AudioClip>, Surface>;

// Shared by the worker and the loading task: a load whose task was cancelled still finishes.
struct LoadJob {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  Decoded decoded;
  std::string error;

  bool IsDone() {
    std::lock_guard lock(mutex);
    return done;
  }
  void WaitDone() {
    std::unique_lock lock(mutex);
    finished.wait(lock, [this] { return done; });
  }
};

std::string Extension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Runs on the worker: reading and decoding, nothing that touches the scene or the renderer.
Decoded Decode(const std::string& path) {
  const std::string extension = Extension(path);
  const std::vector<uint8_t> bytes = AssetFiles::Read(path);
  if (extension == ".json") {
    try {
      return nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& e) {
      throw AssetError(path + ": not valid JSON (" + e.what() + ")");
    }
  }
  if (extension == ".wav") {
    try {
      return AudioClip::LoadWav(AssetFiles::Resolve(path));
    } catch (const AudioClipError& e) {
      throw AssetError(e.what());
    }
  }
  if (extension == ".png") {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface surface(IMG_Load_RW(stream, 1));
    if (!surface) throw AssetError(path + ": not a readable image (" + IMG_GetError() + ")");
    return surface;
  }
  throw AssetError(path + ": no kind of asset is read from \"" + extension + "\" files");
}

}  // namespace

Task<void> AssetReference::Load() {
  // Refuse a path outside the assets folder before any thread starts.
  AssetFiles::Resolve(_path);
  const std::string path = _path;
  const std::weak_ptr<const bool> alive = _alive;
  auto job = std::make_shared<LoadJob>();
  std::thread([job, path] {
    Decoded decoded;
    std::string error;
    try {
      decoded = Decode(path);
    } catch (const std::exception& e) {
      error = e.what();
    }
    {
      std::lock_guard lock(job->mutex);
      job->decoded = std::move(decoded);
      job->error = std::move(error);
      job->done = true;
    }
    job->finished.notify_all();
    // SDL keeps its error text per thread; this thread is not SDL's, so it frees its own.
    SDL_TLSCleanup();
  }).detach();
  // The result is picked up by the frame loop, in a later frame than the call however fast the
  // worker is. On the stepped clock it is always the next frame, which waits for the worker if
  // need be: how busy the machine is must not decide the frame in which the asset arrives. The
  // frames go on while it loads, however still the screen.
  const bool stepped = Engine::HasCurrent() && Engine::Current().Options().steppedClock;
  const FrameLoop::WakeLock loading(TaskScheduler::Current().Loop());
  co_await NextFrame();
  if (stepped) job->WaitDone();
  while (!job->IsDone()) co_await NextFrame();

  // Back on the main thread: build what lives in the engine, unless a load that ran at the
  // same time holds the asset already.
  if (alive.expired()) throw AssetReferenceDestroyed(path);
  if (IsLoaded()) co_return;
  if (!job->error.empty()) throw AssetError(job->error);
  if (auto* json = std::get_if<nlohmann::json>(&job->decoded)) {
    std::shared_ptr<GameObject> object = ObjectTemplateReader::Read(*json, _path);
    _asset = object;
    _type = typeid(GameObject);
  } else if (auto* clip = std::get_if<std::shared_ptr<AudioClip>>(&job->decoded)) {
    _asset = *clip;
    _type = typeid(AudioClip);
  } else if (auto* surface = std::get_if<Surface>(&job->decoded)) {
    Engine& engine = Engine::Current();
    if (!engine.HasRenderer()) throw AssetError(_path + ": an image needs an engine with a renderer");
    _asset = std::make_shared<Texture>(Texture::FromSurface(engine.Render().Device().Renderer(), surface->get(), _path));
    _type = typeid(Texture);
  }
}

Task<GameObject*> AssetReference::InstantiateAsync(Transform& parent, Container* container) {
  std::shared_ptr<GameObject> original = Asset<GameObject>();
  if (!original) throw AssetError(_path + ": no object template is loaded to instantiate");
  co_return &GameObject::Instantiate(*original, &parent, container);
}

void AssetReference::ReleaseInstance(GameObject& instance) { GameObject::Destroy(instance); }

}  // namespace Kiln
