#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Nudges/NudgeRules.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Lets the character speak first: once a round it reads the machine off the main thread, asks
// the rules for the nudge that is due and says its line in the speech bubble: the user's own
// version of the line when there is one, else the line the user's AI wrote for it when the AI
// writes them, else the set line. The AI is asked off the main thread, and the set line is said
// when it fails or is slow. A nudge the bubble refuses (muted, a meeting in front) is not counted
// as said. The chosen happenings also go to the phone, and the morning fortune is told once
// before noon. Main thread.
class NudgeCenter {
public:
    using Background = std::function<void(std::function<void()>)>;
    // Blocks: one reading of the machine and the clock.
    using Read = std::function<NudgeRules::Reading()>;
    // Blocks: the AI's line for the happening the set line tells of at that moment, or none.
    using Writer = std::function<std::optional<std::string>(const std::string& setLine, double now)>;

    struct Hooks {
        std::function<NudgeRules::Choice()> choice;
        std::function<bool()> polite;
        // The user's own lines by line key.
        std::function<std::map<std::string, std::string>()> lines;
        // The program that has used much of the processor for minutes, if any; read on the main thread.
        std::function<std::optional<std::string>()> runaway;
        // Says the line; true when it was shown.
        std::function<bool(const std::string& line)> say;
        // Hands a said nudge's line to the phone when its happening is chosen there.
        std::function<void(const Nudge& nudge, const std::string& line)> push;
        // Tells the day's fortune when it is wanted and not told yet today.
        std::function<void(const NudgeRules::Reading& reading)> morning;
        // Who writes the lines now: empty while the user's AI does not (switched off, none found).
        std::function<Writer()> writer;
    };

    // Seconds between rounds; a test run may shorten it.
    static inline double interval = 60;
    // Where the machine is read from; a test run may point it at a folder of its own.
    static inline std::string root = "/";
    // A test run starts no rounds unless it asks for them, so no other walk meets their lines.
    static inline bool held = false;

    NudgeCenter(platform::MainQueue& queue, Background background, Read read, Hooks hooks);
    NudgeCenter(const NudgeCenter&) = delete;
    NudgeCenter& operator=(const NudgeCenter&) = delete;

    // Over the machine, the shared settings and the shared speech bubbles.
    static NudgeCenter& shared();

    // A round now, then one every interval; nothing while held.
    void start();
    // One round: reads in the background, then decides and says on the main thread.
    void round();

    // The line of a nudge: the user's own version for its key, filled in, else the canned line
    // `pick` (wrapping) of the speech level.
    static std::string line(const Nudge& nudge, bool polite, std::size_t pick,
                            const std::optional<std::map<std::string, std::string>>& saved = std::nullopt);

private:
    void decide(NudgeRules::Reading reading);
    void tell(const Nudge& nudge, const NudgeRules::Reading& reading, const std::string& said);

    platform::MainQueue& queue_;
    Background background_;
    Read read_;
    Hooks hooks_;
    NudgeRules::State state_;
    // A round's reading, or its AI line, is on its way; the next round waits for it.
    bool busy_ = false;
    platform::Cancellable timer_;
};

}  // namespace kettlemoor
