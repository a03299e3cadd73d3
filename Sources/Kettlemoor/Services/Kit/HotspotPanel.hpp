#pragma once

#include <functional>
#include <vector>
#include <optional>
#include <string_view>

#include <QRegion>
#include <qwindowdefs.h>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/InputWindow.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/Services/Kit/HotspotShape.hpp"

namespace kettlemoor {

// The click panel of one desktop character: an invisible input-only window laid over the
// character that takes the pointer only inside the character's outline (an input shape), so
// clicks elsewhere reach whatever lies below. The compositor never draws it, so it may move,
// resize and change its outline with every frame of a moving character at no cost on screen.
// While the user drags the character it covers the whole visible screen and shrinks back at the
// release. It interprets no gestures: its owner receives the raw mouse events.
class HotspotPanel {
public:
    struct MouseEvent {
        enum class Type { leftDown, leftUp, rightDown, moved, leftDragged, entered, exited, other };
        Type type = Type::other;
        desktop::Point location;  // global points
        double time = 0;          // uptime seconds
        bool control = false;
        bool option = false;  // Alt held
    };

    // What the panel reads of the desktop; the defaults read the real one.
    struct Environment {
        std::function<bool()> leftButtonHeld;
        std::function<desktop::ScreenSpace()> screens;
        std::function<double()> uptime;
    };

    HotspotPanel();
    explicit HotspotPanel(Environment environment);
    ~HotspotPanel();
    HotspotPanel(const HotspotPanel&) = delete;
    HotspotPanel& operator=(const HotspotPanel&) = delete;

    // The owner's receiver of mouse events, called on the main thread.
    std::function<void(const MouseEvent&)> onMouse;

    bool grown() const { return grown_; }
    const std::optional<HotspotShape>& shape() const { return shape_; }

    // Puts the panel over the character: frame in global points, the character's window level
    // (3 and above float over windows; below 3 lie just above the desktop) and optionally the
    // window it must sit directly above. Cheap when nothing changed; a visible panel is never
    // re-stacked.
    void place(const desktop::Rect& frame, const HotspotShape& shape, int level, std::optional<WId> above = {});
    void shrink();
    void hide();

    // Every mouse event the panel's window receives passes here; true when it went to the owner,
    // false for the events it leaves alone (the wheel, other buttons).
    bool sendEvent(const MouseEvent& event);

    // What the panel shows now, for its owner and for checks; the input region is in the
    // window's own device pixels. The window's pointer events reach sendEvent.
    desktop::Rect frame() const { return frame_; }
    int level() const { return level_; }
    bool isVisible() const { return window_.mapped(); }
    const QRegion& inputRegion() const { return window_.inputRegion(); }
    const desktop::InputWindow& window() const { return window_; }

    // Program-wide switches of the screenshot and self-test modes: with qaInert, place never
    // brings a panel on screen; qaLog, when set, receives one line per left-button press and
    // release.
    static inline bool qaInert = false;
    // When set, every panel reports each mouse event it receives as one line, and the guard's
    // card where it showed.
    static inline std::function<void(std::string_view line)> qaLog;

private:
    void pointer(const desktop::InputWindow::PointerEvent& event);
    void setFrame(const desktop::Rect& frame);
    void grow(desktop::Point at);
    void applyLevel(int level);
    void applyShapeRegion();
    const QRegion& region(const HotspotShape& shape, int height, double k);
    static QRegion outlineRegion(const HotspotShape& shape, int height, double k);

    Environment env_;
    desktop::InputWindow window_;
    desktop::Rect frame_;
    desktop::Rect homeFrame_;
    int homeLevel_ = 3;
    int level_ = 3;
    std::optional<WId> above_;          // the window it sits directly above, if its owner named one
    struct MadeRegion {
        HotspotShape shape;
        int height = 0;
        double pixelRatio = 0;
        QRegion region;  // in the window's device pixels, for a window of that height
    };
    static constexpr std::size_t kMadeRegions = 16;
    std::vector<MadeRegion> regions_;  // the input regions made last, the newest first
    bool grown_ = false;
    std::optional<HotspotShape> shape_;
    std::optional<desktop::Point> downAt_;
};

}  // namespace kettlemoor
