#pragma once

namespace Kiln {

// Hooks a container runs for the objects it created.
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize() = 0;
};

class ITickable {
 public:
  virtual ~ITickable() = default;
  virtual void Tick() = 0;
};

class ILateDisposable {
 public:
  virtual ~ILateDisposable() = default;
  virtual void LateDispose() = 0;
};

}  // namespace Kiln
