#pragma once

#include <stdexcept>

namespace Kiln {

// An asset that cannot be found, read or decoded; the message names it and what went wrong.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Kiln
