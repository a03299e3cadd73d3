#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {

// The four-line introduction the character says in speech bubbles; a click on a line brings the
// next one. Each line is held for a minute, so it replaces whatever was being said, but for a
// loss the user has not closed yet: the tour then starts once that is closed. The line on
// how to open the dashboard names the tray where there is one, else the character's right-click:
// the tour starts from the dashboard, which closes for it.
class Tour {
public:
    static constexpr int lineCount = 4;
    static constexpr double lineSeconds = 60;
    static constexpr const char* seenKey = "tourSeen";

    // persona: the character's voice now; today: the date the lines are flavoured with; trayShown:
    // whether the desktop has a tray for the item (none when not given).
    Tour(std::function<tessel::Persona()> persona, std::function<tessel::Persona::Day()> today,
         std::function<bool()> trayShown = {});
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    // Over the program's settings and the wall clock.
    static Tour& shared();

    static std::array<std::string, lineCount> lines(bool polite, bool tray);

    // Says line index (0 to 3) through service: true when it was accepted (or handed to the main
    // thread), false when the index is out of range or the service refused it.
    bool show(int index, SpeechBubbleCenter& service);

    // The guide sheet's start: line 0 as a line the user asked for, so neither the mute nor quiet
    // mode holds it back. On success "tourSeen" is written to defaults; otherwise the tour
    // forgets it was asked.
    bool begin(SpeechBubbleCenter& service, platform::SettingsStore& defaults);

    bool asked() const { return asked_; }
    std::optional<int> step() const { return step_; }

private:
    std::function<tessel::Persona()> persona_;
    std::function<tessel::Persona::Day()> today_;
    std::function<bool()> trayShown_;
    bool asked_ = false;
    std::optional<int> step_;
    std::optional<std::string> shown_;
};

}  // namespace kettlemoor
