/*
 * Keeps the launch number and the quit instant as two entries in the preference store. Bootstrap
 * belongs once in a run: it subscribes to the quit signal and raises the number. The quit handler
 * then writes the instant, which a later launch reads back through GetLastSessionQuitTime.
 */
#include "services/app_session/app_session_service.h"

#include <charconv>
#include <stdexcept>

#include "services/app_state/app_state_signals.h"

namespace Services::AppSession {

AppSessionService::AppSessionService(std::shared_ptr<Kiln::SignalBus> signalBus, Kiln::PreferenceStore& store)
    : _signalBus(std::move(signalBus)), _store(store) {}

void AppSessionService::Bootstrap() {
  _quitSubscription =
      _signalBus->Subscribe<AppState::Signals::AppQuitSignal>([this](const AppState::Signals::AppQuitSignal&) { OnQuit(); });
  // With nothing stored the number reads 0, so the first launch becomes 1; a second call in the
  // same run would count it twice.
  _store.SetInt(kSessionNumber, GetSessionNumber() + 1);
}

int AppSessionService::GetSessionNumber() { return _store.GetInt(kSessionNumber, 0); }

std::chrono::system_clock::time_point AppSessionService::GetLastSessionQuitTime() {
  const std::string text = _store.GetString(kTimeOnQuit, "");
  if (text.empty()) return std::chrono::system_clock::now();
  int64_t milliseconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
  // from_chars stops at the first character that is not a digit: "12x" parses as 12 without an
  // error, and only the check of the end rejects it.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error(std::string(kTimeOnQuit) + " holds \"" + text + "\", which is not a decimal number of milliseconds");
  }
  // The clock counts in finer units than milliseconds: a far instant would overflow it.
  constexpr int64_t kLimit =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::duration::max()).count();
  if (milliseconds > kLimit || milliseconds < -kLimit) {
    throw std::runtime_error(std::string(kTimeOnQuit) + " holds \"" + text + "\", which is outside the range of the clock");
  }
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(milliseconds));
}

void AppSessionService::OnQuit() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Stored as text, since the milliseconds since the epoch are far beyond a 32-bit int.
  _store.SetString(kTimeOnQuit, std::to_string(now.count()));
}

}  // namespace Services::AppSession
