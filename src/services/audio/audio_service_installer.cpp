#include "services/audio/audio_service_installer.h"

#include <memory>

#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "services/audio/audio_service.h"

namespace Services::Audio {

void AudioServiceInstaller::Install(Platform::Container& container) {
  container.Bind<IAudioService>().FromSubContainer(BindAudioService).AsSingle();
}

void AudioServiceInstaller::BindAudioService(Platform::Container& container) {
  container.Bind<Platform::Transform>()
      .FromFactory([](Platform::Container&) {
        // Made in the scene that outlives scene loads; the scene owns the object until shutdown.
        Platform::GameObject& object =
            Platform::GameObject::Create(kSourcesContainerName, Platform::SceneManager::Current().PersistentScene());
        return std::shared_ptr<Platform::Transform>(&object.GetTransform(), [](Platform::Transform*) {});
      })
      .AsSingle()
      .NonLazy();
  container.Bind<AudioService>()
      .As<IAudioService>()
      .FromFactory([](Platform::Container& c) {
        return std::make_shared<AudioService>(c, c.Resolve<Configs::AudioConfig>(), c.Resolve<Platform::Transform>());
      })
      .AsSingle();
}

}  // namespace Services::Audio
