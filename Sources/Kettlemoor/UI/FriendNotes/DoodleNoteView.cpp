/*
 * Draws a received doodle as a bubble with the sender's name and a separate tail stacked beneath
 * it.
 */
#include "Kettlemoor/UI/FriendNotes/DoodleNoteView.hpp"

#include "Kettlemoor/UI/FriendNotes/DoodleView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

namespace {

constexpr Color kNameGrey = Color::rgb(0.3, 0.3, 0.3);
constexpr Color kEdgeGrey = Color::rgb(0.55, 0.55, 0.55);

}  // namespace

// y grows downwards here, so at 12 by 7 the path runs (0, 0), (6, 7), (12, 0).
Shape DoodleNoteView::triangle() {
    return Path([](QSizeF size) {
        QPainterPath path;
        path.moveTo(0, 0);
        path.lineTo(size.width() / 2, size.height());
        path.lineTo(size.width(), 0);
        return path;
    });
}

View DoodleNoteView::body() const {
    const Shape card = RoundedRectangle(8);
    const View bubble = VStack(3, Alignment::center,
                               {DoodleView(doodle, doodleInk).frame(96, 96).id("note.drawing"),
                                Text(name)
                                    .font(Font::system(10, FontWeight::semibold))
                                    .foregroundColor(kNameGrey)
                                    .lineLimit(1)})
                            .padding(5)
                            .background(card.fill(doodleCream))
                            .overlay(card.stroke(kEdgeGrey, 1));
    // Filling closes the path by itself, while the stroke follows only the two slanted sides, so
    // no line separates the tail from the bubble. Both use the same 12 by 7 frame to stay aligned.
    const View tail = triangle().fill(doodleCream).frame(12, 7).overlay(triangle().stroke(kEdgeGrey, 1).frame(12, 7));
    // The label gives the whole note one spoken description that includes the sender's name.
    return VStack(0, Alignment::center, {bubble, tail.id("note.tail")})
        .accessibilityElement(false)
        .accessibilityLabel(tessel::L("%@의 낙서 쪽지", name));
}

}  // namespace kettlemoor
