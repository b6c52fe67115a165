#pragma once

#include <stdexcept>

namespace Utils::Persistent::Base {

// A stored key list that cannot be turned into a dictionary (the same key listed twice).
// The message names the dictionary's prefix and the key.
class PersistentDictionaryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Utils::Persistent::Base
