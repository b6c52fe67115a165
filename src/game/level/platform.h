#pragma once

#include "game/level/template_factory.h"
#include "platform/scene/component.h"

namespace App::Platform {

// Marks a static platform. How it looks and how it bounces comes from its authored template.
class Platform : public Kiln::ComponentOf<Platform> {
 public:
  using Factory = App::Level::TemplateFactory<Platform>;
};

}  // namespace App::Platform
