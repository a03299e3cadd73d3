/*
 * Converts friend records and player states to and from JSON through the to_json and from_json
 * functions that nlohmann finds by argument type. Reading goes through the SocialJson helpers,
 * which pick out a member and check its form, while look and status are handed on to the
 * conversions of their own types. Both readers build a complete value before assigning it.
 */
#include "Kettlemoor/Social/Core/SocialRecords.hpp"

#include <cmath>

#include "Kettlemoor/Social/Core/SocialJson.hpp"

namespace kettlemoor {

void to_json(nlohmann::json& json, const SocialFriend& friendRecord) {
    // The offset is subtracted here and added back in from_json, so the two must change together:
    // a pairedAt of 978307260 is written as 60.
    json = {{"id", friendRecord.id},
            {"nickname", friendRecord.nickname},
            {"look", friendRecord.look},
            {"status", friendRecord.status},
            {"pairedAt", friendRecord.pairedAt - referenceDateOffset}};
}

void from_json(const nlohmann::json& json, SocialFriend& friendRecord) {
    using namespace SocialJson;
    requireObject(json, "a friend");
    // The temporary is finished before the assignment starts, so a member that throws leaves
    // friendRecord as it was.
    friendRecord = SocialFriend{.id = text(member(json, "id")),
                                .nickname = text(member(json, "nickname")),
                                .look = member(json, "look").get<FriendLook>(),
                                .status = member(json, "status").get<OfficeStatus>(),
                                .pairedAt = number(member(json, "pairedAt")) + referenceDateOffset};
}

void to_json(nlohmann::json& json, const PlayNetState& state) {
    // nlohmann would write NaN or infinity as null, which from_json then rejects at the other end.
    // Checking before json is assigned makes the sender fail instead, with an exception of the
    // library's own family. stars is an integer and needs no such test.
    for (const double value : {state.x, state.y, state.vx, state.vy}) {
        if (!std::isfinite(value)) {
            throw nlohmann::json::type_error::create(302, "a player state number is not finite", &json);
        }
    }
    json = {{"x", state.x},
            {"y", state.y},
            {"vx", state.vx},
            {"vy", state.vy},
            {"onGround", state.onGround},
            {"crouching", state.crouching},
            {"facingLeft", state.facingLeft},
            {"stars", state.stars}};
}

void from_json(const nlohmann::json& json, PlayNetState& state) {
    using namespace SocialJson;
    requireObject(json, "a player state");
    state = PlayNetState{.x = number(member(json, "x")),
                         .y = number(member(json, "y")),
                         .vx = number(member(json, "vx")),
                         .vy = number(member(json, "vy")),
                         .onGround = boolean(member(json, "onGround")),
                         .crouching = boolean(member(json, "crouching")),
                         .facingLeft = boolean(member(json, "facingLeft")),
                         .stars = int64(member(json, "stars"))};
}

}  // namespace kettlemoor
