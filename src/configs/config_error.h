#pragma once

#include <stdexcept>

namespace Configs {

// An authored asset or settings file that cannot be read or does not have the expected shape.
// The message names the file and, where there is one, the member.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Configs
