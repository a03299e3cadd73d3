/*
 * Draws a still picture of three friends on a window, running a rubber band model for two of them.
 * points() works y-up from the desk's bottom left; body() turns its results into offsets down from
 * the top left and stacks the layers back to front. Point i belongs to seat i, so the order of the
 * points decides who sits, bounces or hangs.
 */
#include "Kettlemoor/UI/Edges/HangScene.hpp"

#include <QPainterPath>

#include "Kettlemoor/Services/Kit/RubberBand.hpp"
#include "Kettlemoor/UI/Edges/AppWindow.hpp"
#include "Kettlemoor/UI/Edges/Desk.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomFriendView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

constexpr Color kRope = Color::rgb(0.86, 0.36, 0.42);

RubberBand band(desktop::Point anchor, std::optional<Ledge> floor, desktop::Point position, desktop::Vector velocity) {
    return {.stiffness = 80, .damping = 4, .gravity = 2400, .anchor = anchor, .floor = floor,
            .position = position, .velocity = velocity};
}

}  // namespace

std::array<HangScene::Point, 3> HangScene::points(double firstWidth) {
    const double top = window.maxY(), right = window.maxX();
    // The window's top is at 70 + 230 = 300, so this friend starts 100 right of its anchor and 90
    // above it, moving up.
    RubberBand bouncing = band({420, top}, Ledge{window.minX(), right, top}, {520, 390}, {0, 200});
    bouncing.step(0.1);
    // It hangs half a box right of the window's edge; its rope is drawn from the edge itself.
    RubberBand hanging = band({right + firstWidth / 2, 270}, std::nullopt, {right + firstWidth / 2, 270}, {0, 0});
    // Eighty steps of 0.125 run the model for 10 units of time, starting from the anchor itself.
    for (int i = 0; i < 80; ++i) hanging.step(0.125);
    return {{
        {{240, top}, std::nullopt},
        {bouncing.position, bouncing.anchor},
        {hanging.position, desktop::Point{right, 270}},
    }};
}

View HangScene::body() const {
    // at() throws std::out_of_range here without seats, and in the loop with fewer than three.
    const auto hung = points(seats.at(0)->panelSize().width);
    std::vector<View> layers{
        Desk{}.body(),
        AppWindow{}.body().frame(window.width, window.height).offset(window.x, Desk::height - window.maxY()),
    };
    for (std::size_t i = 0; i < hung.size(); ++i) {
        const RoomSeat& seat = *seats.at(i);
        const desktop::Size body = seat.body(), box = seat.panelSize();
        const desktop::Point p = hung[i].at;
        if (const auto r = hung[i].rope) {
            // The rope ends at half the body's height and is layered before the friend, who is
            // drawn over that end.
            const QPointF from(r->x, Desk::height - r->y), to(p.x, Desk::height - (p.y + body.height / 2));
            layers.push_back(Path([from, to](QSizeF) {
                                 QPainterPath rope(from);
                                 rope.lineTo(to);
                                 return rope;
                             })
                                 .stroke(kRope.opacity(0.9), StrokeStyle{2, Qt::RoundCap, Qt::MiterJoin}));
            layers.push_back(Circle().fill(kRope).frame(6, 6).offset(r->x - 3, Desk::height - r->y - 3));
        }
        // On a desk 460 high, a box 80 high at y 300 gets the offset 460 - 300 - 80 = 80, so its
        // bottom meets the window's top at 160.
        layers.push_back(RoomFriendView{seat, 0.5}
                             .body()
                             .frame(box.width, box.height)
                             .offset(p.x - box.width / 2, Desk::height - p.y - box.height));
    }
    return ZStack(Alignment::topLeading, std::move(layers))
        .frame(Desk::width, Desk::height, Alignment::topLeading)
        .clipShape(RoundedRectangle(8));
}

}  // namespace kettlemoor
