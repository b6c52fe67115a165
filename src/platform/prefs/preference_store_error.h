#pragma once

#include <stdexcept>

namespace Kiln {

// A preference file that cannot be opened, or a value that cannot be read or written.
class PreferenceStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Kiln
