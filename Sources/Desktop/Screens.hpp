#pragma once

#include <QObject>

#include "Desktop/ScreenSpace.hpp"
#include "Platform/Signal.hpp"

class QScreen;

namespace desktop {

// The attached monitors as Qt reports them, each visible frame without the work area's edges
// and the panels standing on that monitor, kept as a ScreenSpace and announced when monitors
// come, go or change.
class Screens : public QObject {
    Q_OBJECT

public:
    // Needs the QGuiApplication; made on first use.
    static Screens& shared();

    const ScreenSpace& space() const { return space_; }
    // After a monitor was added, removed or moved, or the work area changed.
    platform::Signal<> changed;

private:
    Screens();
    void rebuild();
    void watch(QScreen* screen);

    ScreenSpace space_;
};

}  // namespace desktop
