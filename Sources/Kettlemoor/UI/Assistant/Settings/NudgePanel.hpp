#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The nudge panel, "먼저 말 걸기": how often the character speaks first, whether the user's AI
// phrases those lines, the work-day reminders, the morning fortune and a one-hour mute. Main
// thread.
class NudgePanel {
public:
    explicit NudgePanel(std::shared_ptr<SettingsPageState> state) : state_(std::move(state)) {}

    viewkit::View body() const;

    // Muted when a mute time is set and now is earlier than it; worked out on every draw.
    bool muted() const;
    // "1시간 조용히": mute for an hour and take down the line now shown.
    void muteForAnHour() const;
    // "다시 말하기".
    void unmute() const;

private:
    viewkit::View muteRow() const;
    // Under the AI switch while it is on: who writes the lines now.
    viewkit::View aiNote() const;
    // Why the user's AI cannot write the lines now, or none when it can.
    std::optional<std::string> noWriter() const;

    std::shared_ptr<SettingsPageState> state_;
};

}  // namespace kettlemoor
