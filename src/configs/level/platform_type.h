#pragma once

#include <cstdint>

namespace Configs::Level {

enum class PlatformType : int32_t {
  Static = 0,
  Bouncy = 1,
  Moving = 2,
};

}  // namespace Configs::Level
