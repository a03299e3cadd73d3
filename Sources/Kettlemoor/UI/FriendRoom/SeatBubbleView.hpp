#pragma once

#include <optional>
#include <utility>

#include <QSizeF>

#include "Kettlemoor/Social/FriendRoom/SeatTalk.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A seat's bubble: the line in the speech-bubble style, or three typing dots; the tail points down
// at the seat, or up for a room that hangs from the top edge. With a time `t` the dots stand
// still at that time.
struct SeatBubbleView {
    SeatBubbleView(SeatTalk::Show show, bool tailUp = false, std::optional<double> t = std::nullopt,
                   std::optional<viewkit::Color> tint = std::nullopt, bool still = false)
        : show(std::move(show)), tailUp(tailUp), t(t), tint(tint), still(still) {}

    SeatTalk::Show show;
    bool tailUp = false;
    std::optional<double> t;
    std::optional<viewkit::Color> tint;  // the season's bubble colour for lines
    bool still = false;                  // the desktop asks for less motion

    // The bubble as the program shows it now: tinted with the season's colour and still when
    // the desktop asks for less motion.
    static SeatBubbleView current(SeatTalk::Show show, bool tailUp, std::optional<double> t = std::nullopt);

    viewkit::View body() const;
    QSizeF fittingSize() const;
    // Whether the body changes with the clock, so that its host redraws it.
    bool moving() const;
};

}  // namespace kettlemoor
