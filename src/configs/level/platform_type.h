#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Configs::Level {

enum class PlatformType : int32_t {
  Static = 0,
  Bouncy = 1,
  Moving = 2,
};

// Every platform type with the name level files give it. A new type is a value above and a line
// here, plus its template in the level scene's platform table.
struct PlatformTypeName {
  PlatformType type;
  std::string_view name;
};
inline constexpr std::array kPlatformTypes{
    PlatformTypeName{PlatformType::Static, "Static"},
    PlatformTypeName{PlatformType::Bouncy, "Bouncy"},
    PlatformTypeName{PlatformType::Moving, "Moving"},
};

}  // namespace Configs::Level
