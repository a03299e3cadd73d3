#pragma once

#include "Desktop/Geometry.hpp"

namespace kettlemoor {

// The desktop panel that shows the weather orb, as the weather window's model sees it. Frames and
// origins are in global points (origin at the bottom left of the first screen, y up).
class WeatherPanel {
public:
    virtual ~WeatherPanel() = default;

    virtual desktop::Rect frame() const = 0;
    // Moves the panel's lower-left corner there.
    virtual void setOrigin(desktop::Point origin) = 0;
    // The panel is shown (ordered in), whether or not anything covers it.
    virtual bool isOnScreen() const = 0;
    // At least part of the panel can be seen: shown, exposed and the screen not locked or asleep.
    virtual bool isSeen() const = 0;
};

}  // namespace kettlemoor
