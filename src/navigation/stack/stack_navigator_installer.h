/*
 * Holds the settings of a stack navigator on a scene object; the base class does the publishing
 * and calls InstallDeps for the rest.
 */
#pragma once

#include <memory>

#include "navigation/base/base_navigator_installer.h"
#include "navigation/stack/stack_navigator.h"
#include "navigation/stack/stack_navigator_settings.h"

namespace Corvel::Navigation::Stack {

// Publishes a StackNavigator whose root is this installer's object.
class StackNavigatorInstaller : public Base::BaseNavigatorInstaller<StackNavigator, StackScreen> {
 public:
  const StackNavigatorSettings& Settings() const { return _settings; }
  // Must come before InstallDeps, which copies the template list.
  void SetSettings(StackNavigatorSettings settings) { _settings = std::move(settings); }

  // The copy keeps the identifier and settings, sharing the same template objects.
  std::unique_ptr<Kiln::Component> Clone() const override {
    return std::make_unique<StackNavigatorInstaller>(*this);
  }

 protected:
  void InstallDeps(Kiln::Container& container) override;

 private:
  StackNavigatorSettings _settings;
};

}  // namespace Corvel::Navigation::Stack
