/*
 * Keeps a line and a typing mark as two deadlines compared with the caller's clock, so nothing has
 * to be cleared when they pass.
 */
#include "Kettlemoor/Social/FriendRoom/SeatTalk.hpp"

#include <algorithm>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

std::optional<SeatTalk::Show> SeatTalk::shown(double now) const {
    if (line && lineUntil > now) return Show(*line);
    if (typingUntil > now) return Show(Typing{});
    return std::nullopt;
}

void SeatTalk::say(std::string text, double now) {
    const double seconds = secondsPerCharacter * static_cast<double>(tessel::text::characterCount(text));
    line = std::move(text);
    // At 0.15 seconds a character, 20 characters ask for 3 seconds and get 6, 60 get 9, and 200
    // ask for 30 and get 15.
    lineUntil = now + std::clamp(seconds, shortest, longest);
    typingUntil = 0;
}

void SeatTalk::typed(double age, double now) {
    // An older report cannot shorten a running mark. An age of 2 leaves 3.5 seconds; a negative
    // age counts as 0.
    typingUntil = std::max(typingUntil, now + typingSeconds - std::max(age, 0.0));
}

std::optional<double> SeatTalk::nextDeadline(double now) const {
    std::optional<double> next;
    for (const double deadline : {lineUntil, typingUntil}) {
        // Strictly ahead, as in shown(): a deadline equal to now has already passed.
        if (deadline > now && (!next || deadline < *next)) next = deadline;
    }
    return next;
}

}  // namespace kettlemoor
