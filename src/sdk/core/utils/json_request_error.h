#pragma once

#include <stdexcept>
#include <string>

namespace KestrelSdk::Core::Utils {

// A JSON web request that failed: no answer, an HTTP error status, or an answer that is not the
// JSON object asked for. The message names the method and URL and what went wrong.
class JsonRequestError : public std::runtime_error {
 public:
  // `status` is the HTTP status of the answer, 0 when none arrived.
  JsonRequestError(const std::string& message, long status) : std::runtime_error(message), _status(status) {}
  long Status() const { return _status; }

 private:
  long _status;
};

}  // namespace KestrelSdk::Core::Utils
