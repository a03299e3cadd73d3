/*
 * Computes each piece's place from its index and the progress alone, so the same t gives the same
 * picture. body() turns those pieces into layers around the centre; an effect with no branch
 * leaves the stack empty.
 */
#include "Kettlemoor/UI/FriendRoom/RoomEffectView.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"

namespace kettlemoor {

RoomEffectView::Piece RoomEffectView::heart(int i, double t) {
    // Each heart starts later than the one before: heart 0 moves at once and is done at t = 0.77,
    // heart 2 starts at about 0.23 and finishes at 1.
    const double p = std::clamp(1.3 * t - 0.15 * i, 0.0, 1.0);
    // Columns at -13, 0 and 13 with a sway of up to 3 points, rising from y = 14 to -16.
    return {3 * std::sin(6 * (p + i)) + 13.0 * (i - 1), 14 - 30 * p, 1 - p * p, 0};
}

RoomEffectView::Piece RoomEffectView::confetti(int i, double t) {
    // Nine columns 7 points apart, staggered over three rows. Piece 5 at t = 0.5 is at x 7, y 10 +
    // 15 - 16 = 9, with opacity 0.7, turned by 415 degrees. At t = 1 pieces still have opacity
    // 0.4.
    return {7.0 * (i - 4), 5.0 * (i % 3) + 30 * t - 16, 1 - 0.6 * t, 360 * t + 47.0 * i};
}

viewkit::View RoomEffectView::body() const {
    using namespace viewkit;
    std::vector<View> layers;
    if (effect == RoomEffect::hearts) {
        for (int i = 0; i < 3; ++i) {
            const Piece piece = heart(i, t);
            layers.push_back(Symbol("heart.fill")
                                 .font(Font::system(13 - 2.0 * i))
                                 .foregroundColor(Color::rgb(1, 0.42 + 0.08 * i, 0.58))
                                 .offset(piece.x, piece.y)
                                 .opacity(piece.opacity));
        }
    } else if (effect == RoomEffect::party) {
        static const Color colors[] = {Color::pink, Color::yellow, Color::mint, Color::orange, Color::purple, Color::cyan};
        for (int i = 0; i < 9; ++i) {
            const Piece piece = confetti(i, t);
            // Rotated before the offset, so a piece turns about its own middle and not about the
            // centre of the seat.
            layers.push_back(RoundedRectangle(1)
                                 .fill(colors[i % 6])
                                 .frame(4, 7)
                                 .rotationEffect(piece.degrees)
                                 .offset(piece.x, piece.y)
                                 .opacity(piece.opacity));
        }
    }
    return ZStack(Alignment::center, std::move(layers));
}

}  // namespace kettlemoor
