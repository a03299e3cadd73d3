#pragma once

#include <memory>

#include "Kettlemoor/App/Weather/WeatherPanel.hpp"
#include "Kettlemoor/UI/Weather/WeatherSceneView.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace desktop {
class OverlayWindow;
}
namespace viewkit {
class HostWidget;
}

namespace kettlemoor {

class WeatherHostView;
class WeatherService;
class WeatherWindow;

// The weather orb on the desktop: a borderless panel that never takes the focus, exactly the
// scene's size for the window's size step, showing the scene inside its host view. It takes the
// pointer only on the orb and its stand (an input shape from the window's hit shape); everywhere
// else clicks reach what lies below. It tells the window when it is shown, hidden, covered or
// uncovered.
class WeatherDesktopPanel final : public WeatherPanel {
public:
    WeatherDesktopPanel(WeatherWindow& window, WeatherService& service, platform::MainQueue& queue);
    ~WeatherDesktopPanel() override;
    WeatherDesktopPanel(const WeatherDesktopPanel&) = delete;
    WeatherDesktopPanel& operator=(const WeatherDesktopPanel&) = delete;

    desktop::Rect frame() const override;
    void setOrigin(desktop::Point origin) override;
    bool isOnScreen() const override;
    bool isSeen() const override;

    // Sizes the panel for a size step, keeping its origin, and shapes its clickable area.
    void fit(int sizeStep);
    // Above the windows, or just above the desktop.
    void setOnTop(bool onTop);
    void show();
    void hide();

private:
    class ExposureWatch;
    void watchExposure();

    WeatherWindow& window_;
    WeatherService& service_;
    platform::MainQueue& queue_;
    WeatherSceneView scene_;
    std::unique_ptr<desktop::OverlayWindow> panel_;
    WeatherHostView* hostView_ = nullptr;    // a child of panel_
    viewkit::HostWidget* sceneHost_ = nullptr;  // a child of hostView_
    std::unique_ptr<ExposureWatch> exposure_;
    platform::Subscription ticked_;
};

}  // namespace kettlemoor
