#pragma once

#include <map>
#include <memory>
#include <optional>

#include <QImage>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddySurface.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// The cursor buddy's windows on the desktop: a panel floating over every workspace and every
// window, full-screen ones too, that paints
// the sprite (turned about its pivot), the speed lines behind it and the desk and book in front,
// with the buddy's marks, and lets every click through; the click panel laid over the sprite's
// outline takes them; and the small butterfly and prop panels of its scenes.
class BuddyWindow final : public BuddySurface {
public:
    explicit BuddyWindow(platform::MainQueue& queue);
    ~BuddyWindow() override;

    void make(std::function<void(const HotspotPanel::MouseEvent&)> onMouse) override;
    bool made() const override { return panel_ != nullptr; }
    bool visible() const override;
    void orderFront() override;
    void orderOut() override;
    desktop::Rect frame() const override;
    void draw(const BuddyDrawing& drawing) override;
    void setFrames(const SpriteFrames& frames, bool smooth) override;
    void showFrame(int n) override;
    int spriteIndex() const override { return index_; }
    double backingScale() const override;
    void mark(std::string_view text, MarkColor color, const desktop::Rect& over, bool still, double scale) override;
    void clearMarks() override;
    void placeClicks(const desktop::Rect& frame, const HotspotShape& shape) override;
    void hideClicks() override;
    void popMenu(desktop::Point at, std::function<void()> rest) override;
    void showButterfly(const desktop::Rect& frame, const tessel::RGBAImage* wing) override;
    void hideButterfly() override;
    void showProp(const tessel::RGBAImage* picture, const desktop::Rect& panel, const desktop::Rect& inside,
                  double angle, double alpha, bool smooth) override;
    void hideProp() override;
    bool propVisible() const override;
    QWidget* view() override;

    // The part of the drawing's window that the panel covers, in the window's content points.
    const desktop::Rect& shown() const { return shown_; }
    // The click panel over the sprite.
    HotspotPanel& clicks() { return hot_; }

    // The picture of an image of the drawing layer, for painting.
    static QImage image(const tessel::RGBAImage& picture);

private:
    class Panel;
    class PicturePanel;

    desktop::Rect markBounds() const;
    bool marking() const;
    void place(bool whole);
    void repaint(desktop::Size before);

    platform::MainQueue& queue_;
    std::unique_ptr<Panel> panel_;
    std::unique_ptr<PicturePanel> butterfly_;
    std::unique_ptr<PicturePanel> prop_;
    HotspotPanel hot_;
    std::unique_ptr<MarkLayer> marks_;
    BuddyDrawing drawing_;
    desktop::Rect shown_;  // the part of the drawing's window the panel covers, in its content points
    SpriteFrames frames_;
    std::vector<QImage> pictures_;  // the frames shown, at the panel's scale
    struct Made {
        std::weak_ptr<const SpriteImage> frame;
        double scale;
        bool smooth;
        QImage image;
    };
    std::map<const SpriteImage*, Made> made_;  // every frame's picture, kept while the frame lives
    bool smooth_ = false;
    int index_ = 0;
};

}  // namespace kettlemoor
