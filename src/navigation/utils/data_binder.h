#pragma once

#include <functional>
#include <stdexcept>
#include <utility>

#include "navigation/utils/data_binder_interface.h"

namespace Corvel::Navigation::Utils {

// Applies a value read by `getter` through `setter` when `comparator(previous, current)` says it
// has changed. The first value is applied at construction, whatever the comparator would say.
template <class T>
class DataBinder final : public IDataBinder {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  using Comparator = std::function<bool(const T& previous, const T& current)>;

  DataBinder(Getter getter, Setter setter, Comparator comparator)
      : _prevValue(Checked(getter, setter, comparator)()),
        _getter(std::move(getter)),
        _setter(std::move(setter)),
        _comparator(std::move(comparator)) {
    _setter(_prevValue);
  }

  void UpdateBindingData() override {
    T current = _getter();
    if (_comparator(_prevValue, current)) _setter(current);
    // Kept even when not applied, so that a later change back is compared against it.
    _prevValue = std::move(current);
  }

 private:
  static const Getter& Checked(const Getter& getter, const Setter& setter, const Comparator& comparator) {
    if (!getter || !setter || !comparator) {
      throw std::invalid_argument("a data binder needs a getter, a setter and a comparator");
    }
    return getter;
  }

  T _prevValue;
  Getter _getter;
  Setter _setter;
  Comparator _comparator;
};

}  // namespace Corvel::Navigation::Utils
