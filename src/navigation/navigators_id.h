#pragma once

namespace Corvel::Navigation {

// The identifiers under which the scenes' navigators are published in their containers.
struct NavigatorsId {
  static constexpr const char* Modals = "ModalsNavigator";
};

}  // namespace Corvel::Navigation
