#include "Desktop/Windows/TitleRoom.hpp"

#include <cmath>

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace desktop {
namespace {

constexpr const char* titleRoomMark = "kettlemoorTitleRoom";

// Adds the room before the box's own show handler fixes its size from its layout; a box lays
// itself out anew when its texts or icon change, so the mark sits on the layout.
class TitleRoomWatch final : public QObject {
public:
    explicit TitleRoomWatch(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* box = qobject_cast<QMessageBox*>(watched);
        auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
        if (!grid || grid->property(titleRoomMark).toBool()) return false;
        grid->setProperty(titleRoomMark, true);
        grid->addItem(new QSpacerItem(titleBarWidth(box->windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
        return false;
    }
};

}  // namespace

int titleBarWidth(const QString& title) {
    // The bar's icon, its minimise, maximise and close buttons and the margins between them, as
    // the usual X11 window managers draw them.
    constexpr int barControls = 160;
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(title))) + barControls;
}

void keepBoxTitlesWhole(QApplication& app) { app.installEventFilter(new TitleRoomWatch(&app)); }

}  // namespace desktop
