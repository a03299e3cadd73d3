/*
 * Implements the desktop rug as two cooperating windows: a click-through one that paints the
 * rendered picture and a hotspot panel that takes the mouse and forwards its events to onMouse.
 * The frame has to be set before a picture is shown, because the picture's place is worked out
 * from the window height at that moment.
 */
#include "Kettlemoor/App/Rug/RugWindow.hpp"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"

namespace kettlemoor {
namespace {

// Any level below the floating characters' puts the click panel just above the desktop.
constexpr int kRugLevel = 1;

class PictureWindow final : public desktop::OverlayWindow {
public:
    PictureWindow() : OverlayWindow(Layer::aboveDesktop) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setInputRegion(QRegion());  // click-through: the click panel takes the rug's clicks
    }

    void setPicture(const RugFrame& picture) {
        const tessel::RGBAImage& pixels = picture.image;
        // This QImage only borrows the frame's bytes, with rows packed at four bytes a pixel;
        // copy() gives the window its own pixels, since paintEvent runs after the caller's frame
        // may be gone.
        image_ = QImage(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4,
                        QImage::Format_RGBA8888_Premultiplied)
                     .copy();
        // The area is in the window's points with y up; Qt's origin is the top left.
        const desktop::Rect& a = picture.area;
        // In a window 800 high, an area with y 100 and height 200 has maxY 300, so its top lands
        // at 500. A later setFrame does not recompute this.
        target_ = QRectF(a.x, frame().height - a.maxY(), a.width, a.height);
        // Without a compositing manager the clear pixels would show black: cut the window to the rug.
        if (!compositing() && !image_.isNull()) {
            // The image is scaled to its drawn size first, so that the mask matches what
            // paintEvent draws, and then moved to the same place.
            QRegion shape(QBitmap::fromImage(image_.scaled(target_.size().toSize()).createAlphaMask()));
            shape.translate(target_.topLeft().toPoint());
            setPaintedShape(shape);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Source mode replaces the old pixels with clear ones; blending a transparent colour over
        // them would leave the previous picture visible. This happens before the null check, so an
        // empty picture clears the window.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        if (image_.isNull()) return;
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target_, image_);
    }

private:
    QImage image_;
    QRectF target_;
};

class DesktopRugWindow final : public RugWindow {
public:
    DesktopRugWindow() {
        // onMouse is looked up at each event, so it may be assigned or replaced after
        // construction, and events without a handler are ignored.
        hot_.onMouse = [this](const HotspotPanel::MouseEvent& e) {
            if (onMouse) onMouse(e);
        };
    }

    void setFrame(const desktop::Rect& global) override { picture_.setFrame(global); }
    desktop::Rect frame() const override { return picture_.frame(); }
    bool isVisible() const override { return picture_.isVisible(); }
    void showInFront() override {
        // An already visible window is only raised, not shown again.
        if (!picture_.isVisible()) picture_.showWithoutActivating();
        picture_.raiseInLayer();
    }
    void hide() override { picture_.hide(); }
    void showPicture(const RugFrame& picture) override { picture_.setPicture(picture); }

    void placeHotspot(const desktop::Rect& frame, const HotspotShape& shape) override {
        hot_.place(frame, shape, kRugLevel, picture_.winId());
    }
    void hideHotspot() override { hot_.hide(); }
    void popMenu(const std::vector<QAction*>& items) override { FriendMenu::pop(items, QCursor::pos()); }

private:
    PictureWindow picture_;
    HotspotPanel hot_;
};

}  // namespace

std::unique_ptr<RugWindow> RugWindow::onDesktop() { return std::make_unique<DesktopRugWindow>(); }

}  // namespace kettlemoor
