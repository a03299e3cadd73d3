#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// Where the desktop has no system tray, the status menu shows nowhere: at the first start without
// one the character says, once, in a bubble that can be closed, that its right-click holds the
// menu. The saying is remembered in the settings; a start with a tray says nothing and remembers
// nothing. What the user lost is told first: the hint waits while such a notice is on screen, and
// settings that had to be set aside held the mark of a start that said it already, so a start
// over fresh defaults after that says nothing. Main thread.
class TraylessHint {
public:
    struct Desk {
        std::function<bool()> trayShown;
        // Whether the character is on screen to be right-clicked.
        std::function<bool()> characterShown;
        // Whether the bubble tells of a loss, which the user closes first.
        std::function<bool()> lossShown;
        // Says the line in a closable bubble; true when the bubble took it.
        std::function<bool(const std::string&)> say;
    };

    static constexpr std::string_view toldKey = "nubbin.traylessHint";
    // A tray that comes up with the session has docked the status icon by then.
    static constexpr double firstLook = 3;
    // While the character is not out yet, or the bubble is taken, it looks again this often, as
    // many times; a start that never got to say it leaves it to the next one.
    static constexpr double lookEvery = 2;
    static constexpr int looks = 30;

    TraylessHint(platform::SettingsStore& defaults, platform::MainQueue& queue, Desk desk);
    TraylessHint(const TraylessHint&) = delete;
    TraylessHint& operator=(const TraylessHint&) = delete;

    // Over the program's settings, bubble, tray and character.
    static TraylessHint& shared();

    // A test run says the hint only when its option asks for it, after this many seconds.
    inline static std::optional<double> testRunWait;

    static std::string line();
    // Once, after the launch: the user's own start, or a test run that asked for it.
    static void launch();
    // Once, after the launch; the first look after that many seconds.
    void start(double wait = firstLook);

private:
    void look(int left);

    platform::SettingsStore& defaults_;
    platform::MainQueue& queue_;
    Desk desk_;
    platform::Cancellable next_;
};

}  // namespace kettlemoor
