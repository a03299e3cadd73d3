#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QSizeF>

#include "Kettlemoor/Models/FortuneReading.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "TesselCore/RGBAImage.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The bubble the character speaks in: the words in a rounded box with a tail above or below, an
// optional close mark, and an optional pose card, fortune card or photo under the words.
struct SpeechBubbleView {
    std::string text;
    bool tailUp = false;
    bool closable = false;
    bool tailDown = false;
    std::optional<PoseCard> card;
    std::optional<tessel::RGBAImage> art;  // the card's picture
    bool smooth = false;
    std::optional<FortuneReading> fortune;
    std::optional<tessel::RGBAImage> photo;
    bool still = false;  // the card appears without the pop
    std::optional<viewkit::Color> tint;  // none: the window background colour

    viewkit::View body() const;

    // The width of the words box, as the 12-point system font's text lays out: one line rounded
    // up, plus 2, when it fits in 240; else the narrowest whole width that keeps the lines it
    // takes at 240, so the last line is not left with a word or two.
    static double width(std::string_view text);
    // A photo fitted into 160 x 160 without enlarging, each side rounded to a whole point.
    static QSizeF photoSize(double width, double height);
    // A triangle pointing up from the middle of the top edge.
    static viewkit::Shape Tail();
};

}  // namespace kettlemoor
