#pragma once

#include <optional>
#include <string>

namespace kettlemoor {

// Where one of the user's own meet lines stands; a line without a state has none.
enum class TalkState { pending, sent, failed };

// One collected line of a friend chat or of the remote meet.
struct TalkEntry {
    std::string id;      // a UUID in its upper-case canonical form
    double date = 0;     // seconds since 1970, when the line was added
    std::string thread;  // the friend's id, or "meet"
    std::string name;    // the speaker's name as it came; empty for friend chat lines
    std::string text;
    bool mine = false;
    bool note = false;   // a notice of the program rather than a typed line
    std::optional<std::string> msgID;
    std::optional<TalkState> state;

    friend bool operator==(const TalkEntry&, const TalkEntry&) = default;
};

}  // namespace kettlemoor
