#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "navigation/screen.h"
#include "navigation/utils/data_binder.h"
#include "platform/scene/component.h"

namespace Corvel::Navigation::Base {

// The base of every screen: a scene component that navigators show and hide. Appearance and
// disappearance complete at once unless a screen overrides them (an animation) and calls
// `onComplete` when it has finished. The screen's data binders run after every frame while its
// object is active and binding is enabled.
class BaseScreen : public Kiln::Component, public IScreen {
 public:
  BaseScreen() = default;
  // An instance made from a template keeps the template's pooling flag; binders belong to the
  // instance that bound them and are not copied.
  BaseScreen(const BaseScreen& other) : Component(other), _isPoolable(other._isPoolable) {}

  // Instances of this screen are reused instead of destroyed (set per template).
  bool IsPoolable() const { return _isPoolable; }
  void SetPoolable(bool poolable) { _isPoolable = poolable; }
  bool IsDataBindersEnabled() const { return _isDataBindersEnabled; }

  void OnAppear(std::function<void()> onComplete) override;
  void OnDisappear(std::function<void()> onComplete) override;
  virtual void OnBecameActive();
  virtual void OnBecameInactive();

 protected:
  // Binds a value to the screen; the getter's current value is applied at once.
  template <class T>
  void BindData(std::function<T()> getter, std::function<void(const T&)> setter,
                std::function<bool(const T&, const T&)> comparator = std::not_equal_to<T>()) {
    _dataBinders.push_back(
        std::make_unique<Utils::DataBinder<T>>(std::move(getter), std::move(setter), std::move(comparator)));
  }

  // The after-frame step: refreshes the binders in the order they were bound.
  void LateUpdate() override;

  bool _isDataBindersEnabled = true;

 private:
  bool _isPoolable = false;
  std::vector<std::unique_ptr<Utils::IDataBinder>> _dataBinders;
};

}  // namespace Corvel::Navigation::Base
