#pragma once

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Core/NetPlay.hpp"
#include "Kettlemoor/Social/Meet/MeetLook.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"

// The JSON forms of the friend records, as they travel between friends and as the hub stores them.
// OfficeStatus and NetGame are written as their raw names and read only from them (RawEnum.hpp);
// FriendLook and Outfit have theirs beside their types. Reading throws nlohmann::json::exception
// on a missing or null required member or a value of the wrong form; other members are ignored.
namespace kettlemoor {

// {"id", "nickname", "look", "status", "pairedAt"}, all required. pairedAt is kept as seconds
// since 1970 and written as seconds since 2001-01-01 00:00:00 UTC, with its fraction.
void to_json(nlohmann::json& json, const SocialFriend& friendRecord);
void from_json(const nlohmann::json& json, SocialFriend& friendRecord);

// {"x", "y", "vx", "vy", "onGround", "crouching", "facingLeft", "stars"}, all required. Writing a
// state whose numbers are not all finite throws: such a state cannot be sent.
void to_json(nlohmann::json& json, const PlayNetState& state);
void from_json(const nlohmann::json& json, PlayNetState& state);

// Seconds between 1970-01-01 and 2001-01-01, both UTC.
inline constexpr double referenceDateOffset = 978'307'200;

}  // namespace kettlemoor
