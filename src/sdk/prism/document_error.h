#pragma once

#include <stdexcept>

namespace KestrelSdk::Prism {

// A Prism document that breaks the rules of its model. The message starts with the path of the
// offending member ("remote_config.conditions[3].segments[1].condition: ...").
class PrismDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace KestrelSdk::Prism
