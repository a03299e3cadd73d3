#include "Kettlemoor/App/Clones/ClonePanel.hpp"

#include <cmath>
#include <map>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QColor>
#include <QFont>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/Clones/ClonePaint.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "Platform/Cancellable.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr double kMarkFrame = 1.0 / 30;

class DesktopClonePanel;

class CloneCanvas final : public QWidget {
public:
    CloneCanvas(DesktopClonePanel& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DesktopClonePanel& owner_;
};

class DesktopClonePanel final : public ClonePanel, public desktop::OverlayWindow {
public:
    DesktopClonePanel(platform::MainQueue& queue, bool hidden)
        : OverlayWindow(Layer::aboveDesktop), queue_(queue), marks_(queue, {}), canvas_(new CloneCanvas(*this, this)) {
        setInputRects({});
        // Screenshot runs: never mapped, though it draws; a clear window would still show without a
        // compositing manager.
        if (hidden) setAttribute(Qt::WA_DontShowOnScreen);
    }

    void setFrame(const desktop::Rect& frame) override {
        OverlayWindow::setFrame(frame);
        marks_.setBounds({0, 0, frame.width, frame.height});
        canvas_->setGeometry(rect());
    }
    desktop::Rect frame() const override { return OverlayWindow::frame(); }
    std::optional<WId> windowId() const override {
        return internalWinId() ? std::optional<WId>(internalWinId()) : std::nullopt;
    }
    void orderFront() override {
        if (!QWidget::isVisible()) showWithoutActivating();
        raiseInLayer();
    }
    void orderOut() override {
        markTimer_.cancel();
        hide();
    }
    bool isVisible() const override { return QWidget::isVisible(); }
    double backingScale() const override { return devicePixelRatioF(); }

    void draw(std::vector<ClonePose> poses) override {
        // The panel spans the whole screen: only where a changed clone's pixels were and are now is
        // painted again, so a clone that stands still, or a bob step of another, costs the X
        // server and the compositor nothing for it.
        const ClonePaint::Inked inked = [this](const ClonePose& pose) {
            return ClonePaint::inBox(pose, picture(pose, backingScale()).inked);
        };
        const QRegion dirty = ClonePaint::changed(poses_, poses, frame().height, inked);
        poses_ = std::move(poses);
        if (!dirty.isEmpty()) repaintDirectly(dirty);
    }

    void pop(std::string_view text, MarkColor color, const desktop::Rect& over, bool still) override {
        FriendMark::pop(text, color, over, marks_, still, backingScale());
        repaintMarks();
        // Repaints while a mark floats; the clones' own timer may be slow or stopped.
        if (markTimer_.pending()) return;
        markTimer_ = queue_.every(kMarkFrame, kMarkFrame / 10, [this] {
            repaintMarks();
            if (marks_.marks().empty()) markTimer_.cancel();
        });
    }

    void setTag(std::optional<desktop::Point> at) override {
        if (tag_ == at) return;
        if (tag_) repaintDirectly(tagBadge(*tag_).toAlignedRect().adjusted(-1, -1, 1, 1));
        tag_ = at;
        if (tag_) repaintDirectly(tagBadge(*tag_).toAlignedRect().adjusted(-1, -1, 1, 1));
    }

    QImage render(const desktop::Rect& area, double scale) const override {
        QImage image(std::max(1, static_cast<int>(std::ceil(area.width * scale))),
                     std::max(1, static_cast<int>(std::ceil(area.height * scale))), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(scale, scale);
        // The area's top left goes to the picture's origin.
        painter.translate(-area.x, area.maxY() - frame().height);
        paint(painter, QRectF(area.x, frame().height - area.maxY(), area.width, area.height).toAlignedRect(), scale);
        return image;
    }

    // Paints what lies inside `region` (the canvas's points), at `scale` pixels per point; the
    // painter is clipped to it.
    void paint(QPainter& painter, const QRegion& region, double scale) const {
        const QTransform base = painter.transform();
        const ClonePaint::Inked inked = [&](const ClonePose& pose) {
            return ClonePaint::inBox(pose, picture(pose, scale).inked);
        };
        for (const ClonePose& pose : poses_) {
            if (!region.intersects(ClonePaint::area(pose, frame().height, inked))) continue;
            painter.setTransform(ClonePaint::onWidget(pose, frame().height) * base);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, pose.smooth);
            painter.drawImage(ClonePaint::box(pose), picture(pose, scale).bitmap);
        }
        painter.setTransform(base);
        if (tag_) paintTag(painter, *tag_);
        marks_.paint(painter, queue_.clock().uptime());
    }

protected:
    void showEvent(QShowEvent* event) override {
        OverlayWindow::showEvent(event);
        if (onVisibility) onVisibility(true);
    }
    void drawContent(QPainter& painter, const QRegion& dirty) override { paint(painter, dirty, backingScale()); }

private:
    // The panel spans the screen: only the marks' own area is painted again while they float,
    // and the area they covered before, so that a mark that is gone is wiped.
    void repaintMarks() {
        const QRegion area = marks_.area();
        repaintDirectly(area + marksArea_);
        marksArea_ = area;
    }

    QRectF tagBadge(desktop::Point at) const {
        return {at.x - kTagWidth / 2, frame().height - at.y - kTagHeight / 2, kTagWidth, kTagHeight};
    }

    void paintTag(QPainter& painter, desktop::Point at) const {
        const QRectF badge = tagBadge(at);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        const RGB8 orange = rgb(MarkColor::orange);
        painter.setBrush(QColor(orange.r, orange.g, orange.b));
        painter.drawRoundedRect(badge, kTagRadius, kTagRadius);
        QFont font = painter.font();
        font.setPixelSize(kTagFont);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QString::fromStdString(tessel::L("술래")));
    }

    static constexpr double kTagWidth = 30;
    static constexpr double kTagHeight = 14;
    static constexpr double kTagRadius = 4;
    static constexpr int kTagFont = 10;

    // A frame image as painted at one scale, with the part of it that holds pixels.
    struct Picture {
        SpriteImagePtr image;  // kept alive, so that its address is not reused by another image
        QImage bitmap;
        QRectF inked;  // ClonePaint::inkedShare of the bitmap
    };

    // Made once per frame image and scale.
    const Picture& picture(const ClonePose& pose, double scale) const {
        const auto key = std::make_pair(pose.image.get(), scale);
        if (const auto found = pictures_.find(key); found != pictures_.end()) return found->second;
        if (pictures_.size() >= kPicturesKept) pictures_.clear();
        QImage bitmap = SpriteView::bitmap(*pose.image, scale, Appearance::light, pose.smooth);
        const QRectF inked = ClonePaint::inkedShare(bitmap);
        return pictures_.emplace(key, Picture{pose.image, std::move(bitmap), inked}).first->second;
    }

    static constexpr std::size_t kPicturesKept = 256;

    platform::MainQueue& queue_;
    MarkLayer marks_;
    CloneCanvas* canvas_;
    std::vector<ClonePose> poses_;
    std::optional<desktop::Point> tag_;
    mutable std::map<std::pair<const SpriteImage*, double>, Picture> pictures_;
    platform::Cancellable markTimer_;
    QRegion marksArea_;  // what the marks covered when last painted
};

void CloneCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    owner_.paint(painter, event->region(), owner_.backingScale());
}

}  // namespace

std::unique_ptr<ClonePanel> ClonePanel::onDesktop(platform::MainQueue& queue, bool hidden) {
    return std::make_unique<DesktopClonePanel>(queue, hidden);
}

}  // namespace kettlemoor
