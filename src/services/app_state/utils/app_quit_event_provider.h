#pragma once

#include <functional>

#include "platform/core/subscription.h"
#include "platform/scene/component.h"

namespace Services::AppState::Utils {

// Calls its handler when the application quits (window close, SIGINT, SIGTERM, a quit asked
// for by the game), before any service is disposed.
class AppQuitEventProvider : public Kiln::ComponentOf<AppQuitEventProvider> {
 public:
  void SetAppQuitHandler(std::function<void()> handler) { _appQuitHandler = std::move(handler); }

  void Awake() override;
  void OnDestroy() override { _quit.Reset(); }

 private:
  std::function<void()> _appQuitHandler;
  Kiln::Subscription _quit;
};

}  // namespace Services::AppState::Utils
