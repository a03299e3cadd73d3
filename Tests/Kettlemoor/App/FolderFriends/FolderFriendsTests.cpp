/*
 * Checks how a folder friend is posed and drawn, without a desk or a window server. Sprites are
 * built for the stored size, dress() fits a friend to its window, gait() picks the kind of frames,
 * and layout() turns walk, lean and reaction into the layer's picture, position and transform.
 * Most tests put a friend in a given state by hand, call one of these steps and read the layer.
 * The screenshot tests build the five-window scene with qaScene() and check its layers, its size
 * and finally its painted pixels. Heights are measured upwards, so a larger y is higher on the
 * screen.
 */
#include "Kettlemoor/App/FolderFriends/FolderFriends.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QPainter>

#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/App/FolderFriends/FolderPerch.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "StripPanel.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
using State = MeadowWalk::State;

namespace {

// Every byte is 255, so the picture is opaque white over its whole area. Each call makes a new
// image, which lets tests compare pointers to see which frame was chosen, although the frames look
// alike.
SpriteImagePtr solid(double w, double h) {
    auto pixels = tessel::RGBAImage::blank(int(w), int(h));
    std::fill(pixels->bytes.begin(), pixels->bytes.end(), 255);
    return SpriteImage::bitmaps(w, h, {*pixels});
}

// The window's top edge lies at 24 + 170 = 194; only the width differs between tests.
desktop::ListedWindow windowOf(double width) { return {7, 0, 0, {24, 24, width, 170}, 1}; }

using foldertest::StripPanel;

// Folder friends over settings and stores of their own, with the program's sprites of the
// settings' character and a fixed bob phase.
struct Folders : ::testing::Test {
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{defaults, customs, std::nullopt};
    FolderStore store{defaults};
    platform::ManualQueue queue;
    bool reduceMotion = false;
    // Comes after the stores, the queue and the flag, since it refers to them and must be built
    // later and destroyed earlier.
    FolderFriends folders{{
        .queue = queue,
        .store = store,
        .reduceMotion = [this] { return reduceMotion; },
        .cache = [this](const std::optional<std::string>& character,
                        double pixelSize) { return DesktopFriendSprites::cache(character, pixelSize, settings); },
        .built = [this](BuddySize size) {
            return FolderFriends::Built{SpriteLook(settings), settings.characterColors.get(), size};
        },
        .random = [] { return 0.25; },
    }};

    // Frames of 68 x 40 points, three for walking and one each for the gaits asked.
    FolderFriend madeFriend(std::initializer_list<BuddyGait> gaits, double windowWidth = 260) {
        // The friend starts at x 120 with a bob phase of 1.5. It has no panel, so layout() poses
        // the layer but places no click panel until a test adds one.
        FolderFriend f(windowOf(windowWidth), std::make_shared<SceneLayer>(), 120, 1.5);
        f.size = {68, 40};
        f.frames[BuddyGait::walk] = {solid(68, 40), solid(68, 40), solid(68, 40)};
        for (BuddyGait g : gaits) f.frames[g] = {solid(68, 40)};
        return f;
    }

    // Changes the size alone and writes the settings back; the next qaScene() builds its sprites
    // for it.
    void setSize(BuddySize size) {
        FolderPrefs prefs = store.prefs.get();
        prefs.size = size;
        store.prefs.set(prefs);
    }

    // The scene's layers alternate: window i is at 2i and the layer holding its friend at 2i + 1,
    // with the sprite as that layer's first child. For i = 3 the holder is layer 7.
    static const SceneLayer& sprite(const SceneLayer& scene, std::size_t i) { return *host(scene, i).sublayers.at(0); }
    static const SceneLayer& host(const SceneLayer& scene, std::size_t i) { return *scene.sublayers.at(2 * i + 1); }
};

}  // namespace

TEST_F(Folders, GaitFollowsReactionWalkAndSit) {
    struct Case {
        const char* name;
        std::initializer_list<BuddyGait> gaits;
        State state;
        double y, vy;
        bool leaving;
        std::optional<BuddyGait> reaction;
        BuddyGait gait;
    };
    // A reaction comes first, even while leaving; then leaving or being off the ground means
    // walking frames; then the walk's own state decides. A reaction or a sit whose frames are
    // missing falls back to standing, not to walking.
    const Case cases[] = {
        {"idle", {BuddyGait::stand}, State::idle, 0, 0, false, std::nullopt, BuddyGait::stand},
        {"walking", {}, State::walk, 0, 0, false, std::nullopt, BuddyGait::walk},
        {"in the air", {}, State::idle, 3, 0, false, std::nullopt, BuddyGait::walk},
        {"taking off", {}, State::idle, 0, 10, false, std::nullopt, BuddyGait::walk},
        {"leaving", {}, State::idle, 0, 0, true, std::nullopt, BuddyGait::walk},
        {"sitting with sleep frames", {BuddyGait::sleep}, State::sit, 0, 0, false, std::nullopt, BuddyGait::sleep},
        {"sitting without sleep frames", {}, State::sit, 0, 0, false, std::nullopt, BuddyGait::stand},
        {"reacting", {BuddyGait::special}, State::walk, 0, 0, true, BuddyGait::special, BuddyGait::special},
        {"reacting without its frames", {}, State::walk, 0, 0, false, BuddyGait::special, BuddyGait::stand},
    };
    for (const Case& c : cases) {
        FolderFriend f = madeFriend(c.gaits);
        f.walk.state = c.state;
        f.walk.y = c.y;
        f.walk.vy = c.vy;
        // What matters here is that a time is set at all; its value plays no part in the gait.
        if (c.leaving) f.leaving = 5.0;
        if (c.reaction) f.react = FolderFriend::Playing{{Reaction::hearts, *c.reaction}, 0};
        EXPECT_EQ(f.gait(), c.gait) << c.name;
    }
}

TEST_F(Folders, DressKeepsTheFriendClearOfTheTitleBarButtons) {
    folders.qaScene(false, false, std::nullopt);  // builds the sprites: 68 x 40 at medium
    ASSERT_EQ(folders.sprites()->size, (desktop::Size{68, 40}));
    struct Case {
        double windowWidth, x, dressedX;
    };
    // low = max(84, 34 + 6), high = width - 34 - 18
    const Case cases[] = {{260, 120, 120}, {260, 20, 84}, {260, 250, 208}, {136, 100, 84}, {135, 100, 67.5}, {60, 10, 30}};
    // At width 260 the range is 84 to 260 - 34 - 18 = 208, so 20 becomes 84 and 250 becomes 208.
    // At 136 both ends meet at 84. At 135 the upper end is 83, below the lower one, so the friend
    // goes to the middle, 67.5; the same rule gives 30 at width 60.
    for (const Case& c : cases) {
        FolderFriend f(windowOf(c.windowWidth), std::make_shared<SceneLayer>(), c.x, 0);
        folders.dress(f);
        EXPECT_EQ(f.walk.x, c.dressedX) << c.windowWidth << " " << c.x;
        EXPECT_EQ(f.size, (desktop::Size{68, 40}));
        EXPECT_EQ(f.layer->bounds, f.size);
        // Anchored at the bottom centre, so the layer's position is where the friend's feet are,
        // and squashing it leaves them in place.
        EXPECT_EQ(f.layer->anchor, (desktop::Point{0.5, 0}));
        EXPECT_EQ(f.layer->contentsScale, 2);
        EXPECT_FALSE(f.frames.empty());
    }
}

TEST_F(Folders, LayoutPosesTheSpriteOnTheWindowTop) {
    // The queue is not advanced in this test, so this stays the exact present for the lean times
    // below.
    const double now = queue.clock().uptime();
    struct Case {
        const char* name;
        bool still;
        int frame;
        double sink;
        FolderFriend::Lean lean;
        std::size_t shownFrame;
        double angle;
        bool bob;
    };
    // Frame 4 of three walking frames wraps round to 4 - 3 = 1. A lean whose end time equals now
    // is already over. Stillness forces frame 0 and drops both lean and bob, but the sink still
    // counts.
    const Case cases[] = {
        {"moving", false, 4, 2, {}, 1, 0, true},
        {"still", true, 4, 2, {}, 0, 0, false},
        {"leaning", false, 0, 3, {-1, now + 1}, 0, -0.07, true},
        {"lean over", false, 0, 0, {1, now}, 0, 0, true},
        {"leaning while still", true, 0, 0, {1, now + 1}, 0, 0, false},
    };
    for (const Case& c : cases) {
        folders.setStill(c.still);
        FolderFriend f = madeFriend({});
        f.frame = c.frame;
        f.sink = c.sink;
        f.lean = c.lean;
        folders.layout(f, now);
        // Compares pointers, so it proves which of the three equal-looking frames was taken.
        EXPECT_EQ(f.shown, f.frames[BuddyGait::walk][c.shownFrame]) << c.name;
        EXPECT_EQ(f.layer->contents, f.shown) << c.name;
        // 8 % of 40 is 3 points below the strip's top edge.
        EXPECT_EQ(f.layer->position, (desktop::Point{120, 3 - c.sink})) << c.name;
        // For a plain rotation the b entry is the sine of the angle, so this checks both the size
        // and the direction of the lean.
        EXPECT_NEAR(f.layer->transform.b, std::sin(c.angle), 1e-12) << c.name;
        EXPECT_EQ(f.layer->bob.has_value(), c.bob) << c.name;
        if (c.bob) {
            EXPECT_EQ(*f.layer->bob, 0.5) << c.name;  // phase 1.5 / 3
        }
    }
}

TEST_F(Folders, ReactionsLiftTurnAndSquashTheSprite) {
    const double now = queue.clock().uptime();
    // Spinning a quarter turn about half its height sends the bottom centre to (h/2, h/2).
    FolderFriend spin = madeFriend({});
    // Started 0.15 seconds ago, the spin is now at its quarter turn. The foot lies 20 below the
    // centre of a sprite 40 high, and the turn moves it to 20 beside the centre, at height 20.
    spin.react = FolderFriend::Playing{{Reaction::spin, BuddyGait::stand}, now - 0.15};
    folders.layout(spin, now);
    const desktop::Point foot = spin.layer->transform.apply({0, 0});
    EXPECT_NEAR(foot.x, 20, 1e-9);
    EXPECT_NEAR(foot.y, 20, 1e-9);
    // 3 is the resting height of a friend that has not sunk in, so the spin must also lift it.
    EXPECT_GT(spin.layer->position.y, 3);
    EXPECT_FALSE(spin.layer->bob);

    FolderFriend pout = madeFriend({BuddyGait::sulk});
    pout.react = FolderFriend::Playing{{Reaction::pout, BuddyGait::sulk}, now};
    folders.layout(pout, now);
    EXPECT_EQ(pout.shown, pout.frames[BuddyGait::sulk][0]);
    // At its start the pout makes the sprite 4 % wider and 6 % lower: 40 points become 37.6. There
    // is no shift, as the feet are the anchor.
    EXPECT_EQ(pout.layer->transform, (desktop::AffineTransform{1.04, 0, 0, 0.94, 0, 0}));
    folders.setStill(true);
    folders.layout(pout, now);
    EXPECT_TRUE(pout.layer->transform.isIdentity());

    // The mirror comes last: a friend facing left leans the other way on screen.
    folders.setStill(false);
    FolderFriend left = madeFriend({});
    left.facingLeft = true;
    left.lean = {1, now + 1};
    folders.layout(left, now);
    // The point (1, 0) is first turned to (cos, sin) and then mirrored to (-cos, sin). Mirroring
    // first would give (-cos, -sin), so the sign of y tells the two orders apart.
    EXPECT_NEAR(left.layer->transform.apply({1, 0}).x, -std::cos(0.07), 1e-12);
    EXPECT_NEAR(left.layer->transform.apply({1, 0}).y, std::sin(0.07), 1e-12);
}

TEST_F(Folders, AFriendWithoutFramesIsNotDrawn) {
    FolderFriend f = madeFriend({});
    f.frames.clear();
    // The walking entry exists but holds no frames, so finding the key is not enough; layout() has
    // to check for an empty list. It then clears the picture and leaves the position untouched.
    f.frames[BuddyGait::walk] = {};
    f.layer->position = {5, 5};
    folders.layout(f, queue.clock().uptime());
    EXPECT_EQ(f.shown, nullptr);
    EXPECT_EQ(f.layer->contents, nullptr);
    EXPECT_EQ(f.layer->position, (desktop::Point{5, 5}));
}

TEST_F(Folders, ClicksArePlacedOnlyOverAShownFriendOnAVisibleStrip) {
    qtTestApp();
    // The flag is static and so shared with other tests; its old value is kept here to be put back
    // at the end.
    const bool inert = HotspotPanel::qaInert;
    HotspotPanel::qaInert = true;
    const double now = queue.clock().uptime();

    FolderFriend bare = madeFriend({});
    folders.layout(bare, now);
    EXPECT_EQ(bare.hot, nullptr) << "no strip, no click panel";

    FolderFriend leaving = madeFriend({});
    // This friend has a strip, as the one below does, so the missing click panel is due to its
    // leaving.
    leaving.panel = std::make_shared<StripPanel>();
    leaving.leaving = now;
    folders.layout(leaving, now);
    EXPECT_EQ(leaving.hot, nullptr);

    FolderFriend shown = madeFriend({});
    shown.panel = std::make_shared<StripPanel>();
    shown.facingLeft = true;
    folders.layout(shown, now);
    ASSERT_NE(shown.hot, nullptr);
    // The expected shape is worked out from the same inputs: the strip's frame, the layer's
    // position and the alpha of the shown picture drawn at the sprite's 68 x 40.
    const auto expected = FolderPerch::clicks(shown.panel->frame(), shown.layer->position, shown.size,
                                              AlphaHit::from(shown.shown->render(68, 40, Appearance::light,
                                                                                 Interpolation::none)),
                                              false, true);
    ASSERT_TRUE(expected);
    EXPECT_EQ(shown.hot->shape(), expected->shape);
    EXPECT_EQ(shown.hot->level(), 1);
    HotspotPanel::qaInert = inert;
}

TEST_F(Folders, ScreenshotSceneOfFiveWindows) {
    for (bool still : {false, true}) {
        const auto scene = folders.qaScene(still, false, std::nullopt);
        // Read after qaScene(), which builds the sprites; before the first scene there may be none
        // to refer to.
        const FolderFriends::Sprites& sprites = *folders.sprites();
        ASSERT_TRUE(sprites.frames.contains(BuddyGait::sleep));
        ASSERT_GT(sprites.frames.at(BuddyGait::walk).size(), 1u);
        // Five windows of 260 with gaps and margins of 24 make 5 * 284 + 24 = 1444. The height is
        // the window top at 194 plus 2.2 * 40 + 44 = 132, which gives 326.
        EXPECT_EQ(scene->frame(), (desktop::Rect{0, 0, 1444, 326})) << still;
        ASSERT_EQ(scene->sublayers.size(), 10u);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(scene->sublayers[2 * i]->frame(), (desktop::Rect{24 + 284.0 * double(i), 24, 260, 170}));
            // The friend's layer begins 3 points below the window's top edge, 194 - 3 = 191, which
            // leaves room for the feet to sink into it.
            EXPECT_EQ(host(*scene, i).frame(), (desktop::Rect{24 + 284.0 * double(i), 191, 260, 131}));
            EXPECT_FALSE(sprite(*scene, i).bob) << i;
        }
        // The sitting friend sinks the whole 3 points into the edge, the others 2.
        const double ys[] = {1, 1, 0, 1, 1};
        // A sprite rests at 3 within its layer, less its sink: 3 - 2 = 1 for four of them and 3 -
        // 3 = 0 for the sitting one.
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(sprite(*scene, i).position.y, ys[i]) << i << " " << still;
        EXPECT_EQ(sprite(*scene, 0).position.x, 110);
        EXPECT_EQ(sprite(*scene, 1).contents, sprites.frames.at(BuddyGait::walk)[still ? 0 : 1]);
        EXPECT_EQ(sprite(*scene, 2).contents, sprites.frames.at(BuddyGait::sleep)[0]);
        // The last friend is turned or squashed in the moving scene and upright in the still one,
        // so the two values agree in both passes.
        EXPECT_EQ(sprite(*scene, 4).transform.isIdentity(), still);

        const MarkLayer* marks = host(*scene, 3).marks.get();
        ASSERT_NE(marks, nullptr);
        ASSERT_EQ(marks->marks().size(), 1u);
        const MarkLayer::Mark& heart = marks->marks().front();
        EXPECT_EQ(heart.text, "♥");
        EXPECT_EQ(heart.color, rgb(MarkColor::pink));
        // Over the friend, and 0.35 of its height higher when still.
        const desktop::Rect over{sprite(*scene, 3).position.x - 34, 1 + (still ? 14.0 : 0.0), 68, 40};
        // The position is the sprite's bottom centre, so half the width, 34, is taken off to get
        // the left edge. The 14 points are 0.35 * 40.
        EXPECT_EQ(heart.layout, FriendMark::layout("♥", over, marks->bounds(), still));
        EXPECT_EQ(host(*scene, 0).marks, nullptr);

        EXPECT_FALSE(folders.still()) << "the scene leaves the motion setting as it found it";
    }
}

TEST_F(Folders, ScreenshotSceneGrowsWithTheStoredSize) {
    struct Case {
        BuddySize size;
        desktop::Size sprite;
        double height;
    };
    // The strip is 2.2 sprite heights plus 44 points above the windows.
    const Case cases[] = {{BuddySize::small, {51, 30}, 304}, {BuddySize::large, {102, 60}, 370},
                          {BuddySize::huge, {136, 80}, 414}};
    // The sprites scale from 68 x 40 by 0.75, 1.5 and 2. For the small size the height is 194 +
    // 2.2 * 30 + 44 = 304; the width stays at 1444 because the windows do not grow.
    for (const Case& c : cases) {
        setSize(c.size);
        const auto scene = folders.qaScene(false, true, std::nullopt);
        EXPECT_EQ(folders.sprites()->size, c.sprite) << rawValue(c.size);
        EXPECT_EQ(scene->bounds, (desktop::Size{1444, c.height})) << rawValue(c.size);
    }
}

TEST_F(Folders, ScreenshotSceneDrawsWindowsAndFriendsInBothLooks) {
    qtTestApp();
    struct Spot {
        const char* name;
        desktop::Point at;  // scene points, y up
        QColor light, dark;
    };
    const Spot spots[] = {
        {"window body", {154, 60}, QColor(250, 250, 250), QColor(31, 31, 31)},
        {"title bar", {224, 179}, QColor(235, 235, 235), QColor(46, 46, 46)},
        {"close button", {42, 179}, QColor(255, 59, 48), QColor(255, 59, 48)},
        {"folder tile", {64, 110}, QColor(107, 179, 242), QColor(107, 179, 242)},
        {"beside the windows", {10, 100}, QColor(255, 0, 255), QColor(255, 0, 255)},
    };
    for (bool dark : {false, true}) {
        const auto scene = folders.qaScene(false, dark, std::nullopt);
        const double scale = 2;
        QImage image(int(scene->bounds.width * scale), int(scene->bounds.height * scale), QImage::Format_ARGB32);
        // Magenta marks what the scene leaves unpainted. The spot beside the windows must keep it,
        // and the count at the end takes any other colour as part of the friend.
        image.fill(QColor(255, 0, 255));
        {
            // The painter lives in a block of its own, so painting has ended before pixels are
            // read from the image.
            QPainter painter(&image);
            painter.scale(scale, scale);
            scene->render(painter, queue.clock().uptime());
        }
        const auto pixel = [&](desktop::Point p) {
            // Image rows run downwards, so y is flipped before scaling: the point (154, 60) in a
            // scene 326 high is column 308, row (326 - 60) * 2 = 532.
            return image.pixelColor(int(p.x * scale), int((scene->bounds.height - p.y) * scale));
        };
        for (const Spot& s : spots) {
            const QColor want = dark ? s.dark : s.light, got = pixel(s.at);
            // A difference of 2 per channel is allowed, so small rounding in the painting does not
            // fail the test.
            EXPECT_NEAR(got.red(), want.red(), 2) << s.name << " dark " << dark;
            EXPECT_NEAR(got.green(), want.green(), 2) << s.name << " dark " << dark;
            EXPECT_NEAR(got.blue(), want.blue(), 2) << s.name << " dark " << dark;
        }
        // The standing friend covers part of its box above the first window's top edge.
        int drawn = 0;
        // The first friend stands at 24 + 110 = 134 and is 68 wide, so it spans 100 to 168. Rows
        // begin at 195, just above the window's edge at 194, so the window itself is not counted.
        // Of the 68 * 37 = 2516 points looked at, more than 200 must be covered.
        for (double x = 100; x < 168; x += 1)
            for (double y = 195; y < 232; y += 1) drawn += pixel({x, y}) != QColor(255, 0, 255);
        EXPECT_GT(drawn, 200) << dark;
    }
}
