#pragma once

namespace Services::Settings {

// What the bootstrap sequence needs of the player-settings service: applying the stored flags.
class ISettingsService {
 public:
  virtual ~ISettingsService() = default;
  virtual void Bootstrap() = 0;
};

}  // namespace Services::Settings
