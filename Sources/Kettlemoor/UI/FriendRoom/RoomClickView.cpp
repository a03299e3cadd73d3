/*
 * Translates Qt mouse events into RoomMouse values and calls onMouse synchronously from within the
 * handler. Events are accepted even when their button is not reported, since Qt would otherwise
 * offer them to the parent widget.
 */
#include "Kettlemoor/UI/FriendRoom/RoomClickView.hpp"

#include <QMouseEvent>

#include "Desktop/Screens.hpp"

namespace kettlemoor {

RoomClickView::RoomClickView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);  // moves without a button held are no drags
}

void RoomClickView::pass(RoomMouse::Kind kind, const QMouseEvent& event, int clicks) {
    const QPointF at = event.globalPosition();
    const desktop::Point global = desktop::Screens::shared().space().toGlobal(desktop::Point{at.x(), at.y()});
    onMouse(RoomMouse{kind, global, clicks});
}

void RoomClickView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        pass(RoomMouse::Kind::rightDown, *event, 1);
    } else if (event->button() == Qt::LeftButton) {
        pass(RoomMouse::Kind::down, *event, 1);
    }
    event->accept();
}

// Qt sends this in place of the second press, so a double click arrives as down 1, up, down 2, up.
void RoomClickView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pass(RoomMouse::Kind::down, *event, 2);
    event->accept();
}

void RoomClickView::mouseMoveEvent(QMouseEvent* event) {
    // Tests buttons(), the ones held now; button() names none for a move.
    if (event->buttons() & Qt::LeftButton) pass(RoomMouse::Kind::dragged, *event, 1);
    event->accept();
}

void RoomClickView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button reports a release, so a rightDown has no up to follow it.
    if (event->button() == Qt::LeftButton) pass(RoomMouse::Kind::up, *event, 1);
    event->accept();
}

}  // namespace kettlemoor
