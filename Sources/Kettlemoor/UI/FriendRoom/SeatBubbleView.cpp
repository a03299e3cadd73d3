/*
 * Shows either the typing dots or a spoken line, depending on which alternative `show` holds.
 * current() gathers the season's tint and the desktop's motion setting once, and the other methods
 * work from those stored fields.
 */
#include "Kettlemoor/UI/FriendRoom/SeatBubbleView.hpp"

#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/UI/FriendRoom/TypingBubble.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "TesselCore/Models.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

SeatBubbleView SeatBubbleView::current(SeatTalk::Show show, bool tailUp, std::optional<double> t) {
    std::optional<viewkit::Color> tint;
    if (const auto hex = SeasonCenter::shared().bubbleHex()) {
        const tessel::RGBColor colour = tessel::RGBColor::fromHex(*hex);
        tint = viewkit::Color::rgb(colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    }
    return {std::move(show), tailUp, t, tint, DesktopKit::reduceMotion()};
}

viewkit::View SeatBubbleView::body() const {
    if (std::holds_alternative<SeatTalk::Typing>(show)) {
        // A given time wins; otherwise reduced motion holds the dots at time 0, where all three
        // are at rest, and only with neither do they follow the clock.
        return TypingBubble{tailUp, t ? t : still ? std::optional<double>(0) : std::nullopt}.body();
    }
    SpeechBubbleView bubble;
    bubble.text = std::get<std::string>(show);
    bubble.tailUp = tailUp;
    bubble.tailDown = !tailUp;
    bubble.still = still;
    bubble.tint = tint;
    return bubble.body();
}

QSizeF SeatBubbleView::fittingSize() const {
    // A temporary host lays out the same body just to measure it.
    viewkit::ViewHost host([this] { return body(); });
    return host.fittingSize();
}

bool SeatBubbleView::moving() const {
    // Must match the choice of time in body(), or dots would freeze or be redrawn needlessly.
    return std::holds_alternative<SeatTalk::Typing>(show) && !t && !still;
}

}  // namespace kettlemoor
