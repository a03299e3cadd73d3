/*
 * Maps message kinds to their wire names and back through one table, indexed by the value of Kind.
 */
#include "Kettlemoor/Social/Core/SocialMessage.hpp"

#include <array>

namespace kettlemoor {
namespace {

// Keep the order of Kind. A missing name would still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, SocialMessage::kindCount> kNames = {
    "hello", "look",      "status",    "chat",         "invite", "inviteAnswer", "play",
    "starTaken", "playEnd", "voice",   "voiceEnd",     "remoteAsk", "remoteAnswer", "bye",
    "emote", "note",      "doodle",    "draw",         "hit",    "ko",           "photo",
    "chatSeen",
};

}  // namespace

std::string_view SocialMessage::name(Kind kind) { return kNames[static_cast<std::size_t>(kind)]; }

std::optional<SocialMessage::Kind> SocialMessage::kindNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Kind>(i);
    }
    return std::nullopt;
}

}  // namespace kettlemoor
