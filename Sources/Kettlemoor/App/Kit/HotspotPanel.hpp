#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <QRegion>
#include <QWidget>

#include "Desktop/Geometry.hpp"
#include "Desktop/ScreenSpace.hpp"
#include "Kettlemoor/App/Kit/HotspotShape.hpp"

namespace desktop {
class OverlayWindow;
}

namespace kettlemoor {

// The click panel of one desktop character: an invisible, never-focused window laid over the
// character that takes the pointer only inside the character's outline (an input shape), so
// clicks elsewhere reach whatever lies below. While the user drags the character it covers the
// whole visible screen and shrinks back at the release. It interprets no gestures: its owner
// receives the raw mouse events.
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

    // Lets the character's own painted window take the pointer instead of the panel's window, so
    // that a moving character moves one window each frame, not two: the outline becomes the
    // host's input shape and the host's mouse events come here. The panel's own window shows
    // only while a drag has grown it. The host must outlive the panel; after the host moves or
    // changes size, hostPlaced() lays the outline on it again.
    void takeInputOn(desktop::OverlayWindow& host);
    void hostPlaced();

    // Every mouse event the panel's window receives passes here; true when it went to the owner
    // (and not on to the window's own handling).
    bool sendEvent(const MouseEvent& event);

    // What the panel shows now, for its owner and for checks. With a host, the input region is
    // the host's, in its pixels, and the panel is visible while it takes the pointer there.
    desktop::Rect frame() const;
    int level() const { return level_; }
    bool isVisible() const;
    QRegion inputRegion() const;
    QWidget* window() const;

    // Program-wide switches of the screenshot and self-test modes: with qaInert, place never
    // brings a panel on screen; qaLog, when set, receives one line per left-button press and
    // release.
    static inline bool qaInert = false;
    // When set, every panel reports each mouse event it receives as one line, and the guard's
    // card where it showed.
    static inline std::function<void(std::string_view line)> qaLog;

private:
    class Window;
    class Relay;
    std::optional<MouseEvent> mouseEvent(const QEvent& event) const;
    void grow(desktop::Point at);
    void applyLevel(int level);
    void applyShapeRegion();
    desktop::OverlayWindow& inputWindow() const;

    Environment env_;
    desktop::Rect homeFrame_;
    int homeLevel_ = 3;
    int level_ = 3;  // before the window, which is made at this level
    std::unique_ptr<Window> window_;
    desktop::OverlayWindow* host_ = nullptr;
    std::unique_ptr<Relay> relay_;
    bool hosting_ = false;  // the host takes the pointer now
    struct Laid {
        desktop::Point offset;  // of the home frame from the host's
        double height;          // the host's content height
        friend bool operator==(const Laid&, const Laid&) = default;
    };
    std::optional<Laid> laid_;  // where the outline lies on the host now
    bool grown_ = false;
    std::optional<HotspotShape> shape_;
    std::optional<desktop::Point> downAt_;
};

}  // namespace kettlemoor
