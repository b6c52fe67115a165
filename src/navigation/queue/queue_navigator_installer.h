#pragma once

#include <memory>

#include "navigation/base/base_navigator_installer.h"
#include "navigation/queue/queue_navigator.h"
#include "navigation/queue/queue_navigator_settings.h"

namespace Corvel::Navigation::Queue {

// Publishes a QueueNavigator whose root is this installer's object (the game's modal navigator
// is one, published under "ModalsNavigator").
class QueueNavigatorInstaller : public Base::BaseNavigatorInstaller<QueueNavigator, QueueScreen> {
 public:
  const QueueNavigatorSettings& Settings() const { return _settings; }
  void SetSettings(QueueNavigatorSettings settings) { _settings = std::move(settings); }

  std::unique_ptr<Kiln::Component> Clone() const override {
    return std::make_unique<QueueNavigatorInstaller>(*this);
  }

 protected:
  void InstallDeps(Kiln::Container& container) override;

 private:
  QueueNavigatorSettings _settings;
};

}  // namespace Corvel::Navigation::Queue
