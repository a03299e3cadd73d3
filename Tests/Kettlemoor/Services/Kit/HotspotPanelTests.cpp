#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <gtest/gtest.h>

#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using Type = HotspotPanel::MouseEvent::Type;

namespace {

// Two monitors: a 1000 x 800 first screen and a 600 x 400 one to its right, top-aligned.
desktop::ScreenSpace twoScreens() {
    return desktop::ScreenSpace({{{0, 0, 1000, 800}, {0, 30, 1000, 740}, 1}, {{1000, 0, 600, 400}, {1000, 0, 600, 400}, 1}});
}

struct PanelFixture : ::testing::Test {
    struct App {
        App() { qtTestApp(); }
    } app;  // before the panel's window
    bool leftHeld = true;
    HotspotPanel panel{{[this] { return leftHeld; }, [] { return twoScreens(); }, [] { return 5.0; }}};
    std::vector<std::pair<Type, bool>> seen;  // each event the owner got, with grown at that moment
    std::vector<std::string> log;

    void SetUp() override {
        HotspotPanel::qaInert = false;  // the screenshot modes' switch: panels that never show
        panel.onMouse = [this](const HotspotPanel::MouseEvent& e) { seen.emplace_back(e.type, panel.grown()); };
        HotspotPanel::qaLog = [this](std::string_view line) { log.emplace_back(line); };
    }
    void TearDown() override {
        HotspotPanel::qaLog = nullptr;
        HotspotPanel::qaInert = false;
    }
    // The sprite fixture's opaque pixels, with the sprite's top `top` rows down its window.
    static QRegion outlineAt(int top) {
        QRegion region;
        for (const QRect& r : {QRect(4, 0, 4, 2), QRect(0, 2, 8, 2), QRect(0, 4, 4, 2), QRect(8, 4, 4, 2),
                               QRect(0, 6, 4, 2), QRect(8, 6, 4, 2)})
            region += r.translated(0, top);
        return region;
    }
    static bool samePixels(const QRegion& a, const QRegion& b) { return (a ^ b).isEmpty(); }
    // Rectangles that never overlap, band by band from the top and left to right in a band.
    static bool inBands(const QRegion& region) {
        const std::vector<QRect> rects(region.begin(), region.end());
        for (std::size_t i = 1; i < rects.size(); ++i) {
            const QRect &a = rects[i - 1], &b = rects[i];
            const bool inOrder =
                a.top() == b.top() ? a.bottom() == b.bottom() && a.right() < b.left() : a.bottom() < b.top();
            if (!inOrder) return false;
        }
        return true;
    }
    static HotspotShape sprite() {
        HotspotShape s;
        s.hit = AlphaHit::from(QImage(QStringLiteral(BW_FIXTURES "/hotspot-sprite.png")));
        s.drawn = {0, 0, 12, 8};
        return s;
    }
    bool send(Type type, double x, double y, bool control = false) { return panel.sendEvent({type, {x, y}, 5, control}); }
};

}  // namespace

// Global y counts up from the first screen's bottom; the window's pixels count down from its top.
TEST_F(PanelFixture, TakesThePointerOnlyOnTheSpritesOpaquePixels) {
    panel.place({200, 300, 12, 8}, sprite(), 3);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.frame(), (desktop::Rect{200, 300, 12, 8}));
    EXPECT_EQ(panel.window().geometry(), QRect(200, 492, 12, 8)) << "exactly the frame";
    EXPECT_TRUE(samePixels(panel.inputRegion(), outlineAt(0)));
    EXPECT_FALSE(panel.inputRegion().contains(QPoint(1, 1))) << "a clear pixel passes the click on";
    EXPECT_TRUE(panel.inputRegion().contains(QPoint(5, 1)));
    panel.hide();
    EXPECT_FALSE(panel.isVisible());
}

// Nothing on screen repaints for the click window, so it follows the frame exactly, frame after
// frame, and the outline keeps to the bottom rows of a taller one.
TEST_F(PanelFixture, MovesAndResizesItsWindowWithTheFrame) {
    panel.place({200, 300, 12, 8}, sprite(), 3);
    panel.place({210, 290, 12, 10}, sprite(), 3);
    EXPECT_EQ(panel.window().geometry(), QRect(210, 500, 12, 10));
    EXPECT_TRUE(samePixels(panel.inputRegion(), outlineAt(2)));
    panel.place({-20, 300, 12, 8}, sprite(), 3);
    EXPECT_EQ(panel.window().geometry(), QRect(-20, 492, 12, 8)) << "partly off screen";
    EXPECT_TRUE(samePixels(panel.inputRegion(), outlineAt(0)));
}

// A character that grows as it runs stretches its mask over boxes of any size: rows and runs then
// land on fractions of pixels, and neighbouring rows share a pixel row.
TEST_F(PanelFixture, AStretchedOutlineTakesEveryPixelItsStripsTouch) {
    const desktop::Rect boxes[] = {{0, 0, 12, 8}, {0, 0, 17.3, 11.7}, {0.4, 1.6, 13.1, 9.2}, {0, 0, 5.5, 3.3}};
    for (const desktop::Rect& box : boxes) {
        for (const bool flipped : {false, true}) {
            HotspotShape shape = sprite();
            shape.drawn = box;
            shape.flipped = flipped;
            const int height = int(std::ceil(box.maxY()));
            panel.place({100, 100, box.maxX(), double(height)}, shape, 3);
            QRegion touched;
            for (const desktop::Rect& r : shape.strips()) {
                const int left = int(std::floor(r.minX())), right = int(std::ceil(r.maxX()));
                const int top = int(std::floor(height - r.maxY())), bottom = int(std::ceil(height - r.minY()));
                touched += QRect(left, top, right - left, bottom - top);
            }
            EXPECT_TRUE(samePixels(panel.inputRegion(), touched)) << box.width << " x " << box.height << " flipped " << flipped;
        }
    }
}

// The region covers the pixels Qt's own join of the strips covers, as a region Qt can work with:
// rectangles that never overlap, band by band from the top and left to right in a band, no more
// of them than Qt's join has. With rows squeezed together, with extra rectangles over, across
// and beside the mask.
TEST_F(PanelFixture, TheOutlineIsTheRegionOfItsPixelsJoined) {
    struct Case {
        const char* name;
        desktop::Rect drawn;
        std::vector<desktop::Rect> extra;
    };
    const Case cases[] = {
        {"whole pixels", {0, 0, 12, 8}, {}},
        {"rows squeezed below a pixel", {0, 0, 5.5, 3.3}, {}},
        {"lifted over the spot it rose from", {0, 2.4, 14.2, 9.6}, {{0, 0, 14.2, 9.6}}},
        {"a strip across the middle", {0.4, 0, 13.1, 9.2}, {{3.5, 4.1, 2, 0.5}}},
        {"beside and below", {0, 3, 12, 8}, {{12.5, 0, 3, 11}, {2, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        for (const bool flipped : {false, true}) {
            HotspotShape shape = sprite();
            shape.drawn = c.drawn;
            shape.flipped = flipped;
            shape.extra = c.extra;
            const int height = int(std::ceil(std::max(c.drawn.maxY(), 11.0)));
            panel.place({100, 100, 16, double(height)}, shape, 3);
            QRegion joined;
            for (const desktop::Rect& r : shape.strips()) {
                const int left = int(std::floor(r.minX())), right = int(std::ceil(r.maxX()));
                const int top = int(std::floor(height - r.maxY())), bottom = int(std::ceil(height - r.minY()));
                joined += QRect(left, top, right - left, bottom - top);
            }
            const QRegion& made = panel.inputRegion();
            EXPECT_TRUE(samePixels(made, joined)) << c.name << " flipped " << flipped;
            EXPECT_LE(made.rectCount(), joined.rectCount()) << c.name << " flipped " << flipped;
            EXPECT_TRUE(inBands(made)) << c.name << " flipped " << flipped;
        }
    }
}

// A leaning character's outline, or one drawn freely, takes the pixels whose middles the shape
// covers, as rectangles in bands. Turned both ways and far, mirrored, with a rug strip beside it,
// and a free outline that crosses itself.
TEST_F(PanelFixture, ATiltedOutlineTakesThePixelsWhoseMiddlesItCovers) {
    struct Case {
        const char* name;
        double angle;
        bool flipped;
        std::vector<desktop::Rect> extra;
        std::optional<std::vector<HotspotShape::Polygon>> outline;
    };
    const std::vector<HotspotShape::Polygon> star = {
        {{2.3, 1.2}, {10.6, 9.4}, {1.7, 8.1}, {11.2, 2.6}, {6.1, 10.9}}};
    const Case cases[] = {
        {"leaning forward", 0.2, false, {}, std::nullopt},
        {"leaning back, mirrored", -0.35, true, {}, std::nullopt},
        {"turned far over", 1.1, false, {}, std::nullopt},
        {"with a strip beside", 0.15, false, {{12.3, 0.4, 3.1, 2.2}}, std::nullopt},
        {"a free outline", 0, false, {}, star},
    };
    for (const Case& c : cases) {
        HotspotShape shape = sprite();
        shape.flipped = c.flipped;
        shape.extra = c.extra;
        shape.outline = c.outline;
        shape.transform = desktop::AffineTransform::translation(6, 4)
                              .after(desktop::AffineTransform::rotation(c.angle))
                              .after(desktop::AffineTransform::translation(-6, -4));
        const int height = 16;
        panel.place({100, 100, 18, double(height)}, shape, 3);
        const QPainterPath local = QTransform(1, 0, 0, -1, 0, height).map(shape.path());
        QRegion covered;
        const QRect box = local.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (local.contains(QPointF(x + 0.5, y + 0.5))) covered += QRect(x, y, 1, 1);
        const QRegion& made = panel.inputRegion();
        EXPECT_FALSE(covered.isEmpty()) << c.name;
        EXPECT_TRUE(samePixels(made, covered)) << c.name << ": " << (made ^ covered).rectCount() << " rectangles apart";
        EXPECT_TRUE(inBands(made)) << c.name;
    }
}

// The spot a character rose from takes its pixels where it lies in the panel, however the
// outline above it turns, and whether or not it turns at all.
TEST_F(PanelFixture, TheUnturnedSpotTakesItsPixelsHoweverTheOutlineTurns) {
    for (const double angle : {0.0, 0.6, 3.1}) {
        HotspotShape shape = sprite();
        shape.drawn = {0, 6, 12, 8};
        shape.unturned = {{2, 0, 8, 5}};
        shape.transform = desktop::AffineTransform::translation(6, 10)
                              .after(desktop::AffineTransform::rotation(angle))
                              .after(desktop::AffineTransform::translation(-6, -10));
        const int height = 20;
        panel.place({100, 100, 18, double(height)}, shape, 3);
        const QRegion spot(QRect(2, height - 5, 8, 5));
        EXPECT_TRUE((spot - panel.inputRegion()).isEmpty()) << "turned " << angle;
        EXPECT_TRUE(inBands(panel.inputRegion())) << "turned " << angle;
    }
}

// A walking character comes back to outlines it showed a moment ago; each must come back as the
// region a panel that never saw the others makes of it.
TEST_F(PanelFixture, OutlinesShownBeforeComeBackAsTheyWereMade) {
    HotspotShape flipped = sprite();
    flipped.flipped = true;
    HotspotShape tilted = sprite();
    tilted.transform = desktop::AffineTransform::rotation(0.2);
    HotspotShape wider = sprite();
    wider.drawn.width = 14;
    HotspotShape withRug = sprite();
    withRug.extra = {{0, 0, 2, 2}};
    const std::pair<desktop::Rect, HotspotShape> frames[] = {
        {{200, 300, 12, 8}, sprite()}, {{201, 300, 12, 8}, flipped},  {{202, 299, 12, 9}, sprite()},
        {{203, 300, 12, 8}, tilted},   {{204, 300, 14, 8}, wider},    {{205, 300, 12, 8}, withRug},
        {{206, 300, 12, 8}, sprite()}, {{207, 299, 12, 9}, flipped}, {{208, 300, 12, 8}, tilted},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [frame, shape] : frames) {
            panel.place(frame, shape, 3);
            HotspotPanel fresh{{[] { return false; }, [] { return twoScreens(); }, [] { return 5.0; }}};
            fresh.place(frame, shape, 3);
            EXPECT_TRUE(samePixels(panel.inputRegion(), fresh.inputRegion())) << "pass " << pass << " at x " << frame.x;
        }
    }
}

// A character that grows as it runs shows more outlines than the panel keeps: the oldest are made
// again, in the memory of those they replace, and none comes back as another's.
TEST_F(PanelFixture, OutlinesPastTheKeptOnesAreMadeAgain) {
    std::vector<std::pair<desktop::Rect, HotspotShape>> frames;
    for (int i = 0; i < 24; ++i) {
        HotspotShape shape = sprite();
        shape.drawn = {0, 0, 12 + 0.37 * i, 8 + 0.21 * i};
        shape.flipped = i % 3 == 0;
        frames.emplace_back(desktop::Rect{200, 300, shape.drawn.width, std::ceil(shape.drawn.height)}, shape);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [frame, shape] : frames) {
            panel.place(frame, shape, 3);
            HotspotPanel fresh{{[] { return false; }, [] { return twoScreens(); }, [] { return 5.0; }}};
            fresh.place(frame, shape, 3);
            EXPECT_EQ(panel.inputRegion(), fresh.inputRegion()) << "pass " << pass << " width " << shape.drawn.width;
        }
    }
}

TEST_F(PanelFixture, InScreenshotModeItIsPlacedButNeverShown) {
    HotspotPanel::qaInert = true;
    panel.place({10, 10, 12, 8}, sprite(), 4);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.frame(), (desktop::Rect{10, 10, 12, 8}));
    EXPECT_EQ(panel.level(), 4);
    EXPECT_EQ(panel.shape(), sprite());
}

TEST_F(PanelFixture, GrowsToTheScreenUnderThePointerOnceADragPassesFivePoints) {
    panel.place({100, 100, 12, 8}, sprite(), 3);
    send(Type::leftDown, 100, 100);
    send(Type::leftDragged, 104.9, 100);
    EXPECT_FALSE(panel.grown());
    send(Type::leftDragged, 1105, 500);  // on the second screen, whose top lines up with the first
    EXPECT_TRUE(panel.grown());
    EXPECT_EQ(panel.level(), 4) << "one level above home";
    EXPECT_EQ(panel.frame(), twoScreens().screens()[1].visibleFrame);
    EXPECT_EQ(panel.window().geometry(), QRect(1000, 0, 600, 400)) << "top-aligned with the first";
    EXPECT_EQ(panel.inputRegion(), QRegion(0, 0, 600, 400)) << "the whole window takes the pointer";
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], std::make_pair(Type::leftDragged, true)) << "grown before the owner sees that drag";

    panel.place({300, 300, 12, 8}, sprite(), 3);
    EXPECT_TRUE(panel.grown()) << "the drag goes on";
    leftHeld = false;
    panel.place({400, 400, 12, 8}, sprite(), 3);
    EXPECT_FALSE(panel.grown());
    EXPECT_EQ(panel.frame(), (desktop::Rect{400, 400, 12, 8})) << "back to the newest home";
    EXPECT_TRUE(samePixels(panel.inputRegion(), outlineAt(0))) << "and to the outline";
    EXPECT_EQ(panel.level(), 3);
}

TEST_F(PanelFixture, ReleasesShrinkItAfterTheOwnerHasSeenThem) {
    panel.place({100, 100, 12, 8}, sprite(), 3);
    send(Type::leftDown, 100, 100);
    send(Type::leftDragged, 200, 100);
    ASSERT_TRUE(panel.grown());
    send(Type::rightDown, 200, 100);
    EXPECT_EQ(seen.back(), std::make_pair(Type::rightDown, true));
    EXPECT_FALSE(panel.grown());
    EXPECT_EQ(panel.frame(), (desktop::Rect{100, 100, 12, 8}));
    send(Type::leftDragged, 300, 100);
    EXPECT_FALSE(panel.grown()) << "the press was forgotten";
}

TEST_F(PanelFixture, AControlClickWhoseReleaseAMenuTookLeavesNoPendingPress) {
    panel.place({100, 100, 12, 8}, sprite(), 3);
    leftHeld = false;  // the context menu consumed the release
    send(Type::leftDown, 100, 100, true);
    leftHeld = true;
    send(Type::leftDragged, 200, 100);
    EXPECT_FALSE(panel.grown());
}

TEST_F(PanelFixture, RoutesMouseEventsToTheOwnerAndTheRestOnward) {
    for (Type t : {Type::leftDown, Type::leftUp, Type::rightDown, Type::moved, Type::leftDragged, Type::entered, Type::exited})
        EXPECT_TRUE(send(t, 1, 1)) << int(t);
    EXPECT_FALSE(send(Type::other, 1, 1)) << "a scroll goes to the window's own handling";
    EXPECT_EQ(seen.size(), 7u);
    panel.onMouse = nullptr;
    EXPECT_TRUE(send(Type::moved, 1, 1)) << "dropped without an owner";
}

TEST_F(PanelFixture, LogsEachLeftPressAndReleaseInWholePoints) {
    send(Type::leftDown, 812.7, 455.2);
    send(Type::moved, 1, 1);
    send(Type::leftUp, -3.7, 0.9);
    EXPECT_EQ(log, (std::vector<std::string>{"hot down 812 455 grown false", "hot up -3 0 grown false"}));
}

// The window's X events as the owner receives them: the buttons, the drag by the left button's
// mask, the modifiers, and the place in global points.
TEST_F(PanelFixture, TurnsTheWindowsPointerEventsIntoMouseEvents) {
    using Kind = desktop::InputWindow::PointerEvent::Kind;
    constexpr std::uint16_t left = desktop::InputWindow::leftButtonMask, right = 1 << 10;
    constexpr std::uint16_t control = desktop::InputWindow::controlMask, alt = desktop::InputWindow::altMask;
    struct Case {
        desktop::InputWindow::PointerEvent event;
        Type type;
        bool control, option;
    };
    const Case cases[] = {
        {{Kind::press, 1, {205, 492}, 7, 0}, Type::leftDown, false, false},
        {{Kind::press, 1, {205, 492}, 7, control}, Type::leftDown, true, false},
        {{Kind::press, 3, {205, 492}, 7, alt}, Type::rightDown, false, true},
        {{Kind::press, 4, {205, 492}, 7, 0}, Type::other, false, false},
        {{Kind::release, 1, {205, 492}, 7, left}, Type::leftUp, false, false},
        {{Kind::release, 3, {205, 492}, 7, right}, Type::other, false, false},
        {{Kind::motion, 0, {205, 492}, 7, 0}, Type::moved, false, false},
        {{Kind::motion, 0, {205, 492}, 7, left | control}, Type::leftDragged, true, false},
        {{Kind::motion, 0, {205, 492}, 7, right}, Type::other, false, false},
        {{Kind::enter, 0, {205, 492}, 7, 0}, Type::entered, false, false},
        {{Kind::leave, 0, {205, 492}, 7, 0}, Type::exited, false, false},
    };
    std::vector<HotspotPanel::MouseEvent> got;
    panel.onMouse = [&](const HotspotPanel::MouseEvent& e) { got.push_back(e); };
    for (const Case& c : cases) {
        got.clear();
        panel.window().onPointer(c.event);
        const bool routed = c.type != Type::other;
        ASSERT_EQ(got.size(), routed ? 1u : 0u) << int(c.type);
        if (!routed) continue;
        EXPECT_EQ(got[0].type, c.type);
        EXPECT_EQ(got[0].location, (desktop::Point{205, 308})) << "800 - 492 points up";
        EXPECT_EQ(got[0].time, 5.0) << "the program's uptime, not the server's clock";
        EXPECT_EQ(got[0].control, c.control) << int(c.type);
        EXPECT_EQ(got[0].option, c.option) << int(c.type);
    }
}
