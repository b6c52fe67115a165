#pragma once

#include <cstdint>
#include <string>

namespace Services::Ads {

// A remote value in the two forms the game reads: its text and its 64-bit integer.
class RemoteValue {
 public:
  RemoteValue(std::string stringValue, int64_t longValue)
      : _stringValue(std::move(stringValue)), _longValue(longValue) {}
  const std::string& StringValue() const { return _stringValue; }
  int64_t LongValue() const { return _longValue; }

 private:
  std::string _stringValue;
  int64_t _longValue;
};

// The call advertising and offers make on the remote-configuration service. GetValue fails
// while that service has not been bootstrapped.
class IRemoteConfigSource {
 public:
  virtual ~IRemoteConfigSource() = default;
  virtual RemoteValue GetValue(const std::string& key) = 0;
};

}  // namespace Services::Ads
