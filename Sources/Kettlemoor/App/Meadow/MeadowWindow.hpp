#pragma once

#include <map>
#include <memory>

#include <QImage>
#include <QRegion>

#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/App/Meadow/MeadowStrip.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Cancellable.hpp"

namespace kettlemoor {

// The meadow on the X11 desktop: a click-through overlay strip that paints the friends, the rope
// and the marks, just above the desktop or above every window, and a hot-spot panel per friend.
// The idle bob and the marks are animated by the strip itself, repainting only the friends whose
// pixels change, and waking only on the animation steps at which some pixels do.
class MeadowWindow final : public MeadowStrip {
public:
    explicit MeadowWindow(platform::MainQueue& queue);
    ~MeadowWindow() override;

    void show(const desktop::Rect& frame, int level) override;
    void setLevel(int level) override;
    int level() const override { return level_; }
    void orderOut() override;
    bool visible() const override;
    bool uncovered() const override { return visible(); }
    desktop::Rect frame() const override;
    double backingScale() const override;
    void draw(const std::vector<MeadowSprite>& sprites, const std::optional<MeadowRopeCurve>& rope) override;
    void mark(std::string_view text, MarkColor color, const desktop::Rect& over, bool still, double scale) override;
    void clearMarks() override;
    void placeClicks(std::size_t key, const desktop::Rect& frame, const HotspotShape& shape, int level) override;
    void hideClicks(std::size_t key) override;
    void popMenu(std::size_t key, const std::vector<MeadowMenuItem>& items, desktop::Point at) override;
    QWidget* clicksWindow(std::size_t key) const override;
    QWidget* view() override;

private:
    class Panel;
    struct Picture {
        std::weak_ptr<const SpriteImage> frame;
        QImage image;
        QRectF inked;  // the part of the image's box, in points from its top left, that is not clear
    };
    const Picture& picture(const MeadowSprite& sprite);
    QRect area(const MeadowSprite& sprite);
    std::vector<double> liftsAt(double t) const;
    void repaint(QRegion dirty);
    void animate();
    double nextPicture(double t) const;

    platform::MainQueue& queue_;
    std::unique_ptr<Panel> panel_;
    std::unique_ptr<MarkLayer> marks_;
    std::map<std::size_t, std::unique_ptr<HotspotPanel>> clicks_;
    std::vector<MeadowSprite> sprites_;
    std::vector<QRect> areas_;  // what each sprite covers on the strip, its whole bob included
    std::optional<MeadowRopeCurve> rope_;
    std::vector<double> lifts_;  // each sprite's bob when last painted, on whole pixels
    double drawnAt_ = -1;  // uptime of the scene's last new picture
    QRegion marked_;  // where marks floated over the strip when last painted
    std::map<const SpriteImage*, Picture> pictures_;  // at the panel's scale, by frame
    platform::Cancellable nextStep_;  // the animation's next wake-up
    double wakeAt_ = 0;  // uptime it is due, while pending
    int level_ = 1;
};

}  // namespace kettlemoor
