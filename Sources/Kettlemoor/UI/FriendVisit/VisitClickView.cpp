#include "Kettlemoor/UI/FriendVisit/VisitClickView.hpp"

namespace kettlemoor {

VisitClickView::VisitClickView(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { onClick(); });
}

// The character inside draws itself; the button has no face of its own.
void VisitClickView::paintEvent(QPaintEvent*) {}

}  // namespace kettlemoor
