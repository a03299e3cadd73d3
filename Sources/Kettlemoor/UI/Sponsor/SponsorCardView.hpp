#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPointF>

#include "Kettlemoor/Updates/Sponsors/SponsorManifest.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The sponsor card: one card in its own colour, with the ring that fills while the user watches
// (15 seconds complete it), the close button inside the ring, the button that visits the card's
// link and a status line. A value built only from what it is given, so screenshots can draw it
// for any state without a window or a center.
struct SponsorCardView {
    static constexpr double width = 300;
    static constexpr double height = 168;
    static constexpr double fullSeconds = 15;

    struct Done {
        std::string title;
        std::string detail;
        friend bool operator==(const Done&, const Done&) = default;
    };

    // The moving parts at one moment, which the window advances and screenshots fix.
    struct Motion {
        double appear = 1;  // 0 before the card appears, 1 when it has (a spring may overshoot)
        double bob = 0;     // 0: the emoji 1 point down, 1: 2 points up
        double shine = 0;   // 0: the shimmer 260 points left, 1: 260 points right
        std::optional<double> ring;  // the ring as drawn while it catches up; none: the progress
        friend bool operator==(const Motion&, const Motion&) = default;
    };
    // The card's motion `t` seconds after it appeared; still when motion is reduced.
    static Motion motionAt(double t, bool reduceMotion);

    // Where a drag on the header began; kept by the owner, as the tree is rebuilt while dragging.
    struct DragGate {
        std::optional<QPointF> start;
        bool moving = false;
    };

    SponsorCard card;
    double watched = 0;
    bool paused = false;
    std::optional<Done> done;
    std::function<void()> close = [] {};
    std::function<void()> visit = [] {};
    std::function<void(bool ended)> drag;  // false while the header is dragged, true at the end
    std::shared_ptr<DragGate> gate = std::make_shared<DragGate>();
    Motion motion;
    bool reduceMotion = false;
    bool english = false;

    viewkit::View body() const;

    // What the drawing derives from the values.
    viewkit::Color tint() const;            // the card's colour; grey 128 when it is no colour
    viewkit::Color textColor() const;       // white or near-black, whichever reads on the tint
    int remainingSeconds() const;           // whole seconds still to watch, 0 once watched
    double progress() const;                // of the ring: 1 when done
    std::string ringLabel() const;          // what the ring says to assistive technology
    std::string status() const;             // the line beside the button
    const std::string& text(const SponsorText& text) const;  // in the program's language

private:
    viewkit::View header() const;
    viewkit::View ring() const;
    viewkit::View content() const;
};

}  // namespace kettlemoor
