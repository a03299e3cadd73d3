/*
 * Shows what friends say and type in bubbles beside their seats. said hands a text to the seat's
 * talk, and updateTalk turns each talk into a bubble, places the bubbles and books its own next
 * run for the earliest deadline. A second, repeating timer redraws the typing dots while there are
 * any that move.
 */
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"

#include <algorithm>

#include "Kettlemoor/Social/FriendRoom/RoomBubbles.hpp"
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Kettlemoor/UI/FriendRoom/SeatBubbleView.hpp"
#include "Kettlemoor/UI/FriendRoom/TypingBubble.hpp"

namespace kettlemoor {
namespace {

// A refresh runs just after the deadline it is for, and never sooner than this.
constexpr double kPastDeadline = 0.02;
// Lower limit for the wait, so that deadlines close together cannot make the refresh run in a
// tight loop.
constexpr double kSoonestTurn = 0.05;

}  // namespace

bool FriendRoom::quiet() const { return quietTest ? quietTest() : FriendVisit::quiet(); }

SeatBubbleView FriendRoom::bubbleView(const SeatTalk::Show& show, bool tailUp) const {
    return bubbleLook ? bubbleLook(show, tailUp) : SeatBubbleView::current(show, tailUp);
}

// Returns false when the text could not be shown at a seat: in quiet mode, or with no seat or no
// visible panel.
bool FriendRoom::said(std::string_view id, const std::string& text) {
    if (quiet()) return false;
    const auto target = seat(id);
    if (!target || !target->panel || !target->panel->isVisible()) return false;
    target->talk.say(text, queue_.clock().uptime());
    updateTalk();
    return true;
}

void FriendRoom::updateTalk() {
    const double now = queue_.clock().uptime();
    const bool tailUp = edge() == RoomEdge::top;
    bool dotsMove = false;
    for (const auto& seat : seats) {
        const std::optional<SeatTalk::Show> show = seat->talk.shown(now);
        // Contents are rebuilt only when what is shown has changed, so calling this often is
        // cheap.
        if (show != seat->shown) {
            seat->shown = show;
            if (!show) {
                if (seat->bubble) seat->bubble->orderOut();
                seat->bubble.reset();
                continue;
            }
            const SeatBubbleView view = bubbleView(*show, tailUp);
            const QSizeF fitting = view.fittingSize();
            const auto body = [view] { return view.body(); };
            if (seat->bubble) {
                const desktop::Rect was = seat->bubble->frame();
                seat->bubble->setContent(body);
                // Only the size changes here; the origin is kept until placeBubbles has worked out
                // the new one. A new bubble starts at 0, 0 for the same reason.
                seat->bubble->setFrame({was.x, was.y, fitting.width(), fitting.height()});
            } else {
                seat->bubble = panels_.make({0, 0, fitting.width(), fitting.height()}, body);
            }
            seat->bubble->orderFront();
        }
        const bool typing = seat->shown && std::holds_alternative<SeatTalk::Typing>(*seat->shown);
        dotsMove = dotsMove || (typing && bubbleView(*seat->shown, tailUp).moving());
    }
    placeBubbles();

    // One timer serves all typing bubbles. It is not restarted while it runs, since frequent
    // refreshes would keep putting off the next redraw.
    if (dotsMove && !typingDots.pending()) {
        typingDots = queue_.every(TypingBubble::redrawInterval, 0, [this] {
            for (const auto& seat : seats) {
                if (seat->bubble && seat->shown && std::holds_alternative<SeatTalk::Typing>(*seat->shown)) {
                    seat->bubble->redisplay();
                }
            }
        });
    } else if (!dotsMove) {
        typingDots.cancel();
    }

    // The old turn may be for a deadline that no longer holds, so it is dropped and the earliest
    // one is sought again over all seats.
    talkTurn.cancel();
    std::optional<double> next;
    for (const auto& seat : seats) {
        if (const auto deadline = seat->talk.nextDeadline(now); deadline && (!next || *deadline < *next)) next = deadline;
    }
    // With the deadline at 10 and the clock at 9.5 the wait is 0.52 seconds. With only 0.01 left
    // the sum is 0.03, and the lower limit makes it 0.05. With no deadline nothing is booked.
    if (next) talkTurn = queue_.after(std::max(*next - now + kPastDeadline, kSoonestTurn), [this] { updateTalk(); });
}

// Each bubble first gets the place it would like by its seat, then the places are stacked
// together. This runs again whenever a seat with a bubble flies.
void FriendRoom::placeBubbles() {
    const desktop::Rect screen = visible();
    const bool below = edge() == RoomEdge::top;
    std::vector<RoomPanel*> bubbles;
    std::vector<desktop::Rect> wanted;
    for (const auto& seat : seats) {
        if (!seat->bubble || !seat->panel) continue;
        wanted.push_back(RoomBubbles::wanted(seat->panel->frame(), seat->spriteSize(), seat->bubble->frame().size(),
                                             screen, below));
        // Both lists grow together, because a bubble is matched to its place by index; stacked has
        // to keep the order and the count.
        bubbles.push_back(seat->bubble.get());
    }
    const std::vector<desktop::Rect> placed = RoomBubbles::stacked(std::move(wanted), below);
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        // Bubbles already in place are not touched, and only the origin is taken over, never a
        // size.
        if (bubbles[i]->frame().origin() != placed[i].origin()) bubbles[i]->setOrigin(placed[i].origin());
    }
}

}  // namespace kettlemoor
