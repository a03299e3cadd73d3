/*
 * Gives the JSON library its conversions for a look, and uses the writing one to measure looks
 * that come from other machines before they are kept.
 */
#include "Kettlemoor/Social/Meet/MeetLook.hpp"

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {
namespace {

template <class T>
void readOptional(const nlohmann::json& json, const char* key, std::optional<T>& field) {
    const auto found = json.find(key);
    if (found != json.end() && !found->is_null()) field = found->get<T>();
}

}  // namespace

void to_json(nlohmann::json& json, const FriendLook& look) {
    json = {{"character", look.character}};
    if (look.id) json["id"] = *look.id;
    if (look.profile) json["profile"] = *look.profile;
    if (look.colors) json["colors"] = *look.colors;
    if (look.cat) json["cat"] = *look.cat;
    if (look.outfit) json["outfit"] = *look.outfit;
    if (look.seat) json["seat"] = *look.seat;
}

void from_json(const nlohmann::json& json, FriendLook& look) {
    // Thrown as the library's own type error, so callers that catch json::exception also handle a
    // look that is no object.
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a look is an object", &json);
    // Filled apart from the target, so a throw halfway leaves the caller's look unchanged.
    FriendLook read;
    read.character = json.at("character").get<tessel::SpriteCharacter>();
    readOptional(json, "id", read.id);
    readOptional(json, "profile", read.profile);
    readOptional(json, "colors", read.colors);
    readOptional(json, "cat", read.cat);
    readOptional(json, "outfit", read.outfit);
    readOptional(json, "seat", read.seat);
    look = std::move(read);
}

FriendLook MeetLook::received(const FriendLook& look) {
    if (look.character == tessel::SpriteCharacter::custom) return {};
    try {
        // The size is that of the look written out again, not of the text received. Text that is
        // not valid UTF-8 makes dump throw, which also ends in the default look.
        if (nlohmann::json(look).dump().size() > maxEncodedBytes) return {};
    } catch (const nlohmann::json::exception&) {
        return {};
    }
    FriendLook kept = look;
    if (!ChairCatalog::chair(kept.seat)) kept.seat.reset();
    return kept;
}

}  // namespace kettlemoor
