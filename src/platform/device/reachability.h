#pragma once

namespace Kiln {

// Whether some network interface other than loopback is up with an IPv4 or IPv6 address: the
// device could reach the internet, though nothing says it does. False when the interfaces cannot
// be listed.
bool HasNetworkInterface();

}  // namespace Kiln
