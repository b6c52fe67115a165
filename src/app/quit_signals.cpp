#include "app/quit_signals.h"

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <string>

#include "platform/core/log.h"

namespace App {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may touch only lock-free atomics");
std::atomic<int> gSignalCount{0};
std::atomic<int> gLastSignal{0};

void OnQuitSignal(int signal) {
  gLastSignal.store(signal);
  gSignalCount.fetch_add(1);
}

std::string SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

}  // namespace

QuitSignals::QuitSignals() : _handled(gSignalCount.load()) {
  _previousInterrupt = std::signal(SIGINT, OnQuitSignal);
  _previousTerminate = std::signal(SIGTERM, OnQuitSignal);
  // A launcher may have left them blocked: one sent before now was held back until this moment
  // and is counted as soon as they are let through.
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGINT);
  sigaddset(&quitSignals, SIGTERM);
  pthread_sigmask(SIG_UNBLOCK, &quitSignals, &_previousMask);
}

QuitSignals::~QuitSignals() {
  pthread_sigmask(SIG_SETMASK, &_previousMask, nullptr);
  std::signal(SIGINT, _previousInterrupt);
  std::signal(SIGTERM, _previousTerminate);
}

void QuitSignals::Poll(Kiln::Engine& engine) {
  const int count = gSignalCount.load();
  if (count == _handled) return;
  const bool again = engine.QuitRequested() || count - _handled > 1;
  _handled = count;
  Kiln::Log::Info("Received " + SignalName(gLastSignal.load()) + (again ? ": quitting at once" : ": quitting"));
  if (again) {
    engine.QuitNow();
  } else {
    engine.Quit();
  }
}

}  // namespace App
