#include "Kettlemoor/Social/RemoteMeet.hpp"

namespace kettlemoor {

RemoteMeet& RemoteMeet::shared() {
    static RemoteMeet meet;
    return meet;
}

// Without a relay nothing can be posted, signalled or polled.
bool RemoteMeet::sendLine(std::string_view, const std::optional<std::string>&) { return false; }

void RemoteMeet::typed() {}

void RemoteMeet::hurry() {}

}  // namespace kettlemoor
