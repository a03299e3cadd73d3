/*
 * Shows a layer tree in an overlay window of its own. The window carries a single child, the
 * canvas, which paints the shared host layer; whoever changes that layer calls redisplay to have
 * it painted again.
 */
#include "Kettlemoor/App/FolderFriends/FolderStripWindow.hpp"

#include <QPaintEvent>
#include <QPainter>

#include "Platform/MainQueue.hpp"

namespace kettlemoor {

class FolderStripWindow::Canvas final : public QWidget {
public:
    // The canvas shares ownership of the layer, so the tree lives at least as long as the widget
    // that paints it.
    Canvas(std::shared_ptr<SceneLayer> host, QWidget* parent) : QWidget(parent), host_(std::move(host)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Marks are drawn for the uptime of the main queue's clock, so their times have to come
        // from that same clock.
        host_->render(painter, platform::MainQueue::shared().clock().uptime());
    }

private:
    std::shared_ptr<SceneLayer> host_;
};

// canvas_ is a Qt child of window_, which deletes it; window_ therefore has to be initialised
// first, and canvas_ is never deleted here.
FolderStripWindow::FolderStripWindow(std::shared_ptr<SceneLayer> host)
    : window_(std::make_unique<desktop::OverlayWindow>(desktop::OverlayWindow::Layer::aboveWindows)),
      canvas_(new Canvas(std::move(host), window_.get())) {
    window_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window_->setInputRects({});
}

FolderStripWindow::~FolderStripWindow() = default;

desktop::Rect FolderStripWindow::frame() const { return window_->frame(); }

void FolderStripWindow::setFrame(const desktop::Rect& frame) {
    window_->setFrame(frame);
    // The canvas is no part of a layout, so it has to be resized along with the window.
    canvas_->setGeometry(window_->rect());
}

bool FolderStripWindow::isVisible() const { return window_->isVisible(); }

// Raises a strip that is already showing too, which puts it back in front within its layer.
void FolderStripWindow::orderFront() {
    if (!window_->isVisible()) window_->showWithoutActivating();
    window_->raiseInLayer();
}

void FolderStripWindow::orderOut() { window_->hide(); }

void FolderStripWindow::redisplay() { canvas_->update(); }

double FolderStripWindow::backingScale() const { return window_->devicePixelRatioF(); }

WId FolderStripWindow::windowId() const { return window_->winId(); }

}  // namespace kettlemoor
