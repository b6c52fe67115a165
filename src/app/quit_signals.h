#pragma once

#include <csignal>

#include "platform/engine/engine.h"

namespace App {

// Turns SIGINT and SIGTERM into the engine's quit. The handlers only count the signals (which is
// safe inside a signal handler); Poll, called between frames, acts on them: the first begins the
// quit (the notification, then the drain), a second ends the drain at once. Made, it also lets
// both signals through should the process have been started with them blocked. One at a time;
// the previous handlers and signal mask come back when it goes.
class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  void Poll(Kiln::Engine& engine);

 private:
  int _handled = 0;
  void (*_previousInterrupt)(int);
  void (*_previousTerminate)(int);
  sigset_t _previousMask;
};

}  // namespace App
