#pragma once

namespace Services::AppState::Signals {

// The application gained or lost the input focus.
struct AppStateChangeSignal {
  bool HasFocus = false;
};

// The connectivity checker's status changed.
struct AppNetworkStatusChangeSignal {
  bool IsConnected = false;
};

// The application is quitting.
struct AppQuitSignal {};

}  // namespace Services::AppState::Signals
