#pragma once

#include <functional>
#include <utility>

namespace Kiln {

// Keeps a listener registered while it lives: destroying it (or Reset) removes the listener.
// An empty one does nothing. Whatever it was taken from may go first: ending it then does
// nothing. A copy starts empty (a copied scene component subscribes on its own), so only moves
// hand a listener over.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> end) : _end(std::move(end)) {}
  Subscription(Subscription&& other) noexcept : _end(std::exchange(other._end, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _end = std::exchange(other._end, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) {}
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the listener now; later calls do nothing.
  void Reset() {
    if (auto end = std::exchange(_end, nullptr)) end();
  }
  bool IsActive() const { return static_cast<bool>(_end); }

 private:
  std::function<void()> _end;
};

}  // namespace Kiln
