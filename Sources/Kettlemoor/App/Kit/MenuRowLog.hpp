#pragma once

#include <QObject>

namespace kettlemoor {

// For the test runs: where each row of a menu is on the screen whenever a menu comes up, through
// HotspotPanel::qaLog, as a "menu shown" line and then one "menu row X Y W H TITLE" line for each
// row with a title, so a script can choose a row by what it says.
class MenuRowLog : public QObject {
public:
    // Watches every menu of the application from now on; nothing is logged while qaLog is unset.
    static void start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kettlemoor
