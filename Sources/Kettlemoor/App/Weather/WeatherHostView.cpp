/*
 * Turns the mouse events of the view into calls on a WeatherPress and carries out its answers: a
 * move may set a new panel frame, and a release reaches the owner as a click or as a finished
 * drag. Pointer and panel origin are both taken in global points, so the press can subtract one
 * from the other. The code also gives Qt an accessible interface, which asks the summary callback
 * for the name at each request.
 */
#include "Kettlemoor/App/Weather/WeatherHostView.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// The host view is one picture to assistive technology.
class WeatherHostAccessible : public QAccessibleWidget {
public:
    explicit WeatherHostAccessible(WeatherHostView* view) : QAccessibleWidget(view, QAccessible::Graphic) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<WeatherHostView*>(widget())->accessibleLabel();
        return QAccessibleWidget::text(kind);
    }
};

// Qt calls an installed factory with the class names of widgets of other kinds too; null leaves
// those to the other factories.
QAccessibleInterface* accessibleFor(const QString& key, QObject* object) {
    if (key != QLatin1String(WeatherHostView::staticMetaObject.className())) return nullptr;
    auto* view = qobject_cast<WeatherHostView*>(object);
    return view ? new WeatherHostAccessible(view) : nullptr;
}

// Qt's y grows downwards and that of global points upwards; without the conversion the panel would
// move against the pointer vertically.
desktop::Point globalPoint(const QMouseEvent* event) {
    const QPointF p = event->globalPosition();
    return desktop::Screens::shared().space().toGlobal(desktop::Point{p.x(), p.y()});
}

}  // namespace

WeatherHostView::WeatherHostView(desktop::OverlayWindow& panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    // The static initialiser runs once, however many views are made, so the factory is not
    // installed again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

QString WeatherHostView::accessibleLabel() const {
    return QString::fromStdString(tessel::L("날씨 창문: %@", summary ? summary() : std::string()));
}

void WeatherHostView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    // This branch returns before press_.down(), so releasing the button of a Control-click finds
    // no start and ends as none, not as a click.
    if (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && control)) {
        openMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) press_.down(globalPoint(event), panel_.frame().origin());
}

void WeatherHostView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const std::optional<desktop::Point> origin = press_.drag(globalPoint(event));
    if (!origin) return;
    // The drag yields an origin alone; the size is read from the panel at each move, so a resize
    // in between is kept.
    const desktop::Rect frame = panel_.frame();
    panel_.setFrame({origin->x, origin->y, frame.width, frame.height});
}

void WeatherHostView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    switch (press_.up(panel_.frame().origin())) {
        case WeatherPress::Outcome::click:
            if (owner_) owner_->clicked();
            break;
        case WeatherPress::Outcome::moved:
            if (owner_) owner_->dragEnded();
            break;
        case WeatherPress::Outcome::none:
            break;
    }
}

void WeatherHostView::openMenu(QPoint at) {
    if (!owner_) return;
    FriendMenu::pop(owner_->menuItems(), at);
}

}  // namespace kettlemoor
