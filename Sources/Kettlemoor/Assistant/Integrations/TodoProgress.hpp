#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// How many of today's to-dos (the reminders due today) are done, and what the character says
// about it. No value at all means the reminders are not linked, which is not the same as zero.
struct TodoProgress {
    long long done = 0;
    long long total = 0;
    friend bool operator==(const TodoProgress&, const TodoProgress&) = default;

    // The answer to "how far have I come today?".
    static std::string answer(const std::optional<TodoProgress>& progress, bool polite);
    // Which to-do to start with: the first title, then up to two more as bullet lines.
    static std::string next(const std::vector<std::string>& titles, bool polite);
    // The cheer when a to-do has just been ticked off since the last reading, in the style's
    // words; none for a first reading, no newly done to-do or a day without to-dos.
    static std::optional<std::string> milestone(const std::optional<TodoProgress>& old, const TodoProgress& now,
                                                tessel::PersonaStyle style);
};

}  // namespace kettlemoor
