#pragma once

#include <QImage>

#include "Platform/Signal.hpp"
#include "ViewKit/Color.hpp"

class QSystemTrayIcon;

namespace kettlemoor {

class DriftCenter;

// Today's focus and drift as a small ring in the system tray, there while the day record and
// its ring setting are both on; a click opens the day window.
class DayRing {
public:
    // Made on first use over the shared guard; it follows the guard's ring notices from then on
    // and brings the item in line at once, so a ring switched on before launch shows right away.
    static DayRing& shared();

    // Adds, redraws or removes the item from the settings and today's record.
    void update();

    // The ring at `side` points (two pixels per point): the track, a green arc for the focus
    // share from the top clockwise and an orange arc for the drift share.
    static QImage image(int focus, int drift, int side, viewkit::Appearance appearance);

private:
    explicit DayRing(DriftCenter& center);
    DriftCenter& center_;
    QSystemTrayIcon* item_ = nullptr;
    platform::Subscription notices_;
};

}  // namespace kettlemoor
