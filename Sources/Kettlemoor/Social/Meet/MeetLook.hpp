#pragma once

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"

namespace kettlemoor {

// The JSON form of a look as friends and meet members send it: "character" required; "id",
// "profile", "colors", "cat", "outfit" and "seat" left out when empty and read as empty when
// missing or null. Reading throws nlohmann::json::exception on a value of the wrong form.
void to_json(nlohmann::json& json, const FriendLook& look);
void from_json(const nlohmann::json& json, FriendLook& look);

namespace MeetLook {

inline constexpr std::size_t maxEncodedBytes = 4096;

// A look that came from another machine as it may be kept and drawn: a custom character (which
// never travels) or a look whose JSON is longer than 4,096 bytes becomes the default look, and a
// seat that names no chair of the catalogue is dropped.
FriendLook received(const FriendLook& look);

}  // namespace MeetLook

}  // namespace kettlemoor
