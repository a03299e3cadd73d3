#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <qwindowdefs.h>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Hanging/HangFigure.hpp"
#include "Kettlemoor/App/Hanging/HangingLooks.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/MainQueue.hpp"

class QImage;

namespace kettlemoor {

// One hanging friend as its screen's panel draws it, in the panel's points (origin bottom left,
// y up): both strands with the rope's strokes, then the body turned about its top centre.
struct HangDrawing {
    std::array<HangFigure::Strand, 2> strands;
    RopeStroke rope;
    RopeStroke edge;
    desktop::Point top;  // the rope's end, the body's top centre
    double angle = 0;    // the body's turn, counter-clockwise
    SpriteImagePtr frame;
    bool smooth = false;
    desktop::Size size;
    // Shared with the friend, so a drawing is made and compared each frame without copying it.
    std::shared_ptr<const tessel::RGBAImage> charm;
    desktop::Size charmSize;
    friend bool operator==(const HangDrawing&, const HangDrawing&) = default;
};

// A body's turn on the pixel grid of `scale` pixels per point: the nearest step that moves the
// far corner of a body of that size and charm by a whole pixel.
double turnOnPixels(double angle, desktop::Size size, desktop::Size charmSize, double scale);

// A point moved to the nearest pixel of `scale` pixels per point.
desktop::Point onPixels(desktop::Point point, double scale);

// The drawing moved onto the pixel grid of `scale` pixels per point: every point to the nearest
// pixel and the turn by turnOnPixels. A swaying friend whose drawing lands on the same pixels
// needs nothing painted again.
HangDrawing onPixels(const HangDrawing& drawing, double scale);

// What drawing one friend can touch, in the same points: its strands with their strokes' width,
// and its charm and its body turned about the rope's end; touchedArea holds both.
desktop::Rect strandsArea(const HangDrawing& drawing);
desktop::Rect bodyArea(const HangDrawing& drawing);
desktop::Rect touchedArea(const HangDrawing& drawing);

// What must be painted again when a panel goes from one drawing of its friends to the next (both
// on whole pixels), in the same points: where each friend that changed was and where it is now.
// Nothing when every friend lands on the same pixels; a friend at rest beside a swaying one is
// left alone. When the friends themselves change, all of both.
std::vector<desktop::Rect> repaintAreas(const std::vector<HangDrawing>& before, const std::vector<HangDrawing>& after);

// The clear window of one screen that the hanging friends are drawn in, over the upper half of
// the screen, just above the desktop or floating over windows. It never takes the pointer: each
// friend's own click panel does. Frames are global points.
class HangPanel {
public:
    virtual ~HangPanel() = default;

    virtual void setFrame(const desktop::Rect& frame) = 0;
    virtual desktop::Rect frame() const = 0;
    virtual void setOnTop(bool onTop) = 0;
    // Shows it without activating the program.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;
    // Its X11 window, which the click panels sit directly above; none without one.
    virtual std::optional<WId> windowId() const { return std::nullopt; }
    // Replaces what is drawn, on whole pixels; ropes under every body. Only the repaintAreas are
    // painted again, all in one repaint.
    virtual void draw(std::vector<HangDrawing> friends) = 0;
    // A short burst of sparks from a point of the panel.
    virtual void sparkle(desktop::Point at) = 0;
    // The whole drawing at `scale` pixels per point (for the screenshot scene).
    virtual QImage render(double scale) const = 0;

    // The real window; with hidden, it is never seen on screen while it still draws.
    static std::unique_ptr<HangPanel> onDesktop(platform::MainQueue& queue, bool hidden);
};

}  // namespace kettlemoor
