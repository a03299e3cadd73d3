#pragma once

#include <functional>

#include <QWidget>

#include "Kettlemoor/App/Weather/WeatherPress.hpp"

namespace desktop {
class OverlayWindow;
}

namespace kettlemoor {

class WeatherWindow;

// The view that holds the weather scene inside its desktop panel and turns the mouse into the
// window's gestures: a press that moves the pointer drags the panel (its new place is stored), a
// press that leaves the panel where it was is a click, and a right click or a Control-click opens
// the window's menu followed by the shared one. Accessibility sees one picture named after the
// weather. The first click counts even while another program is in front.
class WeatherHostView : public QWidget {
    Q_OBJECT

public:
    WeatherHostView(desktop::OverlayWindow& panel, QWidget* parent);

    // The model the gestures go to; none: clicks and the menu do nothing, drags only move.
    void setOwner(WeatherWindow* owner) { owner_ = owner; }
    WeatherWindow* owner() const { return owner_; }

    // The accessibility label: "날씨 창문: " and the weather's summary.
    std::function<std::string()> summary;
    QString accessibleLabel() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void openMenu(QPoint at);

    desktop::OverlayWindow& panel_;
    WeatherWindow* owner_ = nullptr;
    WeatherPress press_;
};

}  // namespace kettlemoor
