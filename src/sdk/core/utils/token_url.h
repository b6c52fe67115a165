#pragma once

#include <string>

namespace KestrelSdk::Core::Utils {

// Whether a bearer token may be sent to `url`: an "https://" address, or an "http://" address
// whose host is this machine's loopback (127.x.x.x, localhost, [::1]), as in tests and local
// development. Everything else would carry the token in the clear.
bool CanCarryToken(const std::string& url);

// True when CanCarryToken(url); otherwise logs one error naming the setting `settingName` (the
// URL itself is not repeated) and returns false.
bool CheckTokenUrl(const std::string& settingName, const std::string& url);

}  // namespace KestrelSdk::Core::Utils
