#pragma once

#include "game/level/template_factory.h"
#include "platform/scene/component.h"

namespace App::Platform {

// Marks a bouncy platform (also used for the "moving" kind, which does not move). Its bounce is
// the restitution of its template's collider.
class BouncyPlatform : public Kiln::ComponentOf<BouncyPlatform> {
 public:
  using Factory = App::Level::TemplateFactory<BouncyPlatform>;
};

}  // namespace App::Platform
