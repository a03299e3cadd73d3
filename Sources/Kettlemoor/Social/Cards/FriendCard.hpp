#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Social/Cards/FriendNote.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"

namespace kettlemoor {

// A friend at a glance, built when its card opens and not changed while it stays open.
struct FriendCard {
    std::string name;
    std::optional<OfficeStatus> status;  // none while the friend is offline, and for meet members
    std::optional<FriendNote> note;      // the latest note as received

    friend bool operator==(const FriendCard&, const FriendCard&) = default;
};

}  // namespace kettlemoor
