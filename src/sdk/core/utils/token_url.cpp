/*
 * Decides from the text of a URL alone, without resolving names, whether a token may go there.
 * CanCarryToken lowers the URL, matches the scheme, cuts out the host with HostOf and, for http,
 * compares it with the loopback forms; CheckTokenUrl adds the log line.
 */
#include "sdk/core/utils/token_url.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/log.h"

namespace KestrelSdk::Core::Utils {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// A dotted IPv4 address of 127.0.0.0/8, four decimal parts of at most 255.
bool IsLoopbackIpv4(std::string_view host) {
  int parts = 0;
  size_t start = 0;
  // "<=" lets a trailing dot produce one last empty part, so "127.0.0.1." is rejected.
  while (start <= host.size()) {
    size_t end = host.find('.', start);
    if (end == std::string_view::npos) end = host.size();
    std::string_view part = host.substr(start, end - start);
    // At most three digits also keeps std::stoi below from overflowing.
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); })) {
      return false;
    }
    if (std::stoi(std::string(part)) > 255) return false;
    if (parts == 0 && part != "127") return false;
    ++parts;
    start = end + 1;
  }
  // Short forms such as "127.1" end with two parts and do not count.
  return parts == 4;
}

// The host of an authority "user@host:port": without user information and port.
std::string_view HostOf(std::string_view authority) {
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // Brackets come before the port cut because an IPv6 address contains colons: "[::1]:8080" gives
  // "[::1]". Without a closing bracket the host is empty and the URL is refused.
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    return close == std::string_view::npos ? std::string_view{} : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

}  // namespace

bool CanCarryToken(const std::string& url) {
  const std::string lower = Lower(url);
  const std::string_view view(lower);
  for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
    if (!view.starts_with(scheme)) continue;
    std::string_view rest = view.substr(scheme.size());
    std::string_view host = HostOf(rest.substr(0, rest.find_first_of("/?#")));
    if (host.empty()) return false;
    return scheme == "https://" || host == "localhost" || host == "[::1]" || IsLoopbackIpv4(host);
  }
  return false;
}

bool CheckTokenUrl(const std::string& settingName, const std::string& url) {
  if (CanCarryToken(url)) return true;
  Kiln::Log::Error("Setting \"" + settingName +
                   "\" must be an https:// address (http:// only on this machine's loopback); "
                   "the SDK sends nothing there");
  return false;
}

}  // namespace KestrelSdk::Core::Utils
