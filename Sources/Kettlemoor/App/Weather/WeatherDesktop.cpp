/*
 * Keeps the desktop weather panel in step with the window's state and the app's settings. start()
 * connects the observers once; later changes reach update() through the debouncer, and it either
 * hides the panel and stops the weather timer or makes, fits and shows the panel. Sleep and
 * session signals go straight to setAsleep() instead.
 */
#include "Kettlemoor/App/Weather/WeatherDesktop.hpp"

#include "Desktop/Screens.hpp"
#include "Desktop/SessionWatcher.hpp"
#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Weather/WeatherDesktopPanel.hpp"
#include "Kettlemoor/App/Weather/WeatherFrame.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"

namespace kettlemoor {

WeatherDesktop::WeatherDesktop(WeatherWindow& window, WeatherService& service, platform::MainQueue& queue)
    : window_(window), service_(service), queue_(queue), soon_(queue, [this] { update(); }), weatherTimer_(queue) {}

// The window was given a bare pointer to the panel, so it is cleared before panel_ is destroyed.
WeatherDesktop::~WeatherDesktop() { window_.setPanel(nullptr); }

WeatherDesktop& WeatherDesktop::shared() {
    // Allocated once and never deleted, so the destructor does not run for the shared object at
    // program exit.
    static WeatherDesktop* desktop =
        new WeatherDesktop(WeatherWindow::shared(), WeatherService::shared(), platform::MainQueue::shared());
    return *desktop;
}

void WeatherDesktop::start() {
    if (started_) return;
    started_ = true;
    soon_.watch(window_.didChange);
    soon_.watch(AppSettings::shared().willChange);
    session_ = std::make_unique<desktop::SessionWatcher>();
    watches_.push_back(session_->screensDidSleep.connect([this] { setAsleep(true); }));
    watches_.push_back(session_->screensDidWake.connect([this] { setAsleep(false); }));
    watches_.push_back(session_->sessionDidResignActive.connect([this] { setAsleep(true); }));
    watches_.push_back(session_->sessionDidBecomeActive.connect([this] { setAsleep(false); }));
    watches_.push_back(DesktopKit::displayOptionsChanged().connect([this] { window_.windowDidChangeOcclusionState(); }));
    update();
}

void WeatherDesktop::setAsleep(bool asleep) {
    // The new state is set before the window is told to look again, so that look can take it into
    // account.
    window_.setAsleep(asleep);
    window_.windowDidChangeOcclusionState();
}

void WeatherDesktop::update() {
    if (!window_.on() || HotspotPanel::qaInert) {
        // Nothing refreshes the weather while the panel is hidden. The panel itself is kept, so
        // showing it again needs no new placing.
        weatherTimer_.stop();
        if (panel_) {
            panel_->hide();
            window_.windowDidChangeOcclusionState();
        }
        return;
    }

    const double scale = WeatherFrame::scale(window_.sizeStep());
    window_.useLook(SpriteLook(AppSettings::shared()), 2 * scale);
    if (!panel_) {
        panel_ = std::make_unique<WeatherDesktopPanel>(window_, service_, queue_);
        window_.setPanel(panel_.get());
        const auto& screens = desktop::Screens::shared().space().screens();
        const desktop::Rect visible = screens.empty() ? desktop::Rect{} : screens.front().visibleFrame;
        // The place is set only when the panel is made; later updates leave it where it stands.
        // Without a screen the corner is worked out from an empty rectangle.
        panel_->setOrigin(window_.storedOrigin().value_or(
            WeatherWindow::cornerOrigin(visible, WeatherFrame::sceneSize(window_.sizeStep()).width)));
    }
    panel_->fit(window_.sizeStep());
    panel_->setOnTop(window_.onTop());
    panel_->show();
    window_.windowDidChangeOcclusionState();

    // Showing refreshes at once and then every 600 seconds. While the timer runs, further updates,
    // such as a new size step, cause no extra refresh.
    if (!weatherTimer_.running()) {
        service_.refresh(queue_.clock().now());
        weatherTimer_.start(refreshEvery, 30, [this] { service_.refresh(queue_.clock().now()); });
    }
}

}  // namespace kettlemoor
