#pragma once

namespace App {

// The bootstrap service's contract; it has no operations of its own.
class IBootstrapService {
 public:
  virtual ~IBootstrapService() = default;
};

}  // namespace App
