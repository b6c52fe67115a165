/*
 * Shows the settings service's three switches as buttons and opens the web pages. A click on a
 * switch writes the opposite of the current state to the service, and the matching Refresh method
 * then reads it back and redraws the button through ShowState. The modal keeps no copy of the
 * states itself, so the service remains the one source of what is shown. The page buttons go
 * through OpenPage, which builds the address from the bound page settings.
 */
#include "ui/modals/settings_modal.h"

#include <exception>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/di/container.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"

namespace UI::Modals {
namespace {

// Swaps the button's picture and writes the state behind the name, such as "Music: Off". The label
// may be null, but a button object without an image throws, since the state could not be shown on
// it.
void ShowState(Kiln::Button& button, const Kiln::Sprite& sprite, Kiln::Text* label, const char* name, bool on) {
  auto* image = button.Owner().GetComponent<Kiln::Image>();
  if (image == nullptr) throw std::logic_error("the button " + button.Owner().Name() + " has no image to show");
  image->SetSprite(sprite);
  if (label != nullptr) label->text = std::string(name) + (on ? ": On" : ": Off");
}

}  // namespace

void SettingsModal::Construct(Kiln::Container& container) {
  DefaultModal::Construct(container);
  _settingsService = container.Resolve<Services::Settings::ISettingsService>();
  _webPages = container.Resolve<WebPagesSettings>();
}

void SettingsModal::Start() {
  _layout.soundButton->onClick.AddListener([this] { HandleSoundButtonClick(); });
  _layout.sfxButton->onClick.AddListener([this] { HandleSFXButtonClick(); });
  _layout.vibrationButton->onClick.AddListener([this] { HandleVibrationButtonClick(); });
  _layout.privacyPolicyButton->onClick.AddListener([this] { HandleOnPrivacyPolicyButtonClick(); });
  _layout.termsOfuseButton->onClick.AddListener([this] { HandleOnTermsOfUseButtonClick(); });
  // Until these calls the buttons still have their authored look, which need not match the stored
  // settings.
  RefreshSoundSprite();
  RefreshSFXSprite();
  RefreshVibrationSprite();
  DefaultModal::Start();
}

void SettingsModal::HandleSoundButtonClick() {
  // Music only: the sound effects keep their own switch.
  _settingsService->SetMusicStatus(!_settingsService->GetSoundStatus());
  RefreshSoundSprite();
}

void SettingsModal::HandleSFXButtonClick() {
  _settingsService->SetSFXStatus(!_settingsService->GetSFXStatus());
  RefreshSFXSprite();
}

void SettingsModal::HandleVibrationButtonClick() {
  _settingsService->SetVibrationStatus(!_settingsService->GetVibrationStatus());
  RefreshVibrationSprite();
}

void SettingsModal::HandleOnPrivacyPolicyButtonClick() { OpenPage(WebPagesSettings::kPrivacyPolicyPath); }

void SettingsModal::HandleOnTermsOfUseButtonClick() { OpenPage(WebPagesSettings::kTermsOfUsePath); }

// A base address that is not set makes PageUrl throw; the error is logged with the path and
// nothing opens, so the click does not bring the game down.
void SettingsModal::OpenPage(const std::string& path) {
  std::string url;
  try {
    url = _webPages->PageUrl(path);
  } catch (const std::exception& error) {
    Kiln::Log::Error(std::string("Cannot open ") + path + ": " + error.what());
    return;
  }
  Kiln::Log::Info("Opening " + url);
  Kiln::Engine::Current().OpenUrl(url);
}

// Asks the service again instead of taking the value just set, so the button shows what the
// service really holds.
void SettingsModal::RefreshSoundSprite() {
  bool on = _settingsService->GetSoundStatus();
  ShowState(*_layout.soundButton, on ? _layout.enableSoundSprite : _layout.disableSoundSprite, _layout.soundLabel,
            "Music", on);
}

void SettingsModal::RefreshSFXSprite() {
  bool on = _settingsService->GetSFXStatus();
  // The effects switch shares the music switch's pair of sprites; the labels tell the two apart.
  ShowState(*_layout.sfxButton, on ? _layout.enableSoundSprite : _layout.disableSoundSprite, _layout.sfxLabel, "Effects",
            on);
}

void SettingsModal::RefreshVibrationSprite() {
  bool on = _settingsService->GetVibrationStatus();
  ShowState(*_layout.vibrationButton, on ? _layout.enableVibrationSprite : _layout.disableVibrationSprite,
            _layout.vibrationLabel, "Vibration", on);
}

// A clone starts with a copy of the layout that still points at the source's buttons and labels;
// the map swaps in the copy's own. The sprites are held by value and need no mapping.
void SettingsModal::RemapReferences(const Kiln::CloneMap& map) {
  DefaultModal::RemapReferences(map);
  _layout.soundButton = map.Map(_layout.soundButton);
  _layout.sfxButton = map.Map(_layout.sfxButton);
  _layout.vibrationButton = map.Map(_layout.vibrationButton);
  _layout.privacyPolicyButton = map.Map(_layout.privacyPolicyButton);
  _layout.termsOfuseButton = map.Map(_layout.termsOfuseButton);
  _layout.soundLabel = map.Map(_layout.soundLabel);
  _layout.sfxLabel = map.Map(_layout.sfxLabel);
  _layout.vibrationLabel = map.Map(_layout.vibrationLabel);
}

}  // namespace UI::Modals
