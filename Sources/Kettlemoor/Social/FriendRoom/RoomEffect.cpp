/*
 * Maps an emote to its wire text, its spoken line and its seat effect, one switch for each.
 */
#include "Kettlemoor/Social/FriendRoom/RoomEffect.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(EmoteKind kind) {
    switch (kind) {
        case EmoteKind::kiss: return "kiss";
        case EmoteKind::poop: return "poop";
        case EmoteKind::toss: return "toss";
    }
    // Reached just for a value outside the enumerators, such as one made by a cast. The fallbacks
    // differ: kiss here, an empty line and no effect below.
    return "kiss";
}

std::string line(EmoteKind kind) {
    switch (kind) {
        case EmoteKind::kiss: return tessel::L("다같이 뽀뽀!");
        case EmoteKind::poop: return tessel::L("다같이 똥!");
        case EmoteKind::toss: return tessel::L("날아왔어!");
    }
    return {};
}

std::optional<RoomEffect> effect(EmoteKind kind) {
    switch (kind) {
        case EmoteKind::kiss: return RoomEffect::hearts;
        case EmoteKind::poop: return RoomEffect::poop;
        case EmoteKind::toss: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace kettlemoor
