#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "input/input_pointer.h"

namespace App::Input {

// A callback with an identity, so that the one added can be removed again: the service keeps
// listeners by object, not by comparing callables.
class PointerListener {
 public:
  using Callback = std::function<void(const InputPointer&)>;

  explicit PointerListener(Callback callback) : _callback(std::move(callback)) {}
  static std::shared_ptr<PointerListener> Create(Callback callback) {
    return std::make_shared<PointerListener>(std::move(callback));
  }

  void operator()(const InputPointer& pointer) const { _callback(pointer); }

 private:
  Callback _callback;
};

using PointerListenerPtr = std::shared_ptr<PointerListener>;

}  // namespace App::Input
