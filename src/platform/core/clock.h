#pragma once

#include <chrono>

namespace Kiln {

// Where the frame loop takes its time from, in seconds since an arbitrary start.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual double Now() const = 0;
};

// The machine's monotonic clock.
class RealClock final : public IClock {
 public:
  RealClock() : _start(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
  }

 private:
  std::chrono::steady_clock::time_point _start;
};

// A clock that moves only when told to: tests and headless runs step it frame by frame.
class SteppedClock final : public IClock {
 public:
  double Now() const override { return _now; }
  void Advance(double seconds) { _now += seconds; }

 private:
  double _now = 0.0;
};

}  // namespace Kiln
