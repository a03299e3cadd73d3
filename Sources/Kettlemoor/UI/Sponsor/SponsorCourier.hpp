#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

namespace desktop {
class OverlayWindow;
}

namespace kettlemoor {

// The sponsor friend's stand-in carrier: the built-in default dog, whatever character the user
// chose, walks in from a screen edge along the bottom of the visible screen area, stops under the
// pointer and later walks back out. It only shows, moves and reports clicks; the sponsor center
// drives it from its timer. Geometry in global points (origin bottom left, y up). Main thread.
class SponsorCourier {
public:
    // What the courier reads of the world, so tests can hand in their own.
    struct Services {
        platform::MainQueue& queue;
        std::function<desktop::Point()> pointer;
        std::function<desktop::ScreenSpace()> screens;
        std::function<bool()> reduceMotion;
        std::function<double()> pixelSize;           // of the cursor buddy's size setting
        std::function<BuddyCut(double pixelSize)> cut;  // the default dog's frames at a pixel size
    };
    // The program's own: the real pointer, screens, motion setting and default dog.
    static Services programServices();

    static constexpr double speed = 260;       // points per second
    static constexpr double frameSeconds = 0.12;
    static constexpr double edgeMargin = 60;   // the stop stays this far inside the visible frame

    SponsorCourier();
    explicit SponsorCourier(Services services);
    ~SponsorCourier();
    SponsorCourier(const SponsorCourier&) = delete;
    SponsorCourier& operator=(const SponsorCourier&) = delete;

    // Called when the courier is clicked; set by the center.
    std::function<void()> onClick;

    // Places the courier off the edge nearer the pointer (with reduced motion: at its stop) and
    // shows it; false when there is no screen.
    bool enter();
    // Advances the walk and the frame clock; the center passes 0 to 0.25 s.
    void step(double dt);
    // Walks back out (with reduced motion: fades out); happy adds a heart. Once per visit.
    void leave(bool happy);

    // What the center reads to place the frame.
    bool hasPanel() const { return panel_ != nullptr; }
    bool panelVisible() const;
    double x() const { return x_; }
    double floorY() const { return floorY_; }
    desktop::Size size() const { return size_; }
    std::optional<double> target() const { return target_; }
    bool leaving() const { return leaving_; }

    double exitX() const { return exitX_; }
    bool facingLeft() const { return facingLeft_; }
    double pixelSize() const { return pixelSize_; }
    const SpriteFrames& shown() const { return shown_; }
    int frame() const { return frame_; }
    desktop::OverlayWindow* panel() const;

private:
    class Panel;
    struct Pair {
        SpriteFrames right;
        SpriteFrames left;
    };

    void load();
    void makePanel();
    void layout(bool moving);

    Services services_;
    std::unique_ptr<Panel> panel_;
    Pair walk_;
    Pair stand_;
    desktop::Size size_{68, 40};
    double pixelSize_ = 0;
    double x_ = 0;
    double floorY_ = 0;
    double exitX_ = 0;
    std::optional<double> target_;
    bool leaving_ = false;
    bool facingLeft_ = false;
    double clock_ = 0;
    int frame_ = 0;
    SpriteFrames shown_;
    platform::Cancellable fade_;
};

}  // namespace kettlemoor
