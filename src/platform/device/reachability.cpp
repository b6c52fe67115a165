/*
 * Walks the system's interface list and stops at the first entry that is up, not loopback, and has
 * an IP address.
 */
#include "platform/device/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Kiln {

bool HasNetworkInterface() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool found = false;
  for (const ifaddrs* entry = interfaces; entry && !found; entry = entry->ifa_next) {
    const bool up = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK);
    // An entry may have no address at all, so the pointer is tested before its family is read.
    const bool addressed = entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    found = up && addressed;
  }
  freeifaddrs(interfaces);
  return found;
}

}  // namespace Kiln
