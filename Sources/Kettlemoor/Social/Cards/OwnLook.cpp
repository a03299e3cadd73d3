/*
 * Builds the look that friends are shown from the user's own settings, copying field by field so
 * that whatever is not copied stays at FriendLook's default.
 */
#include "Kettlemoor/Social/Cards/OwnLook.hpp"

#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

namespace kettlemoor::OwnLook {

FriendLook drawn(const SpriteLook& look) {
    FriendLook shown;
    shown.profile = look.profile;  // nameless already
    switch (look.character) {
        case tessel::SpriteCharacter::dog:
            shown.outfit = look.outfit;
            break;
        // Even the outfit stays behind here; the profile set above is still sent.
        case tessel::SpriteCharacter::custom:
            break;
        case tessel::SpriteCharacter::cat:
        case tessel::SpriteCharacter::original:
            shown.character = look.character;
            shown.id = look.readyID;
            shown.colors = look.colors;
            shown.cat = look.cat;
            shown.outfit = look.outfit;
            break;
    }
    return shown;
}

FriendLook mine(const AppSettings& settings, std::optional<std::string> seat) {
    FriendLook look = drawn(SpriteLook(settings));
    // drawn does not set a seat, so it is added afterwards.
    look.seat = std::move(seat);
    return look;
}

}  // namespace kettlemoor::OwnLook
