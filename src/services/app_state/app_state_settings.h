#pragma once

#include <string>

namespace Services::AppState {

// Where the connectivity probe goes: the `probeUrl` setting.
struct AppStateSettings {
  std::string probeUrl;
};

}  // namespace Services::AppState
