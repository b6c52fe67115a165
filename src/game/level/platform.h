#pragma once

#include "platform/scene/component.h"

namespace App::Platform {

// Marks a static platform. How it looks and how it bounces comes from its authored template.
class Platform : public Kiln::ComponentOf<Platform> {};

}  // namespace App::Platform
