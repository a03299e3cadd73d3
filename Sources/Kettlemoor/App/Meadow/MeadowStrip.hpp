#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Services/Kit/HotspotShape.hpp"
#include "Kettlemoor/App/Kit/MarkColor.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/Signal.hpp"

class QWidget;

namespace kettlemoor {

// One friend's sprite as the strip shows it, in the strip's points (origin bottom left, y up):
// the image stands with its bottom centre on position and is drawn through transform, which is
// measured from that point. A bobbing sprite rises and sinks by up to 2 points on its own.
struct MeadowSprite {
    SpriteImagePtr image;
    desktop::Point position;
    desktop::AffineTransform transform;
    bool smooth = false;
    bool bob = false;
    double phase = 0;  // offsets the bob, so that neighbours bob out of step
    friend bool operator==(const MeadowSprite&, const MeadowSprite&) = default;
};

// The turning rope: one quadratic curve, drawn behind the friends or in front of them.
struct MeadowRopeCurve {
    desktop::Point from;
    desktop::Point control;
    desktop::Point to;
    bool front = false;
    friend bool operator==(const MeadowRopeCurve&, const MeadowRopeCurve&) = default;
};

struct MeadowMenuItem {
    std::string title;
    bool checked = false;
    std::function<void()> run;
};

// The meadow's windows: the click-through strip that paints the friends, the rope and the marks,
// and one click panel per friend, named by the friend's key. The program's backend is MeadowWindow;
// tests use a recording fake.
class MeadowStrip {
public:
    virtual ~MeadowStrip() = default;

    // Sets the strip's frame (global points) and level, and brings it to the front of its level.
    virtual void show(const desktop::Rect& frame, int level) = 0;
    virtual void setLevel(int level) = 0;
    virtual int level() const = 0;
    virtual void orderOut() = 0;
    // Ordered in (shown), whether or not other windows cover it.
    virtual bool visible() const = 0;
    // Shown and not wholly covered by other windows.
    virtual bool uncovered() const = 0;
    virtual desktop::Rect frame() const = 0;
    // Device pixels per point.
    virtual double backingScale() const = 0;

    virtual void draw(const std::vector<MeadowSprite>& sprites, const std::optional<MeadowRopeCurve>& rope) = 0;
    virtual void mark(std::string_view text, MarkColor color, const desktop::Rect& over, bool still, double scale) = 0;
    // Takes every mark off at once, also still ones (screenshot scenes).
    virtual void clearMarks() = 0;

    virtual void placeClicks(std::size_t key, const desktop::Rect& frame, const HotspotShape& shape, int level) = 0;
    // Shrinks the panel, forgets its pending press and takes it off the screen.
    virtual void hideClicks(std::size_t key) = 0;
    // Pops the friend's menu (the shared items follow these) and returns once it closed.
    virtual void popMenu(std::size_t key, const std::vector<MeadowMenuItem>& items, desktop::Point at) = 0;
    // The window the friend's quick-ask panel belongs to (the strip's own, as its click panel is
    // no window of this program's); null while the friend has no click panel.
    virtual QWidget* clicksWindow(std::size_t key) const = 0;
    // The strip's content, for screenshots; null without widgets.
    virtual QWidget* view() = 0;

    // Mouse events of a friend's click panel.
    std::function<void(std::size_t key, const HotspotPanel::MouseEvent&)> onMouse;
    // After the strip was covered or uncovered.
    platform::Signal<> visibilityChanged;
};

}  // namespace kettlemoor
