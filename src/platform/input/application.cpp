#include "platform/input/application.h"

#include <utility>
#include <vector>

namespace Kiln {
namespace {

struct FocusState {
  bool focused = true;
  Application::ListenerId nextId = 1;
  std::vector<std::pair<Application::ListenerId, std::function<void(bool)>>> listeners;
};

FocusState& State() {
  static FocusState state;
  return state;
}

}  // namespace

bool Application::IsFocused() { return State().focused; }

void Application::SetFocused(bool focused) {
  FocusState& state = State();
  if (state.focused == focused) return;
  state.focused = focused;
  // A listener may add or remove listeners: call the ones present now.
  auto listeners = state.listeners;
  for (auto& [id, listener] : listeners) listener(focused);
}

Application::ListenerId Application::AddFocusListener(std::function<void(bool focused)> listener) {
  FocusState& state = State();
  ListenerId id = state.nextId++;
  state.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Application::RemoveFocusListener(ListenerId id) {
  std::erase_if(State().listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Kiln
