/*
 * Decides whether a received message is let through by counting it in a per-kind time window.
 * allow maps the message to a limit kind, fetches that kind's rule, and updates its slot in
 * window_, so one kind running over does not use up another's allowance.
 */
#include "Kettlemoor/Social/Core/SocialRateLimit.hpp"

namespace kettlemoor {

SocialRateLimit::Kind SocialRateLimit::kind(SocialMessage::Kind message) {
    using Message = SocialMessage::Kind;
    switch (message) {
    case Message::hello:
    // hello and look draw on one shared allowance, as do hit and ko below.
    case Message::look: return Kind::look;
    case Message::chat: return Kind::chat;
    case Message::play: return Kind::play;
    case Message::voice: return Kind::voice;
    case Message::emote: return Kind::emote;
    case Message::doodle: return Kind::doodle;
    case Message::hit:
    case Message::ko: return Kind::hit;
    case Message::photo: return Kind::photo;
    default: return Kind::other;
    }
}

SocialRateLimit::Rule SocialRateLimit::rule(Kind kind) {
    switch (kind) {
    case Kind::look: return {2, 4};
    case Kind::chat: return {1, 1};
    case Kind::play: return {30, 1};
    case Kind::voice: return {60, 1};
    case Kind::emote: return {3, 10};
    case Kind::doodle: return {2, 10};
    case Kind::hit: return {8, 10};
    case Kind::photo: return {68, 2};
    case Kind::other: break;
    }
    return {10, 1};
}

bool SocialRateLimit::allow(const SocialMessage& message, double now) {
    const Kind kind = SocialRateLimit::kind(message.kind());
    const Rule rule = SocialRateLimit::rule(kind);
    auto& window = window_[static_cast<std::size_t>(kind)];
    // With chat's {1, 1}, a message at 5.0 opens a window, one at 5.5 raises the count to 2 and is
    // refused, and one at 6.0 opens a new window because 1.0 is not below 1.
    if (window && now - window->start < rule.seconds) {
        ++window->count;
    } else {
        window = Window{.start = now, .count = 1};
    }
    return window->count <= rule.allowed;
}

}  // namespace kettlemoor
