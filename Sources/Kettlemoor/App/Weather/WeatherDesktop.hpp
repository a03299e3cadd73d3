#pragma once

#include <memory>
#include <vector>

#include "Platform/Debouncer.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "Platform/Timer.hpp"

namespace desktop {
class SessionWatcher;
}

namespace kettlemoor {

class WeatherDesktopPanel;
class WeatherService;
class WeatherWindow;

// Shows the weather window on the desktop while it is switched on: makes its panel on first
// need, puts it where it was last left (or in the lower right corner of the first screen), sizes
// it for the size step, keeps it above the windows or just above the desktop, gives the scene the
// character's frames for the chosen look, pauses it while the screen sleeps or the session is
// away, and keeps the weather fresh while it shows (the service loads at most every 30 minutes).
class WeatherDesktop {
public:
    static constexpr double refreshEvery = 600;

    WeatherDesktop(WeatherWindow& window, WeatherService& service, platform::MainQueue& queue);
    ~WeatherDesktop();
    WeatherDesktop(const WeatherDesktop&) = delete;
    WeatherDesktop& operator=(const WeatherDesktop&) = delete;

    // The program's, over the shared window and service.
    static WeatherDesktop& shared();

    // Wires the observers and shows the window when it is on; once.
    void start();

private:
    void update();
    void setAsleep(bool asleep);

    WeatherWindow& window_;
    WeatherService& service_;
    platform::MainQueue& queue_;
    std::unique_ptr<WeatherDesktopPanel> panel_;
    std::unique_ptr<desktop::SessionWatcher> session_;
    platform::Debouncer soon_;
    platform::Timer weatherTimer_;
    std::vector<platform::Subscription> watches_;
    bool started_ = false;
};

}  // namespace kettlemoor
