#pragma once

namespace UI {

// The identifiers under which the game's navigators are published in their scenes' containers.
struct NavigatorsId {
  static constexpr const char* Modals = "ModalsNavigator";
};

}  // namespace UI
