#pragma once

#include <stdexcept>
#include <string>

namespace Kiln {

// A failure of the renderer or of loading what it draws; the message names the file or SDL's error.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Kiln
