#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The line the character is saying.
struct SpeechLine {
    std::uint64_t id = 0;
    std::string text;
    std::string source;
    double date = 0;  // seconds since 1970, when it was shown
    bool hold = false;
    std::optional<double> seconds;
    bool closable = false;

    friend bool operator==(const SpeechLine&, const SpeechLine&) = default;
};

// How a line is said.
struct SpeechOptions {
    bool aloud = false;
    bool repeats = false;
    bool hold = false;
    std::optional<double> seconds;  // how long a held line blocks others
    bool closable = false;
    bool asked = false;  // the user asked for it: shown even while muted
};

// The one way every feature lets the character say a line. A held line blocks the others while it
// shows; lines are refused while muted unless asked for; the same text from the same source is
// refused again within ten minutes unless it may repeat.
class SpeechBubbleCenter {
public:
    using Options = SpeechOptions;

    // muted: whether lines are muted now; voiceOn: whether lines are read aloud.
    SpeechBubbleCenter(platform::MainQueue& queue, std::function<bool()> muted, std::function<bool()> voiceOn);
    SpeechBubbleCenter(const SpeechBubbleCenter&) = delete;
    SpeechBubbleCenter& operator=(const SpeechBubbleCenter&) = delete;

    static SpeechBubbleCenter& shared();

    // True when the line was shown. Off the main thread the request goes to the main queue and
    // the answer is true at once.
    bool say(std::string text, std::string source, Options options = {});

    const std::optional<SpeechLine>& current() const { return current_; }

    platform::Signal<> willChange;
    // A shown line to read aloud.
    platform::Signal<const std::string&> readAloud;

private:
    bool blockedByHeldLine(double now) const;

    platform::MainQueue& queue_;
    std::function<bool()> muted_;
    std::function<bool()> voiceOn_;
    std::optional<SpeechLine> current_;
    std::uint64_t nextID_ = 1;
    std::map<std::string, double> stamps_;  // gate key to when it was last shown
};

}  // namespace kettlemoor
