#pragma once

#include <memory>

namespace Kiln {

// Lets work that may outlive an object (a tween, a deferred callback, a listener) see that it is
// gone: keep Watch() and test it before touching the object. A copy is a new object with its own
// token.
class LifetimeToken {
 public:
  LifetimeToken() : _token(std::make_shared<char>(0)) {}
  LifetimeToken(const LifetimeToken&) : LifetimeToken() {}
  LifetimeToken& operator=(const LifetimeToken&) { return *this; }

  std::weak_ptr<const void> Watch() const { return _token; }

 private:
  std::shared_ptr<const char> _token;
};

}  // namespace Kiln
