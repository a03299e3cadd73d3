/*
 * Draws the friend room's seats and bubbles and moves overlapping bubbles apart. A seat's sprite
 * comes from a cache built from its look, and spriteSize() and body() build it the same way, so
 * the size measured for layout is the size drawn. A bubble is likewise measured by hosting the
 * view that body() makes, and RoomBubbles::stacked() works on plain rectangles.
 */
#include "Kettlemoor/UI/Meet/RoomStrip.hpp"

#include <algorithm>

#include "Kettlemoor/Models/AppSettings.hpp"
#include "Kettlemoor/Sprite/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/SpriteLook.hpp"
#include "Kettlemoor/UI/SpeechBubbleView.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/ViewHost.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

DogSpriteCache sprites(const FriendLook& look) {
    return DogSpriteCache(SpriteLook(look, AppSettings::shared()), RoomFriendView::pixelSize);
}

}  // namespace

std::string_view rawValue(RoomEdge edge) {
    switch (edge) {
        case RoomEdge::bottom: return "bottom";
        case RoomEdge::top: return "top";
        case RoomEdge::left: return "left";
        case RoomEdge::right: return "right";
    }
    return {};
}

QSizeF RoomFriendView::spriteSize() const {
    const PointSize size = sprites(seat.look).imageSize();
    return {size.width, size.height};
}

View RoomFriendView::body() const {
    const DogSpriteCache cache = sprites(seat.look);
    const PointSize size = cache.imageSize();
    const auto frames = cache.frames(tessel::DogPose::lying, std::nullopt, 0);
    // Holds the sprite's space, so the name below keeps its place when there is no frame or
    // rendering gives no pixels.
    View sprite = Spacer(0).frame(size.width, size.height);
    if (!frames.empty() && frames.front()) {
        // Ten frames a second, repeating: t = 0.45 gives 4, which is frame 4 of six but frame 0 of
        // four.
        const auto& frame = frames[static_cast<std::size_t>(t * 10) % frames.size()];
        const auto pixels = frame->render(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2),
                                          Appearance::light, Interpolation::none);
        if (pixels.width > 0) {
            sprite = Image(pixels.width, pixels.height, pixels.bytes)
                         .interpolation(viewkit::Interpolation::none)
                         .resizable()
                         .frame(size.width, size.height);
        }
    }
    return VStack(2, Alignment::center,
                  {
                      sprite,
                      Text(std::string(emoji(seat.status)) + " " + seat.name)
                          .font(Font::system(10, FontWeight::semibold))
                          .lineLimit(1)
                          .foregroundColor(Color::white)
                          .padding(Edges::horizontal, 6)
                          .padding(Edges::vertical, 2)
                          .background(Capsule().fill(Color::black.opacity(0.45))),
                  });
}

View SeatBubbleView::body() const {
    SpeechBubbleView bubble;
    bubble.text = std::holds_alternative<std::string>(show) ? std::get<std::string>(show) : std::string("\u2022\u2022\u2022");
    bubble.tailUp = tailUp;
    bubble.tailDown = !tailUp;
    bubble.still = true;
    return bubble.body();
}

QSizeF SeatBubbleView::fittingSize() const {
    ViewHost host([this] { return body(); });
    return host.fittingSize();
}

// QRectF's top() is the smaller y, so in y-up terms it is the lower edge. Against a bubble at y
// 100 and 30 high, one 20 high moves up to 130 + 4 = 134, or down to 100 - 4 - 20 = 76. The first
// bubble stays where it is.
std::vector<QRectF> RoomBubbles::stacked(std::vector<QRectF> bubbles, bool down) {
    for (std::size_t i = 1; i < bubbles.size(); ++i) {
        bool moved = true;
        // A move can run into another earlier bubble, so the check repeats until nothing overlaps.
        // Moves go in one direction, so a bubble once passed is not met again and the loop ends.
        while (moved) {
            moved = false;
            for (std::size_t j = 0; j < i; ++j) {
                if (!bubbles[i].intersects(bubbles[j])) continue;
                const double y = down ? bubbles[j].top() - gap - bubbles[i].height() : bubbles[j].bottom() + gap;
                bubbles[i].moveTop(y);
                moved = true;
            }
        }
    }
    return bubbles;
}

}  // namespace kettlemoor
