#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/BuddyFrames/BuddyDrawing.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Services/Kit/HotspotShape.hpp"
#include "Kettlemoor/App/Kit/MarkColor.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "TesselCore/RGBAImage.hpp"

class QWidget;

namespace kettlemoor {

// The cursor buddy's windows: its click-through panel with the sprite, the desk, the book and the
// speed lines; its click panel; the butterfly and prop panels of its scenes; its floating marks and
// its menu. The program's backend is BuddyWindow; tests use a recording fake.
class BuddySurface {
public:
    virtual ~BuddySurface() = default;

    // Builds the panel (not shown yet); mouse events of the click panel go to onMouse.
    virtual void make(std::function<void(const HotspotPanel::MouseEvent&)> onMouse) = 0;
    virtual bool made() const = 0;
    virtual bool visible() const = 0;
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual desktop::Rect frame() const = 0;
    // A frame equal to the last one drawn costs nothing.
    virtual void draw(const BuddyDrawing& drawing) = 0;

    virtual void setFrames(const SpriteFrames& frames, bool smooth) = 0;
    virtual void showFrame(int n) = 0;
    virtual int spriteIndex() const = 0;
    // Device pixels per point of the panel; 2 without a panel.
    virtual double backingScale() const = 0;

    // A floating mark over a rectangle of the panel's content.
    virtual void mark(std::string_view text, MarkColor color, const desktop::Rect& over, bool still, double scale) = 0;
    virtual void clearMarks() = 0;

    // The click panel's place may wait for the next draw, which takes it to the screen along
    // with the picture.
    virtual void placeClicks(const desktop::Rect& frame, const HotspotShape& shape) = 0;
    // Shrinks the click panel, forgets its pending press and takes it off the screen.
    virtual void hideClicks() = 0;

    // The buddy's own menu at a point; rest turns the buddy off.
    virtual void popMenu(desktop::Point at, std::function<void()> rest) = 0;

    // The butterfly of the story scene, centred in frame (global points); wing may be null (keep
    // the picture shown).
    virtual void showButterfly(const desktop::Rect& frame, const tessel::RGBAImage* wing) = 0;
    virtual void hideButterfly() = 0;
    // A picture beside the buddy: panel in global points, picture inside it in content points.
    virtual void showProp(const tessel::RGBAImage* picture, const desktop::Rect& panel, const desktop::Rect& inside,
                          double angle, double alpha, bool smooth) = 0;
    virtual void hideProp() = 0;
    virtual bool propVisible() const = 0;

    // The panel's content for screenshots; null for surfaces without widgets.
    virtual QWidget* view() = 0;
};

}  // namespace kettlemoor
