// UI/Sponsor holds the sponsor friend's card, window, frame and courier.
#include "Kettlemoor/UI/Sponsor/SponsorCardView.hpp"

#include <algorithm>
#include <cmath>

#include <QPainterPath>

#include "Kettlemoor/App/Sponsor/SponsorRules.hpp"
#include "Kettlemoor/UI/Season/DragArea.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Models.hpp"
#include "ViewKit/Animation.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

namespace {

// Length of one leg of the bob: 1.1 seconds up and 1.1 down, so a full round takes 2.2.
constexpr double bobSeconds = 1.1;
constexpr double shineSeconds = 2.8;
// Wait before the first sweep only; later sweeps follow each other without a pause.
constexpr double shineDelay = 0.4;
// In points, measured in a straight line from the press.
constexpr double dragMinimum = 2;

// The arc of a ring from the top, clockwise, over `progress` of the circle.
QPainterPath arc(QSizeF size, double progress) {
    // Qt counts angles counter-clockwise from three o'clock, so 90 is the top and a negative sweep
    // runs clockwise: 0.4 becomes -144 degrees. arcMoveTo places the pen on the ring first;
    // without it arcTo would draw a line from the corner of the box. The clamp matters because
    // progress() may pass 1 when more than 15 seconds were watched.
    QPainterPath path;
    const QRectF box(0, 0, size.width(), size.height());
    path.arcMoveTo(box, 90);
    path.arcTo(box, 90, -360 * std::clamp(progress, 0.0, 1.0));
    return path;
}

}  // namespace

// Depends on nothing but its arguments, so the same t gives the same picture. With reduced motion
// the default Motion comes back: fully appeared, emoji at rest and the shimmer at its left end.
SponsorCardView::Motion SponsorCardView::motionAt(double t, bool reduceMotion) {
    Motion motion;
    if (reduceMotion) return motion;
    motion.appear = t <= 0 ? 0 : Animation::spring(0.25, 0.7).progress(t);
    // Ease in and out to the top, then back down, forever.
    const double half = std::fmod(std::max(t, 0.0), 2 * bobSeconds);
    // Folds the round into 0 to 1 and back: at 0.55 seconds leg is 0.5 on the way up, at 1.65 it
    // is 2 - 1.5 = 0.5 on the way down, and at 2.2 it starts again from 0. Easing is applied after
    // the fold, so both directions slow down at their ends.
    const double leg = half < bobSeconds ? half / bobSeconds : 2 - half / bobSeconds;
    motion.bob = Animation::easeInOut(1).progress(leg);
    // At 1.8 seconds swept is 1.4, so shine is 0.5 and the band stands in the middle. The jump
    // from the end of a sweep back to 0 is not seen, as the band is outside the header at both
    // ends.
    const double swept = t - shineDelay;
    motion.shine = swept <= 0 ? 0 : std::fmod(swept, shineSeconds) / shineSeconds;
    return motion;
}

Color SponsorCardView::tint() const {
    const tessel::RGBColor c = tessel::RGBColor::fromHex(card.color);
    return Color::rgb(c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Title, ring, cross and visit button all use this colour, since all of them are drawn on the
// tint.
Color SponsorCardView::textColor() const { return Color::hex(SponsorRules::textColor(card.color)); }

// Rounds up, so the label does not reach 0 before the time is full: 14.2 watched leaves 0.8 and
// reads 1, while 15 or more gives 0.
int SponsorCardView::remainingSeconds() const {
    const double left = std::ceil(fullSeconds - watched);
    return left >= 1 ? int(left) : 0;
}

// Not limited above 1; arc() does that when drawing. A set done wins over the time, so a finished
// card shows a full ring.
double SponsorCardView::progress() const { return done ? 1 : watched / fullSeconds; }

std::string SponsorCardView::ringLabel() const {
    if (done) return tessel::L("선물을 받았어요");
    return tessel::L("선물까지 %lld초", static_cast<long long>(remainingSeconds()));
}

// The pause is tested first and so hides the paid or unpaid line while it lasts. A card without a
// paid value counts as unpaid.
std::string SponsorCardView::status() const {
    if (paused) return tessel::L("잠깐 멈췄어요. 다시 보면 이어져요");
    if (card.paid.value_or(false)) return tessel::L("광고 · 후원 친구");
    return tessel::L("후원 친구 · 제작자 서비스 소개");
}

// Returns a reference into the argument, so the SponsorText passed in must outlive the result; a
// temporary would leave it dangling.
const std::string& SponsorCardView::text(const SponsorText& value) const { return english ? value.en : value.ko; }

// While appearing, the card grows from 0.6 of its size with its bottom edge fixed, the edge facing
// the opened frame. The spring may overshoot: appear at 1.05 gives a scale of 1.02, which is
// wanted, but opacity has to stay within 0 to 1 and is clamped. The border is laid over after the
// clip so that it follows the rounded edge.
View SponsorCardView::body() const {
    const double scale = reduceMotion ? 1 : 0.6 + 0.4 * motion.appear;
    return VStack(0, Alignment::leading, {header(), content()})
        .frame(width, height)
        .background(Color::windowBackground)
        .clipShape(RoundedRectangle(16, Corners::continuous))
        .overlay(RoundedRectangle(16, Corners::continuous).strokeBorder(Color::primary.opacity(0.1), 1))
        .scaleEffect(scale, UnitPoint::bottom)
        .opacity(std::clamp(motion.appear, 0.0, 1.0));
}

View SponsorCardView::header() const {
    // The band is wider in travel than the card, 520 points against 300, and the clipping in the
    // row's background hides it outside the header.
    const View shimmer =
        Rectangle()
            .fill(ShapeStyle::linearGradient({Color::white.opacity(0), Color::white.opacity(0.28), Color::white.opacity(0)},
                                             UnitPoint::leading, UnitPoint::trailing))
            .frame(90, std::nullopt)
            .rotationEffect(18)
            .offset(-260 + 520 * motion.shine, 0)
            .opacity(reduceMotion ? 0 : 1);

    const View row =
        HStack(10, Alignment::center,
               {
                   Text(card.emoji)
                       .font(Font::system(17))
                       .frame(32, 32)
                       .background(Circle().fill(Color::white))
                       .offset(0, 1 - 3 * motion.bob)
                       .accessibilityHidden(),
                   Text(text(card.title))
                       .font(Font::system(13.5, FontWeight::bold, FontDesign::rounded))
                       .foregroundColor(textColor())
                       .lineLimit(1),
                   Spacer(4),
                   ring(),
               })
            .padding(Edges::horizontal, 12)
            .frame(FrameLimits().maxWidth(INFINITY).minHeight(52).maxHeight(52))
            .background(ZStack({Rectangle().fill(tint()), shimmer}).clipped());

    // Without a drag action the header takes no pointer handling at all.
    if (!drag) return row;
    // Moves count once the pointer has gone 2 points from where the press began.
    const auto gate_ = gate;
    // The handlers hold copies and not this view, which is gone once body() has returned. The
    // copied gate pointer still leads to the owner's one gate, so a drag survives rebuilds.
    const auto drag_ = drag;
    return DragArea{
        [gate_](QPointF at) { *gate_ = DragGate{at, false}; },
        [gate_, drag_](QPointF at) {
            // A move that no press came before is ignored.
            if (!gate_->start) return;
            const QPointF d = at - *gate_->start;
            // A move of 1 by 1 is 1.41 points and is dropped; 2 by 0 counts. Once moving is set
            // the distance is no longer tested, so dragging back to the start still moves the
            // card.
            if (!gate_->moving && std::hypot(d.x(), d.y()) < dragMinimum) return;
            gate_->moving = true;
            drag_(false);
        },
        [gate_, drag_](QPointF) {
            // Read before the gate is cleared. A press that never passed the threshold ends
            // without a call, so the owner hears of an end only after a move.
            const bool moved = gate_->moving;
            *gate_ = DragGate{};
            if (moved) drag_(true);
        },
    }
        .wrap(row);
}

View SponsorCardView::ring() const {
    // The drawn value may trail the real one while the window lets the ring catch up; the spoken
    // label keeps using the real seconds.
    const double shownProgress = motion.ring.value_or(progress());
    const View track = Circle().stroke(textColor().opacity(0.25), 2.5);
    const View filled = Path([shownProgress](QSizeF size) { return arc(size, shownProgress); })
                            .stroke(textColor(), StrokeStyle{2.5, Qt::RoundCap, Qt::RoundJoin})
                            .accessibilityElement(false)
                            .accessibilityLabel(ringLabel());
    const View closeButton =
        Button(Symbol("xmark").font(Font::system(10, FontWeight::bold)).foregroundColor(textColor()).frame(22, 22),
               close, ButtonStyles::plain)
            .accessibilityLabel(tessel::L("닫기"));
    return ZStack({track, filled, closeButton}).frame(26, 26);
}

// A finished card shows the done title and detail in place of the pitch, while the visit button
// and status line stay. The part fills the 116 points left under the 52-point header, and the
// spacer pushes the button row to the bottom.
View SponsorCardView::content() const {
    const View message =
        done ? VStack(3, Alignment::leading,
                      {
                          Text(done->title).font(Font::system(13, FontWeight::semibold)).lineLimit(1),
                          Text(done->detail).font(Font::system(11.5)).foregroundColor(Color::secondary).lineLimit(2),
                      })
             : Text(text(card.pitch)).font(Font::system(12)).lineLimit(2).fixedSize(false, true);

    const View cta = Button(Text(text(card.cta))
                                .font(Font::system(12, FontWeight::semibold))
                                .fixedSize()
                                .foregroundColor(textColor())
                                .padding(Edges::horizontal, 14)
                                .padding(Edges::vertical, 6)
                                .background(Capsule().fill(tint())),
                            visit, ButtonStyles::plain);

    return VStack(0, Alignment::leading,
                  {
                      message,
                      Spacer(6),
                      HStack(8, Alignment::center,
                             {
                                 cta,
                                 // All the room beside the button, at its far end; English words
                                 // take a second line.
                                 Text(status())
                                     .font(Font::system(10))
                                     .foregroundColor(Color::secondary)
                                     .multilineTextAlignment(TextAlignment::trailing)
                                     .lineLimit(2)
                                     .fixedSize(false, true)
                                     .frame(FrameLimits().maxWidth(INFINITY).alignment(Alignment::trailing)),
                             }),
                  })
        .padding(12)
        .frame(FrameLimits().maxWidth(INFINITY).maxHeight(INFINITY).alignment(Alignment::topLeading));
}

}  // namespace kettlemoor
