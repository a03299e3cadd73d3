/*
 * Shows one view in an overlay panel sized to it, and passes clicks and hover on through
 * callbacks. present measures the view and stores its size, which replace then hands to the
 * caller's placing function, so a moved anchor needs no new measuring.
 */
#include "Desktop/Windows/BubbleWindow.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "ViewKit/Host/ViewHost.hpp"

namespace desktop {

BubbleWindow::BubbleWindow()
    : OverlayWindow(Layer::aboveWindows), host_(std::make_unique<viewkit::ViewHost>([this] { return view_; })) {
    setInputEverywhere();
}

BubbleWindow::~BubbleWindow() = default;

void BubbleWindow::present(viewkit::View view, const std::function<Point(Size)>& place) {
    view_ = std::move(view);
    // The host fetches view_ through its callback, so the view is stored first and rebuilt before
    // it is measured.
    host_->rebuild();
    const QSizeF fitting = host_->fittingSize();
    size_ = {fitting.width(), fitting.height()};
    host_->setSize(fitting);
    replace(place);
    update();
    if (!isVisible()) showWithoutActivating();
}

void BubbleWindow::replace(const std::function<Point(Size)>& place) {
    const Point origin = place(size_);
    setFrame({origin.x, origin.y, size_.width, size_.height});
}

void BubbleWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode overwrites the pixels; blending transparent over them would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    host_->paint(painter);
}

void BubbleWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }

void BubbleWindow::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the panel before its release is no click.
    if (rect().contains(event->position().toPoint())) onClick();
}

void BubbleWindow::enterEvent(QEnterEvent*) { onHover(true); }

void BubbleWindow::leaveEvent(QEvent*) { onHover(false); }

}  // namespace desktop
