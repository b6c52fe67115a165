#pragma once

#include "platform/scene/component.h"

namespace App::Platform {

// Marks a bouncy platform (also used for the "moving" kind, which does not move). Its bounce is
// the restitution of its template's collider.
class BouncyPlatform : public Kiln::ComponentOf<BouncyPlatform> {};

}  // namespace App::Platform
