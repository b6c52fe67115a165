#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/late_services_starter.h"
#include "platform/async/task.h"
#include "platform/scene/game_object.h"
#include "services/offers/ads_developer_menu.h"
#include "services/remote_config/remote_config_service_interface.h"

namespace App {

// A developer's way to advertising and offers, which no game screen calls: a panel over the
// game (opened and closed with F1 in the window) with a button each for an interstitial, a
// rewarded ad, the banner on and off, the ads debug menu and every offer of the remote
// configuration; and, for headless runs, commands given on the command line, run once the late
// services have started. Each outcome is logged ("Developer menu: rewarded ad: true").
class DeveloperMenu {
 public:
  static constexpr const char* kPanelName = "DeveloperMenu";

  DeveloperMenu(std::shared_ptr<Services::Offers::AdsDeveloperMenu> commands,
                std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfig,
                std::shared_ptr<LateServicesStarter> starter);
  ~DeveloperMenu();
  DeveloperMenu(const DeveloperMenu&) = delete;
  DeveloperMenu& operator=(const DeveloperMenu&) = delete;

  void Toggle();
  bool IsOpen() const { return _panel != nullptr && !_panelAlive.expired(); }
  // Runs the commands (see AdsDeveloperMenu::Run) in order once advertising and offers are up.
  void RunWhenStarted(std::vector<std::string> commands);

 private:
  void Open();
  void Close();
  // The ids of the offers the remote configuration holds now; none before it is ready.
  std::vector<std::string> OfferIds() const;
  static Kiln::Task<void> RunCommands(std::shared_ptr<Services::Offers::AdsDeveloperMenu> commands,
                                      std::shared_ptr<LateServicesStarter> starter, std::vector<std::string> list);

  std::shared_ptr<Services::Offers::AdsDeveloperMenu> _commands;
  std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> _remoteConfig;
  std::shared_ptr<LateServicesStarter> _starter;
  Kiln::GameObject* _panel = nullptr;
  // Watches the panel's canvas: the panel may go without this menu (the engine ending first).
  std::weak_ptr<const void> _panelAlive;
  Kiln::Task<void> _pending;
};

}  // namespace App
