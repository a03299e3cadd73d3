/*
 * Draws the desk, the band's outline, the friends, an optional bubble and a caption, in that
 * order, so later layers cover earlier ones. The geometry comes first: visibleFrame() feeds
 * band(), which feeds boxes(), and body() only turns those y-up rectangles into offsets from the
 * top left. RoomPlace decides where band and seats go, so a change there shows up here.
 */
#include "Kettlemoor/UI/Edges/PlaceScene.hpp"

#include <QPainterPath>
#include <QPainterPathStroker>

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Social/RoomPlace/RoomPlace.hpp"
#include "Kettlemoor/UI/Edges/Desk.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomFriendView.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "TesselCore/Models.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

// The band's dashed outline, stroked inside its bounds: 1.5 wide, 6 on and 4 off.
View outline() {
    // The rectangle is inset by 0.75, half the line width, so the stroke's outer side falls on the
    // bounds. The stroker measures dashes in line widths, hence 6 / 1.5 = 4 on. Its result is an
    // area, which is why it is filled rather than stroked. Flat caps keep the dashes at their
    // length.
    return Path([](QSizeF size) {
               QPainterPathStroker stroker;
               stroker.setWidth(1.5);
               stroker.setCapStyle(Qt::FlatCap);
               stroker.setJoinStyle(Qt::MiterJoin);
               stroker.setMiterLimit(10);
               stroker.setDashPattern(QList<qreal>{6 / 1.5, 4 / 1.5});  // in line widths
               QPainterPath edge;
               edge.addRect(QRectF(QPointF(), size).adjusted(0.75, 0.75, -0.75, -0.75));
               return stroker.createStroke(edge);
           })
        .fill(Color::white.opacity(0.8));
}

// Without a season colour the result is empty and the bubble's tint stays unset. Otherwise each
// channel is scaled from 0-255 to 0-1, so 51 becomes 0.2.
std::optional<Color> seasonTint() {
    const auto hex = SeasonCenter::shared().bubbleHex();
    if (!hex) return std::nullopt;
    const tessel::RGBColor c = tessel::RGBColor::fromHex(*hex);
    return Color::rgb(c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// A view placed at a y-up rectangle's top-left corner on the desk.
View at(const View& view, double left, double bottom, double height) {
    // On a desk 460 high, a box 60 high with its bottom at 100 is moved down by 460 - 100 - 60 =
    // 300.
    return view.offset(left, Desk::height - bottom - height);
}

}  // namespace

desktop::Rect PlaceScene::visibleFrame() {
    // With y up, the dock area lifts the origin, while the menu bar at the top only shortens the
    // height.
    return {0, Desk::dockArea, Desk::width, Desk::height - Desk::menuBar - Desk::dockArea};
}

desktop::Rect PlaceScene::band() const { return RoomPlace::band(visibleFrame(), edge, length); }

std::vector<desktop::Rect> PlaceScene::boxes() const {
    const desktop::Rect strip = band();
    std::vector<desktop::Rect> boxes;
    // One box per seat in seat order; body() relies on this when it pairs the two lists by index.
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const desktop::Size box = seats[i]->panelSize();
        const desktop::Point origin = RoomPlace::seatOrigin(strip, edge, box, i);
        boxes.push_back({origin.x, origin.y, box.width, box.height});
    }
    return boxes;
}

View PlaceScene::body() const {
    const desktop::Rect strip = band();
    const std::vector<desktop::Rect> seatBoxes = boxes();
    std::vector<View> layers{
        Desk{}.body(),
        at(outline().frame(strip.width, strip.height), strip.x, strip.y, strip.height),
    };
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const desktop::Rect& box = seatBoxes[i];
        layers.push_back(at(RoomFriendView{*seats[i], 0.5}.body().frame(box.width, box.height), box.x, box.y, box.height));
    }
    // The check for seats guards front(), which is undefined on an empty vector.
    if (bubble && !seats.empty()) {
        const desktop::Rect& box = seatBoxes.front();
        SpeechBubbleView speech;
        speech.text = *bubble;
        speech.tailUp = true;
        speech.tint = seasonTint();
        // Two points below the first friend's box, centred 70 points left of its middle.
        layers.push_back(speech.body().fixedSize().offset(box.x + seats.front()->body().width / 2 - 70,
                                                          Desk::height - box.y + 2));
    }
    layers.push_back(Text(label(edge) + " · " + label(length))
                         .font(Font::system(12, FontWeight::semibold))
                         .foregroundColor(Color::white)
                         .padding(6)
                         .offset(8, 26));
    // The offsets above count from the top-left corner, so both the stack and its frame must align
    // there.
    return ZStack(Alignment::topLeading, std::move(layers))
        .frame(Desk::width, Desk::height, Alignment::topLeading)
        .clipShape(RoundedRectangle(8));
}

}  // namespace kettlemoor
