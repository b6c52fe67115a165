#pragma once

#include <memory>
#include <string>

#include "platform/render/sprite.h"
#include "platform/ui/text.h"
#include "services/settings/settings_service_interface.h"
#include "ui/modals/default_modal.h"
#include "ui/web_pages_settings.h"

namespace UI::Modals {

// Switches music, sound effects and vibration and opens the game's privacy-policy and terms-of-use pages.
class SettingsModal : public DefaultModal {
 public:
  struct Layout {
    Kiln::Button* soundButton = nullptr;
    // The sound effects' switch, beside the sound button (which switches music only).
    Kiln::Button* sfxButton = nullptr;
    Kiln::Button* vibrationButton = nullptr;
    Kiln::Button* privacyPolicyButton = nullptr;
    Kiln::Button* termsOfuseButton = nullptr;
    Kiln::Sprite enableSoundSprite;
    Kiln::Sprite disableSoundSprite;
    Kiln::Sprite enableVibrationSprite;
    Kiln::Sprite disableVibrationSprite;
    // The toggles' labels: their names followed by the state, ": On" or ": Off", so that the
    // state does not rest on the colour alone.
    Kiln::Text* soundLabel = nullptr;
    Kiln::Text* sfxLabel = nullptr;
    Kiln::Text* vibrationLabel = nullptr;
  };

  void SetLayout(const Layout& layout) { _layout = layout; }
  const Layout& GetLayout() const { return _layout; }

  void Construct(Kiln::Container& container) override;
  void Start() override;
  void RemapReferences(const Kiln::CloneMap& map) override;
  std::unique_ptr<Kiln::Component> Clone() const override { return std::make_unique<SettingsModal>(*this); }

 private:
  void HandleSoundButtonClick();
  void HandleSFXButtonClick();
  void HandleVibrationButtonClick();
  void HandleOnPrivacyPolicyButtonClick();
  void HandleOnTermsOfUseButtonClick();
  void RefreshSoundSprite();
  void RefreshSFXSprite();
  void RefreshVibrationSprite();
  void OpenPage(const std::string& path);

  Layout _layout;
  std::shared_ptr<Services::Settings::ISettingsService> _settingsService;
  std::shared_ptr<WebPagesSettings> _webPages;
};

}  // namespace UI::Modals
