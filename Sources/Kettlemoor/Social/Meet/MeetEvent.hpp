#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Services/Draws/DrawShare.hpp"
#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"
#include "Kettlemoor/Social/Cards/FriendNote.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// One thing a member tells the room, as one small JSON object that is sealed before it reaches
// the relay. Which fields each kind carries, and their bounds, MeetWire::clean decides.
struct MeetEvent {
    enum class Kind : std::uint8_t {
        hello, status, emote, fortune, line, bye, note, doodle, draw, hit, ko, typing, presence
    };

    Kind kind = Kind::hello;
    std::string name;
    std::optional<OfficeStatus> status;
    std::optional<std::string> text;
    std::optional<FriendNote> note;
    std::optional<Doodle> doodle;
    std::optional<DrawShare> draw;
    std::optional<std::int64_t> item;
    std::optional<std::string> target;
    std::optional<std::int64_t> seconds;
    std::optional<FriendLook> look;
    std::optional<std::string> id;

    friend bool operator==(const MeetEvent&, const MeetEvent&) = default;

    // Compact JSON; "kind" and "name" always, every other key only when present. None when a
    // text is not valid UTF-8.
    std::optional<std::string> encoded() const;
    // Reads one event: "kind" one of the thirteen raw texts and "name" a string, required; every
    // other key may be absent or null; a value of the wrong form anywhere makes the event
    // unreadable; unknown keys are ignored. Which fields fit the kind is not checked here.
    static std::optional<MeetEvent> decode(std::string_view json);
};

std::string_view rawValue(MeetEvent::Kind kind);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::MeetEvent::Kind> {
    using K = kettlemoor::MeetEvent::Kind;
    static constexpr std::array values{K::hello, K::status, K::emote, K::fortune, K::line,   K::bye,     K::note,
                                       K::doodle, K::draw,  K::hit,   K::ko,      K::typing, K::presence};
};
