#include "Kettlemoor/App/Clones/ClonePanel.hpp"

#include <cmath>
#include <map>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QColor>
#include <QFont>

#include "Desktop/OverlayWindow.hpp"
#include "Kettlemoor/App/Clones/ClonePaint.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "Platform/Cancellable.hpp"
#include "TesselCore/Localization.hpp"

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
        // The panel spans the whole screen: only where a changed clone was and where it is now is
        // painted again, so a clone that stands still, or a bob step of another, costs the X
        // server and the compositor nothing for it.
        const QRegion dirty = ClonePaint::changed(poses_, poses, frame().height);
        poses_ = std::move(poses);
        if (!dirty.isEmpty()) canvas_->update(dirty);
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
        if (tag_) canvas_->update(tagBadge(*tag_).toAlignedRect().adjusted(-1, -1, 1, 1));
        tag_ = at;
        if (tag_) canvas_->update(tagBadge(*tag_).toAlignedRect().adjusted(-1, -1, 1, 1));
    }

    QImage render(const desktop::Rect& area, double scale) const override {
        QImage picture(std::max(1, static_cast<int>(std::ceil(area.width * scale))),
                       std::max(1, static_cast<int>(std::ceil(area.height * scale))), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.scale(scale, scale);
        // The area's top left goes to the picture's origin.
        painter.translate(-area.x, area.maxY() - frame().height);
        paint(painter, scale);
        return picture;
    }

    void paint(QPainter& painter, double scale) const {
        const QTransform base = painter.transform();
        for (const ClonePose& pose : poses_) {
            if (!ClonePaint::drawn(pose)) continue;
            painter.setTransform(ClonePaint::onWidget(pose, frame().height) * base);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, pose.smooth);
            painter.drawImage(ClonePaint::box(pose), bitmap(pose, scale));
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

private:
    // The panel spans the screen: only the marks' own area is painted again while they float,
    // and the area they covered before, so that a mark that is gone is wiped.
    void repaintMarks() {
        const QRegion area = marks_.area();
        canvas_->update(area + marksArea_);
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

    // Made once per frame image and scale. Each entry keeps its image alive, so that its address
    // is not reused by another image while the entry stands.
    const QImage& bitmap(const ClonePose& pose, double scale) const {
        const auto key = std::make_pair(pose.image.get(), scale);
        if (const auto found = bitmaps_.find(key); found != bitmaps_.end()) return found->second.second;
        if (bitmaps_.size() >= kBitmapsKept) bitmaps_.clear();
        auto made = SpriteView::bitmap(*pose.image, scale, Appearance::light, pose.smooth);
        return bitmaps_.emplace(key, std::make_pair(pose.image, std::move(made))).first->second.second;
    }

    static constexpr std::size_t kBitmapsKept = 256;

    platform::MainQueue& queue_;
    MarkLayer marks_;
    CloneCanvas* canvas_;
    std::vector<ClonePose> poses_;
    std::optional<desktop::Point> tag_;
    mutable std::map<std::pair<const SpriteImage*, double>, std::pair<SpriteImagePtr, QImage>> bitmaps_;
    platform::Cancellable markTimer_;
    QRegion marksArea_;  // what the marks covered when last painted
};

void CloneCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    owner_.paint(painter, owner_.backingScale());
}

}  // namespace

std::unique_ptr<ClonePanel> ClonePanel::onDesktop(platform::MainQueue& queue, bool hidden) {
    return std::make_unique<DesktopClonePanel>(queue, hidden);
}

}  // namespace kettlemoor
