#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Services/Bubbles/BubbleGate.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechLine.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The one way every feature lets the character say a line. The text is tidied first (dashes,
// ends, at most 200 characters); a held line blocks ordinary lines for its duration, and a line
// that tells of a loss blocks every other line until it is closed or withdrawn. Another loss told
// meanwhile waits its turn, and so does the last line the user asked for, so that each is said
// once the losses before it are closed (the same loss told again is said again at once); unless
// the user asked for the line it is silenced while muted; the same text from the same source is
// refused again within ten minutes unless it may repeat. An accepted line becomes the current line
// that the bubble window shows. Callable from any thread: the decision is taken on the main queue.
class SpeechBubbleCenter {
public:
    using Options = SpeechOptions;

    // muted: whether unasked lines are silenced now; voiceOn: whether lines asked to be read aloud
    // are.
    SpeechBubbleCenter(platform::MainQueue& queue, std::function<bool()> muted, std::function<bool()> voiceOn);
    virtual ~SpeechBubbleCenter() = default;
    SpeechBubbleCenter(const SpeechBubbleCenter&) = delete;
    SpeechBubbleCenter& operator=(const SpeechBubbleCenter&) = delete;

    // Muted while the assistant is muted, quiet mode is on or a meeting program is in front.
    static SpeechBubbleCenter& shared();

    // True when the line was accepted, or handed to the main queue from another thread (its fate
    // is then decided there and not reported); false when refused.
    virtual bool say(std::string text, std::string_view source, Options options = {});
    // Takes the current line down, bringing the next waiting line up; from another thread through
    // the main queue.
    void dismiss();
    // Takes back a line of a loss that is over, shown or waiting, by its words as they were told
    // and its source. Main thread only.
    void withdraw(std::string_view text, std::string_view source);

    const std::optional<SpeechLine>& current() const { return current_; }
    bool isMuted() const { return muted_(); }

    // Around every change of the current line.
    platform::Signal<> willChange;
    platform::Signal<> didChange;
    // An accepted line to read aloud.
    platform::Signal<const std::string&> readAloud;

    // The program's mute test: the assistant muted until a later moment (a date under
    // "assistant.mutedUntil"), quiet mode ("quiet.mode"), or a meeting program in front.
    static bool mutedBy(const platform::SettingsStore& defaults, double now, bool meetingInFront);
    // Whether the window in front belongs to a meeting program.
    static bool meetingInFront();

    // What shared() takes from the rooms above the bubbles: the guard's front window against the
    // assistant's list of meeting programs, the assistant's voice switch and its voice. The shell
    // gives them at launch; until then no meeting program is in front and nothing is read aloud.
    struct Launch {
        std::function<bool()> meetingInFront;
        std::function<bool()> voiceOn;
        std::function<void(const std::string&)> speak;
    };
    inline static Launch launch;

    // The text as it is said: dashes tidied, white space trimmed at both ends, at most 200
    // characters as the user sees them, a long path shortened in its middle before the end is cut.
    static std::string tidy(std::string_view text);

private:
    bool decide(std::string text, std::string source, Options options);
    // Whether a line of these words and source waits behind the current loss; it waits then, or
    // takes the place of the one like it that waits.
    bool waitsBehindLoss(const std::string& text, const std::string& source, Options& options);
    void accept(std::string text, std::string source, Options options);
    void setCurrent(std::optional<SpeechLine> line);

    struct Waiting {
        std::string text;
        std::string source;
        Options options;
    };

    platform::MainQueue& queue_;
    std::function<bool()> muted_;
    std::function<bool()> voiceOn_;
    std::optional<SpeechLine> current_;
    std::deque<Waiting> waiting_;  // in the order they are to be said
    std::uint64_t nextID_ = 1;
    BubbleGate gate_;
};

}  // namespace kettlemoor
