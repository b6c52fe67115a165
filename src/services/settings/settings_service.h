/*
 * Ties stored on/off flags to the two services they govern, so one call changes both what the
 * player hears or feels and what the next run starts with. Stored flags reach those services only
 * through Bootstrap. The getters read the dictionary and never ask the services.
 */
#pragma once

#include <memory>

#include "persistence/persistent_bool_dictionary.h"
#include "platform/prefs/preference_store.h"
#include "services/audio/audio_service_interface.h"
#include "services/settings/settings_service_interface.h"
#include "services/vibration/vibration_service_interface.h"

namespace Services::Settings {

// Keeps the switches in the "SETTINGS/FLAGS" dictionary and applies them to the vibration and
// audio services. Each setter applies first, then stores.
class SettingsService : public ISettingsService {
 public:
  // This name and the three below are storage keys: after a change to one, the flags already
  // stored under the old key are no longer found and read as never stored.
  static constexpr const char* kSettingsFlags = "SETTINGS/FLAGS";
  static constexpr const char* kVibrationFlag = "VIBRATION";
  static constexpr const char* kMusicFlag = "MUSIC";
  static constexpr const char* kSFXFlag = "SFX";

  SettingsService(std::shared_ptr<Vibration::IVibrationService> vibrationService,
                  std::shared_ptr<Audio::IAudioService> audioService, Kiln::PreferenceStore& store);

  void Bootstrap() override;
  void SetVibrationStatus(bool isEnabled) override;
  void SetMusicStatus(bool isEnabled) override;
  void SetSFXStatus(bool isEnabled) override;
  bool GetVibrationStatus() override;
  bool GetSoundStatus() override;
  bool GetSFXStatus() override;

 private:
  std::shared_ptr<Vibration::IVibrationService> _vibrationService;
  std::shared_ptr<Audio::IAudioService> _audioService;
  Utils::Persistent::PersistentBoolDictionary _flags;
};

}  // namespace Services::Settings
