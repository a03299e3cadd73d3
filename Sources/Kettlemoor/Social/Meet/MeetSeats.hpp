#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"
#include "Kettlemoor/Social/FriendRoom/SeatTalk.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"

namespace kettlemoor {

// A member of the room as this copy knows it. Times are seconds of the system uptime.
struct MeetMember {
    std::string id;  // the member id
    std::string name;
    std::optional<FriendLook> look;
    OfficeStatus status = OfficeStatus::working;
    double heard = 0;

    friend bool operator==(const MeetMember&, const MeetMember&) = default;
};

using MeetMembers = std::map<std::string, MeetMember>;

// The seat id of a meet member in the friend room.
std::string meetSeatID(const std::string& member);

// The keys of the lines already taken, at most the 200 newest.
struct MeetSeen {
    std::vector<std::string> order;
    std::set<std::string> set;

    static constexpr std::size_t capacity = 200;

    // True when the key is new (and now kept).
    bool insert(const std::string& key);
    static std::string key(const std::string& member, const std::string& lineID);
};

namespace MeetSeats {

inline constexpr double forgetAfter = 2'700;
inline constexpr std::size_t seats = 11;

struct Applied {
    MeetMembers members;
    bool newFace = false;
};

// The table after one poll's events: a bye removes its sender, every other event adds or
// refreshes it; greetings bring the look, greetings and status events the status.
Applied heard(MeetMembers members, const std::vector<MeetWire::Heard>& events, double now);
// The name an event of `member` is shown under: the name it carries, followed by " #" and the
// first four characters of the member id when another member of the table, or the user (mine),
// goes by the same name. Names are chosen by their senders, so this keeps one member from
// speaking as another.
std::string shownName(const MeetMembers& members, const std::string& member, const std::string& name,
                      const std::string& mine);
// The members heard within the last 45 minutes, by name (Unicode scalars after composition) and
// then id, at most 11.
std::vector<MeetMember> row(const MeetMembers& members, double now);

}  // namespace MeetSeats

}  // namespace kettlemoor
