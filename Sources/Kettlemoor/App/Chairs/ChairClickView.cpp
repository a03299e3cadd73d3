/*
 * Turns Qt mouse events on the chair's button into HotspotPanel events in global points and hands
 * them to onMouse. The handlers accept events of other buttons too, without sending them, and do
 * not call the base class, so the mouse never triggers the button's own clicked signal.
 */
#include "Kettlemoor/App/Chairs/ChairClickView.hpp"

#include <QMouseEvent>

#include "Desktop/Screens.hpp"

namespace kettlemoor {

ChairClickView::ChairClickView(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ChairClickView::send(HotspotPanel::MouseEvent::Type type, const QMouseEvent& event) {
    const QPointF at = event.globalPosition();
    HotspotPanel::MouseEvent sent;
    sent.type = type;
    sent.location = desktop::Screens::shared().space().toGlobal(desktop::Point{at.x(), at.y()});
    sent.control = event.modifiers().testFlag(Qt::ControlModifier);
    onMouse(sent);
}

void ChairClickView::mousePressEvent(QMouseEvent* event) {
    using Type = HotspotPanel::MouseEvent::Type;
    if (event->button() == Qt::LeftButton) send(Type::leftDown, *event);
    if (event->button() == Qt::RightButton) send(Type::rightDown, *event);
    event->accept();
}

void ChairClickView::mouseMoveEvent(QMouseEvent* event) {
    // Asks buttons(), the buttons held down, because button() is always Qt::NoButton for a move
    // event.
    if (event->buttons().testFlag(Qt::LeftButton)) send(HotspotPanel::MouseEvent::Type::leftDragged, *event);
    event->accept();
}

void ChairClickView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) send(HotspotPanel::MouseEvent::Type::leftUp, *event);
    event->accept();
}

}  // namespace kettlemoor
