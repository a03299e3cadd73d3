#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// A user's office status as friends see it. Raw texts are the case names; pretendOff never
// leaves this machine (friends are told off).
enum class OfficeStatus : std::uint8_t { working, away, meal, restroom, meeting, focus, off, pretendOff };

std::string_view rawValue(OfficeStatus status);
// "💻", "🚶", "🍚", "🚻", "📞", "🎧", "🌙", "🫥" in case order.
std::string_view emoji(OfficeStatus status);
// "근무 중", "자리 비움", "식사", "화장실", "회의", "집중", "퇴근", "퇴근한 척", localised.
std::string label(OfficeStatus status);
// The status as it is sent to friends: pretendOff as off.
OfficeStatus shownToFriends(OfficeStatus status);

// One paired friend.
struct SocialFriend {
    std::string id;        // the friend's install id, fixed at pairing
    std::string nickname;  // as pairing cleaned it
    FriendLook look;
    OfficeStatus status = OfficeStatus::working;
    double pairedAt = 0;   // seconds since 1970

    friend bool operator==(const SocialFriend&, const SocialFriend&) = default;
};

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::OfficeStatus> {
    static constexpr std::array values{
        kettlemoor::OfficeStatus::working, kettlemoor::OfficeStatus::away,    kettlemoor::OfficeStatus::meal,
        kettlemoor::OfficeStatus::restroom, kettlemoor::OfficeStatus::meeting, kettlemoor::OfficeStatus::focus,
        kettlemoor::OfficeStatus::off,     kettlemoor::OfficeStatus::pretendOff};
};
