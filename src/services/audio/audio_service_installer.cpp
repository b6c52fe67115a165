/*
 * Builds the audio service in a sub-container, so the Transform binding that serves as the parent
 * of its sources stays apart from the application's own bindings. The outer container binds only
 * IAudioService.
 */
#include "services/audio/audio_service_installer.h"

#include <memory>

#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "services/audio/audio_service.h"

namespace Services::Audio {

void AudioServiceInstaller::Install(Kiln::Container& container) {
  container.Bind<IAudioService>().FromSubContainer(BindAudioService).AsSingle();
}

void AudioServiceInstaller::BindAudioService(Kiln::Container& container) {
  container.Bind<Kiln::Transform>()
      .FromFactory([](Kiln::Container&) {
        // Made in the scene that outlives scene loads; the scene owns the object until shutdown.
        Kiln::GameObject& object =
            Kiln::GameObject::Create(kSourcesContainerName, Kiln::SceneManager::Current().PersistentScene());
        // The empty deleter leaves the transform to its scene object; the shared pointer does not
        // keep it alive.
        return std::shared_ptr<Kiln::Transform>(&object.GetTransform(), [](Kiln::Transform*) {});
      })
      .AsSingle()
      .NonLazy();
  container.Bind<AudioService>()
      .As<IAudioService>()
      .FromFactory([](Kiln::Container& c) {
        // Here c is the sub-container, so Transform resolves to the holder bound above, while
        // AudioConfig has to be bound outside this method.
        return std::make_shared<AudioService>(c, c.Resolve<Configs::AudioConfig>(), c.Resolve<Kiln::Transform>());
      })
      .AsSingle();
}

}  // namespace Services::Audio
