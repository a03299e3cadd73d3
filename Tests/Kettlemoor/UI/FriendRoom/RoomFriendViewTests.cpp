/*
 * Checks how a friend in the room is drawn, first through the values the view derives from its
 * seat and then through rendered pixels. Times are set on the seat relative to a fixed now, and a
 * view built with a time of its own stands still at that moment. The motion of hearts, confetti
 * and the pile is tested as plain functions of time. The pixel tests count colours inside
 * rectangles measured from the character's body.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/UI/FriendRoom/PoopView.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomEffectView.hpp"
#include "Kettlemoor/UI/FriendRoom/RoomFriendView.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"

using namespace kettlemoor;

namespace {

// A fixed now in seconds, so elapsed times follow from the offsets the tests set.
constexpr double kNow = 1'750'000'000;

std::unique_ptr<RoomSeat> seat(OfficeStatus status = OfficeStatus::working, std::optional<std::string> chair = std::nullopt) {
    FriendLook look;
    // Without a chair the look has no seat, and the friend is drawn as a character in a pose.
    look.seat = std::move(chair);
    return std::make_unique<RoomSeat>(SocialFriend{"f", "콩이", look, status, 0}, kNow - 1);
}

QImage render(const RoomSeat& seat, std::optional<double> t) {
    qtTestApp();
    // Rendered at the size of the seat's panel and at scale 1, so one pixel is one view point and
    // rectangles can be given in points.
    const desktop::Size box = seat.panelSize();
    return viewkit::renderToImage(RoomFriendView{seat, t}.body(kNow), QSizeF(box.width, box.height), 1,
                                  viewkit::Appearance::light);
}

// Pixels in the rectangle (view points at scale 1) near the colour.
int count(const QImage& image, const QRect& rect, QColor colour, int tolerance = 12) {
    int found = 0;
    // The rectangle is cut to the image, so one that reaches past an edge counts just the part
    // inside.
    for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y) {
        for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Mostly transparent pixels are skipped, and each channel is compared on its own, so
            // blended edge pixels may fall outside the tolerance.
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance && std::abs(c.blue() - colour.blue()) <= tolerance) {
                ++found;
            }
        }
    }
    return found;
}

}  // namespace

TEST(RoomFriendView, StarsPoseAndEffectFollowTheSeat) {
    auto knocked = seat();
    // koUntil marks an end, so the elapsed time is the length less what remains: 6 - 4 = 2.
    knocked->koUntil.set(kNow + 4);
    const RoomFriendView ko{*knocked, std::nullopt};
    ASSERT_TRUE(ko.stars(kNow));
    EXPECT_EQ(ko.stars(kNow)->kind.kind, StunKind::Kind::out);
    EXPECT_EQ(ko.stars(kNow)->kind.seconds, 6);
    EXPECT_DOUBLE_EQ(ko.stars(kNow)->t, 2) << "two seconds into the six";
    EXPECT_EQ(ko.pose(), tessel::DogPose::lying);
    EXPECT_TRUE(ko.moving());
    EXPECT_DOUBLE_EQ((RoomFriendView{*knocked, 0.7}.stars(kNow)->t), 0.7) << "a frozen time is the elapsed time";
    EXPECT_FALSE((RoomFriendView{*knocked, 0.7}.moving()));

    auto bonked = seat();
    // bonkAt marks a start, unlike koUntil, so the elapsed time is simply now less that value.
    bonked->bonkAt.set(kNow - 0.25);
    const auto bonk = RoomFriendView{*bonked, std::nullopt}.stars(kNow);
    ASSERT_TRUE(bonk);
    EXPECT_EQ(bonk->kind.kind, StunKind::Kind::bonk);
    EXPECT_DOUBLE_EQ(bonk->t, 0.25);
    EXPECT_EQ((RoomFriendView{*bonked, std::nullopt}.pose()), tessel::DogPose::walk);

    auto plain = seat();
    EXPECT_FALSE((RoomFriendView{*plain, std::nullopt}.stars(kNow))) << "neither set: no stars";
    EXPECT_FALSE((RoomFriendView{*plain, std::nullopt}.moving()));
    plain->effect.set(RoomEffect::hearts);
    // Progress is 0.5 after 1.5 seconds, so the effect lasts three. Later times are held at 1.
    plain->effectStart.set(kNow - 1.5);
    EXPECT_DOUBLE_EQ(*(RoomFriendView{*plain, std::nullopt}.effectProgress(kNow)), 0.5);
    EXPECT_DOUBLE_EQ(*(RoomFriendView{*plain, std::nullopt}.effectProgress(kNow + 60)), 1) << "holds its last picture";
    plain->effect.set(RoomEffect::poop);
    EXPECT_FALSE((RoomFriendView{*plain, std::nullopt}.effectProgress(kNow))) << "the poop is the pile, not an effect";

    const ChairArt& chairArt = ChairCatalog::all().front();
    auto seated = seat(OfficeStatus::off, chairArt.id);
    // Both the status and the knockout would change a standing friend, but a seated one has no
    // pose at all.
    seated->koUntil.set(kNow + 1);
    EXPECT_FALSE((RoomFriendView{*seated, std::nullopt}.pose())) << "the chair, whatever off and koUntil say";
    // The knockout is still running here, so flying takes precedence over both the chair and lying
    // down.
    seated->flying.set(true);
    EXPECT_EQ((RoomFriendView{*seated, std::nullopt}.pose()), tessel::DogPose::run) << "flying off its chair";
}

TEST(RoomFriendView, HeartsRiseAndFadeAndConfettiFallsTurning) {
    struct Case {
        const char* what;
        RoomEffectView::Piece piece;
        RoomEffectView::Piece expected;
    };
    // Hearts are held between start and end: before 0 they equal t 0. At progress 0.35 a heart has
    // risen 30 * 0.35 = 10.5, from 14 to 3.5, with opacity 1 - 0.35 * 0.35 = 0.8775. Confetti is
    // not held: at t -0.5 piece 0 is 15 points above its start, with opacity 1.3 and turned by
    // -180 degrees. Piece 4 at t 1 has turned 4 * 47 + 360 = 548.
    const Case cases[] = {
        {"heart 0 at t 0", RoomEffectView::heart(0, 0), {-13, 14, 1, 0}},
        {"heart 1 at t 0", RoomEffectView::heart(1, 0), {3 * std::sin(6.0), 14, 1, 0}},
        {"heart 2 at t 0.5", RoomEffectView::heart(2, 0.5), {3 * std::sin(6 * 2.35) + 13, 14 - 30 * 0.35, 1 - 0.35 * 0.35, 0}},
        {"heart 0 at t 1", RoomEffectView::heart(0, 1), {3 * std::sin(6.0) - 13, -16, 0, 0}},
        {"heart 2 at t 1", RoomEffectView::heart(2, 1), {3 * std::sin(18.0) + 13, -16, 0, 0}},
        {"heart 0 before its start", RoomEffectView::heart(0, -0.5), {-13, 14, 1, 0}},
        {"confetti 0 at t 0", RoomEffectView::confetti(0, 0), {-28, -16, 1, 0}},
        {"confetti 8 at t 0", RoomEffectView::confetti(8, 0), {28, -6, 1, 376}},
        {"confetti 4 at t 1", RoomEffectView::confetti(4, 1), {0, 19, 0.4, 548}},
        {"confetti 0 before its start", RoomEffectView::confetti(0, -0.5), {-28, -31, 1.3, -180}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.piece.x, c.expected.x, 1e-9) << c.what;
        EXPECT_NEAR(c.piece.y, c.expected.y, 1e-9) << c.what;
        EXPECT_NEAR(c.piece.opacity, c.expected.opacity, 1e-9) << c.what;
        EXPECT_NEAR(c.piece.degrees, c.expected.degrees, 1e-9) << c.what;
    }
    struct Pop {
        double pop, scale;
    };
    // The scale grows evenly from 0.3 to 1 over the first 0.25 and then stays. At 0.1 it is 0.3 +
    // 0.7 * 0.4 = 0.58.
    for (const Pop& p : {Pop{0, 0.3}, Pop{0.1, 0.58}, Pop{0.25, 1}, Pop{1, 1}}) {
        EXPECT_NEAR(PoopView::scale(p.pop), p.scale, 1e-12) << "pop " << p.pop;
    }
}

TEST(RoomFriendView, DrawsTheOffSignAndThePileWhereTheySit) {
    const QColor board = QColor::fromRgbF(0.95f, 0.83f, 0.62f);
    const QColor poop = QColor::fromRgbF(0.62f, 0.41f, 0.26f);

    auto working = seat();
    auto off = seat(OfficeStatus::off);
    const desktop::Size s = off->body();
    // The panel adds 30 points beside the body and 44 above it, which is why the rectangles below
    // start at y 44.
    EXPECT_EQ(render(*off, 0).size(), QSize(int(s.width + 30), int(s.height + 44)));
    // The sign stands at the top-trailing corner of the character's frame, 10 points further right.
    const QRect sign(int(s.width) - 30, 44, 40, 14);
    EXPECT_GT(count(render(*off, 0), sign, board), 20);
    // The working friend is the control: it shows that the board colour does not come from the
    // character itself.
    EXPECT_EQ(count(render(*working, 0), sign, board), 0);

    // The pile grows from its bottom edge in the 30-point column beside the character.
    const QRect column(int(s.width) + 11, 44, 19, int(s.height));  // right of the sign
    // Covers the band from 28 down to 12 points above the bottom edge. A pile at 30 per cent stays
    // below it, while a full one reaches into it.
    const QRect upperPile(int(s.width), int(s.height + 44) - 28, 30, 16);
    // With poop as the effect, the frozen time given to render drives the growth of the pile.
    working->effect.set(RoomEffect::poop);
    EXPECT_GT(count(render(*working, 0.25), upperPile, poop), 30) << "full size from 0.25";
    EXPECT_EQ(count(render(*working, 0), upperPile, poop), 0) << "30 per cent at 0: only the lowest part";
    EXPECT_GT(count(render(*working, 0), column, poop), 0);
    EXPECT_EQ(count(render(*off, 0), column, poop), 0) << "no poop effect, no pile";
}
