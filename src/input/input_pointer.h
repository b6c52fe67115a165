#pragma once

#include "platform/core/vector_math.h"

namespace App::Input {

// One pointer as a provider reports it: its identity, its screen position in pixels and its
// movement since the previous report of the same pointer (zero in down and up events).
class InputPointer {
 public:
  InputPointer(Kiln::Vec3 position, Kiln::Vec3 delta, int id)
      : _id(id), _position(position), _delta(delta) {}

  int Id() const { return _id; }
  Kiln::Vec3 Position() const { return _position; }
  Kiln::Vec3 Delta() const { return _delta; }

 private:
  int _id;
  Kiln::Vec3 _position;
  Kiln::Vec3 _delta;
};

}  // namespace App::Input
