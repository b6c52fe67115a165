/*
 * Builds a panel of buttons over the game on demand and passes the command text behind a pressed
 * button to the shared command runner. The panel is made anew at each opening, so its offer
 * buttons follow the configuration of that moment, and it is destroyed on closing. Scripted
 * commands take a separate path: a coroutine waits for the late services, then runs them one after
 * another, whether or not the panel is open.
 */
#include "app/developer_menu.h"

#include "platform/async/awaitables.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "services/offers/offers_reader.h"
#include "ui/ui_kit.h"

namespace App {
namespace {

namespace Kit = UI::Kit;

// Above the game and its modals, below the test ad network's own overlays.
constexpr int kPanelSortingOrder = 20000;
constexpr Kiln::Vec2 kButtonSize{520.0f, 84.0f};
// The step from one button's position to the next, not the free space: with buttons 84 high, 16
// stays between them.
constexpr float kButtonGap = 100.0f;
// How long a scripted command waits for its ad to load.
constexpr double kLoadWaitSeconds = 10.0;

}  // namespace

DeveloperMenu::DeveloperMenu(std::shared_ptr<Services::Offers::AdsDeveloperMenu> commands,
                             std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfig,
                             std::shared_ptr<LateServicesStarter> starter)
    : _commands(std::move(commands)), _remoteConfig(std::move(remoteConfig)), _starter(std::move(starter)) {}

DeveloperMenu::~DeveloperMenu() { Close(); }

void DeveloperMenu::Toggle() {
  if (IsOpen()) {
    Close();
  } else {
    Open();
  }
}

std::vector<std::string> DeveloperMenu::OfferIds() const {
  std::vector<std::string> ids;
  // A failed read costs only the offer buttons: the panel still opens with its fixed ones.
  try {
    for (const Services::Offers::Offer& offer : Services::Offers::ReadOffers(_remoteConfig->GetValue("offers").StringValue())) {
      ids.push_back(offer.id);
    }
  } catch (const std::exception& e) {
    Kiln::Log::Warning(std::string("Developer menu: no offers to receive: ") + e.what());
  }
  return ids;
}

void DeveloperMenu::Open() {
  Kiln::GameObject& panel = Kiln::GameObject::Create(kPanelName, Kiln::Engine::Current().Scenes().PersistentScene());
  auto& canvas = panel.AddComponent<Kiln::Canvas>();
  canvas.sortingOrder = kPanelSortingOrder;
  panel.AddComponent<Kiln::RectTransform>().Stretch();
  Kit::AddImage(Kit::AddStretchedElement(panel.GetTransform(), "Dim"),
                Kiln::Sprite::Shape(Kiln::SpriteShape::Rect, Kit::kDimColor, "dim"));

  struct Entry {
    std::string label;
    std::string command;
  };
  std::vector<Entry> entries = {{"Interstitial", "interstitial"}, {"Rewarded ad", "rewarded"},
                                {"Banner on", "banner"},          {"Banner off", "hide-banner"},
                                {"Ads debug menu", "debug-menu"}};
  for (const std::string& id : OfferIds()) entries.push_back({"Offer " + id, "offer " + id});
  // The empty command marks the entry that only closes; it also picks the button's colour below.
  entries.push_back({"Close", ""});

  // Top down (the canvas's y grows upwards), the title above the buttons.
  float y = kButtonGap * static_cast<float>(entries.size() - 1) / 2.0f;
  // Without offers there are six entries, so y starts at 250, the last button sits at -250 and the
  // title at 350; each offer moves both ends out by 50.
  Kit::AddLabel(panel.GetTransform(), "Title", "Developer menu", 44.0f, Kiln::kWhite, {600.0f, 70.0f}, {0.0f, y + 100.0f});
  for (const Entry& entry : entries) {
    const Kiln::Color colour = entry.command.empty() ? Kit::kCloseColor : Kit::kNeutralColor;
    Kiln::Button& button =
        Kit::AddButton(panel.GetTransform(), entry.label, Kit::Pill(colour), kButtonSize, {0.0f, y}, entry.label, 32.0f);
    // Closed first, so that an ad's overlay is not hidden behind the panel.
    button.onClick.AddListener([this, command = entry.command] {
      Close();
      if (!command.empty()) _commands->Run(command);
    });
    y -= kButtonGap;
  }
  _panel = &panel;
  _panelAlive = canvas.Lifetime().Watch();
}

void DeveloperMenu::Close() {
  // The check guards the dereference: if the panel went without this menu, the pointer is stale
  // and is only cleared.
  if (IsOpen()) Kiln::GameObject::Destroy(*_panel);
  _panel = nullptr;
}

void DeveloperMenu::RunWhenStarted(std::vector<std::string> commands) {
  _pending = RunCommands(_commands, _starter, std::move(commands));
}

// Static and given its arguments by value, so the coroutine's frame owns what it uses across the
// waits and does not depend on the menu.
Kiln::Task<void> DeveloperMenu::RunCommands(std::shared_ptr<Services::Offers::AdsDeveloperMenu> commands,
                                            std::shared_ptr<LateServicesStarter> starter,
                                            std::vector<std::string> list) {
  // If the late services fail to start, the flag stays false and the commands are never run.
  co_await Kiln::WaitUntil([starter] { return starter->HasStarted(); });
  for (const std::string& command : list) {
    // An ad is given time to load, as a person would wait for it; then it is asked for anyway.
    const double giveUp = Kiln::Engine::Current().Loop().Time().realtime + kLoadWaitSeconds;
    // The deadline is set anew for each command: one reached at 12 s is asked for by about 22 s,
    // ready or not.
    co_await Kiln::WaitUntil([&] {
      return commands->IsReady(command) || Kiln::Engine::Current().Loop().Time().realtime >= giveUp;
    });
    Kiln::Log::Info("Developer menu: " + command);
    co_await commands->Execute(command);
  }
}

}  // namespace App
