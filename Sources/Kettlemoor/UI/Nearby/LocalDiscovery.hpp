#pragma once

namespace kettlemoor::LocalDiscovery {

// Whether the local network's service discovery (the Avahi daemon on the system bus) runs, so
// that nearby computers can be found and this one seen. Asks the bus; blocks for at most half a second.
bool running();

}  // namespace kettlemoor::LocalDiscovery
