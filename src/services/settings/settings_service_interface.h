#pragma once

namespace Services::Settings {

// The player's switches: vibration, music and sound effects, kept across runs.
class ISettingsService {
 public:
  virtual ~ISettingsService() = default;
  // Applies the stored switches (each on when never stored) and stores them.
  virtual void Bootstrap() = 0;
  virtual void SetVibrationStatus(bool isEnabled) = 0;
  virtual void SetMusicStatus(bool isEnabled) = 0;
  virtual void SetSFXStatus(bool isEnabled) = 0;
  // The stored switches; off when never stored.
  virtual bool GetVibrationStatus() = 0;
  // Answers the music switch, not the sound effects' one, despite its name: the settings modal's
  // one sound button shows and toggles music. The name is kept because callers know it by it.
  virtual bool GetSoundStatus() = 0;
  // The sound effects' switch.
  virtual bool GetSFXStatus() = 0;
};

}  // namespace Services::Settings
