/*
 * Sends each switch two ways: to the vibration or audio service, and into the flag dictionary,
 * which is what the getters read. Bootstrap passes the stored flags through the same setters, so a
 * first run writes true for each. Before that, a getter answers false for a flag never stored.
 */
#include "services/settings/settings_service.h"

namespace Services::Settings {

SettingsService::SettingsService(std::shared_ptr<Vibration::IVibrationService> vibrationService,
                                 std::shared_ptr<Audio::IAudioService> audioService, Kiln::PreferenceStore& store)
    : _vibrationService(std::move(vibrationService)),
      _audioService(std::move(audioService)),
      _flags(store, kSettingsFlags) {}

void SettingsService::Bootstrap() {
  SetVibrationStatus(_flags.Get(kVibrationFlag, true));
  SetMusicStatus(_flags.Get(kMusicFlag, true));
  SetSFXStatus(_flags.Get(kSFXFlag, true));
}

void SettingsService::SetVibrationStatus(bool isEnabled) {
  _vibrationService->SetVibrationAvailability(isEnabled);
  _flags.Set(kVibrationFlag, isEnabled);
}

void SettingsService::SetMusicStatus(bool isEnabled) {
  // The switch is all or nothing: turning music back on gives level 1.0, whatever level was set
  // before.
  _audioService->SetMusicLevel(isEnabled ? 1.0f : 0.0f);
  _flags.Set(kMusicFlag, isEnabled);
}

void SettingsService::SetSFXStatus(bool isEnabled) {
  _audioService->SetSFXLevel(isEnabled ? 1.0f : 0.0f);
  _flags.Set(kSFXFlag, isEnabled);
}

bool SettingsService::GetVibrationStatus() { return _flags.Get(kVibrationFlag, false); }

bool SettingsService::GetSoundStatus() { return _flags.Get(kMusicFlag, false); }

bool SettingsService::GetSFXStatus() { return _flags.Get(kSFXFlag, false); }

}  // namespace Services::Settings
