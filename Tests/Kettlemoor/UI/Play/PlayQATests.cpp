/*
 * Checks the run that pictures the play settings and the play scene for each second-player choice,
 * then the scene's drawing pixel by pixel. The run tests pair one in-memory store with a snapshot
 * function that records its calls, so the order of pictures and the choice stored at each one can
 * be compared as plain values. The scene tests draw for real: one reads an image straight from the
 * renderer, the other writes a PNG to a temporary folder and loads it back.
 */
#include "Kettlemoor/UI/Play/PlayQA.hpp"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

#include <QImage>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"

namespace kettlemoor {
namespace {

// The members are built in the order written, so store and customs must stay above the three that
// take them. Settings, motion and play share the one store, which lets a test read back what a run
// wrote through play.
struct World {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    MotionStore motion{store};
    PlayMode play{store, settings, customs};
};

// One snapshot as the run asked for it, with the second player's choice at that moment.
struct Shot {
    std::string appearance;
    std::string file;
    // An empty string is a stored choice, the one for the same character; "?" means the key was
    // not in the store at all.
    std::string stored;
    friend bool operator==(const Shot&, const Shot&) = default;
};

// GoogleTest prints a failed comparison through this operator, so a wrong list of shots reads as
// file names and choices.
std::ostream& operator<<(std::ostream& out, const Shot& shot) {
    return out << shot.file << " (" << shot.appearance << ", \"" << shot.stored << "\")";
}

// The snapshot function from stage() holds this recorder's address, so the recorder must stay in
// place until the run ends.
struct Recorder {
    World& world;
    std::vector<Shot> shots;
    int failAt = -1;  // the index of the snapshot that throws

    PlayQA::Stage stage() {
        return {world.store, world.play, [] { return viewkit::View(); }, [] { return viewkit::View(); },
                [this](const viewkit::View&, std::string_view appearance, const std::filesystem::path& to) {
                    // The number of shots already kept is the index of the one now asked for. With
                    // failAt 4, indexes 0 to 3 are kept and the fifth call throws before it
                    // records anything; -1 never matches.
                    if (static_cast<int>(shots.size()) == failAt) throw std::runtime_error("disk full");
                    // The store is read while the picture is being taken, because the next choice,
                    // or the reset at the end, overwrites the value.
                    shots.push_back({std::string(appearance), to.filename().string(),
                                     world.store->string(PlayMode::p2CharacterKey).value_or("?")});
                }};
    }
};

// Vectors compare element by element, so this fixes the order too: light settings, dark settings,
// then the scene in the light appearance. The tag "cat" gives play-settings-cat-light.png,
// play-settings-cat-dark.png and play-scene-cat.png, all with the cat's value stored.
std::vector<Shot> expectedShots(const std::vector<PlayQA::Choice>& choices) {
    const std::string light(DashboardSnapshot::aqua), dark(DashboardSnapshot::darkAqua);
    std::vector<Shot> shots;
    for (const auto& c : choices) {
        shots.push_back({light, "play-settings-" + c.tag + "-light.png", c.value});
        shots.push_back({dark, "play-settings-" + c.tag + "-dark.png", c.value});
        shots.push_back({light, "play-scene-" + c.tag + ".png", c.value});
    }
    return shots;
}

TEST(PlayQA, WritesThreePicturesPerChoiceForEachCatalogState) {
    const std::vector<AnimatedCharacterPtr> none, cats{CatCatalog::all().front()},
        originals{OriginalCatalog::all().front()};
    const std::string cat = "cat:" + cats.front()->id(), original = "original:" + originals.front()->id();
    struct Case {
        const char* what;
        // These refer to the local vectors declared above, which outlive the cases; a temporary
        // list here would dangle.
        const std::vector<AnimatedCharacterPtr>& cats;
        const std::vector<AnimatedCharacterPtr>& originals;
        std::vector<PlayQA::Choice> choices;
    };
    const Case cases[] = {
        {"both filled", cats, originals, {{"", "same"}, {cat, "cat"}, {original, "original"}}},
        {"no cats", none, originals, {{"", "same"}, {original, "original"}}},
        {"no originals", cats, none, {{"", "same"}, {cat, "cat"}}},
        {"neither", none, none, {{"", "same"}}},
    };
    for (const auto& c : cases) {
        // An empty catalog drops its own choice and nothing else, while the one tagged "same" is
        // always there: both filled gives three choices and nine pictures, neither gives one
        // choice and three.
        const auto choices = PlayQA::choices(c.cats, c.originals);
        EXPECT_EQ(choices, c.choices) << c.what;

        World world;
        Recorder recorder{world, {}, -1};
        // The recorder keeps just the last part of each path, so the folder name plays no part in
        // the comparison.
        PlayQA::render("/out", choices, recorder.stage());
        EXPECT_EQ(recorder.shots, expectedShots(c.choices)) << c.what;
        EXPECT_EQ(world.store->boolean(PlayMode::twoPlayerKey), true) << c.what;
        // A finished run leaves two-player mode on but puts the second player's choice back to the
        // empty value.
        EXPECT_EQ(world.store->string(PlayMode::p2CharacterKey), "") << c.what;
    }
}

TEST(PlayQA, TheFirstFailedPictureEndsTheRunAndSkipsTheReset) {
    World world;
    // The choices run same, cat, original with three pictures each, so index 3 is the cat's light
    // page and index 4 its dark one.
    Recorder recorder{world, {}, 4};  // the cat's dark settings page
    const auto choices = PlayQA::choices({CatCatalog::all().front()}, {OriginalCatalog::all().front()});
    try {
        PlayQA::render("/out", choices, recorder.stage());
        ADD_FAILURE() << "the failed picture went unreported";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    EXPECT_EQ(recorder.shots.size(), 4u);
    EXPECT_EQ(world.store->boolean(PlayMode::twoPlayerKey), true);
    // The exception leaves render before the reset, so the store still holds the cat's value, at
    // index 1 of the choices.
    EXPECT_EQ(world.store->string(PlayMode::p2CharacterKey), choices[1].value);
}

// Where the picture's red covers at least half a pixel: the layout may place it between pixels.
QRect redBounds(const QImage& image) {
    // A default QRect is null, and uniting it with a rectangle gives that rectangle, so the first
    // red pixel starts the bounds. An image without red returns a null rectangle of size 0 x 0,
    // which fails the size check.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) >= 128 && qRed(pixel) > 200 && qGreen(pixel) < 50) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(PlayQAScene, APlayerIsDrawnAtTwiceItsSizeAndMirroredWhenFlipped) {
    qtTestApp();
    // 68 x 40 points, the medium buddy's 34 x 20 frame: its left half opaque red, its right half clear.
    tessel::RGBAImage frame{68, 40, tessel::Frame(68 * 40 * 4, 0), false};
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 34; ++x) {
            // Four bytes per pixel, row after row: the pixel at x 2, y 1 starts at byte (68 + 2) *
            // 4 = 280. Only the red and alpha bytes are set; the zero fill leaves green and blue
            // at 0 and the right half transparent.
            auto* pixel = &frame.bytes[static_cast<std::size_t>((y * 68 + x) * 4)];
            pixel[0] = 255;
            pixel[3] = 255;
        }
    }
    const auto image = SpriteImage::bitmaps(68, 40, {frame});
    for (const bool flip : {false, true}) {
        const auto drawn = viewkit::renderToImage(PlayQA::Scene::player("1P", image, {68, 40}, flip), {200, 120}, 1,
                                                  viewkit::Appearance::light);
        const QRect red = redBounds(drawn);
        // Doubled, the 68 x 40 picture covers 136 x 80, and its red half is 68 wide at full
        // height.
        EXPECT_EQ(red.size(), QSize(68, 80)) << "flip " << flip;
        // The picture is 136 points wide and centred: mirrored, the red half moves to its right.
        const int pictureLeft = (200 - 136) / 2;
        // The picture starts at (200 - 136) / 2 = 32, so the red begins at 32 unflipped and at 100
        // mirrored.
        EXPECT_EQ(red.left(), flip ? pictureLeft + 68 : pictureLeft) << "flip " << flip;
    }
}

// The process id in the folder's name keeps test processes running side by side apart. GoogleTest
// calls TearDown after a failed assertion too, so the folder goes either way.
struct SceneFolder : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("play-qa-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(SceneFolder, SameCharacterSceneShowsPlayerTwoAsPlayerOneMirroredAndTinted) {
    qtTestApp();
    World world;
    const PlayQA::Scene scene(world.settings, world.motion, world.play);
    DashboardSnapshot::snapshot(scene.body(), DashboardSnapshot::aqua, folder / "scene.png");
    const QImage png(QString::fromStdString((folder / "scene.png").string()));
    ASSERT_EQ(png.size(), QSize(1040, 520));

    // The medium buddy: both pictures 136 x 80 points, 40 apart, centred, feet 90 above the bottom.
    const auto p1 = DesktopFriendSprites::cache(std::nullopt, 2, world.settings);
    ASSERT_EQ(p1.imageSize(), (PointSize{68, 40}));
    // These are pixels, two to a point: left1 is 208, right2 is 832, one past player two's last
    // column, and top is 180. The margins match, as 1040 - 832 is 208 again.
    const int left1 = 2 * (520 - (136 + 40 + 136)) / 2, right2 = left1 + 2 * (136 + 40 + 136), top = 2 * (260 - 90 - 80);
    // The platform's top band under the gap between the players.
    EXPECT_EQ(QColor(png.pixel(520, 2 * 180)), QColor(209, 209, 209));

    const QColor teal = viewkit::Color::teal.resolve(viewkit::Appearance::light);
    int checked = 0;
    // The leftmost column lies outside both players, so it gives the background colour for each
    // row.
    const QImage sky = png.copy(0, 0, 1, png.height());
    for (int y = top; y < top + 160; ++y) {
        for (int x = left1; x < left1 + 272; ++x) {
            const QColor one(png.pixel(x, y));
            if (one == QColor(sky.pixel(0, y))) continue;  // not the character: the sky shows through
            // Columns are paired from the outside in: x 208 is compared with 831, and x 479 with
            // 560, the first column of player two's picture.
            const QColor two(png.pixel(right2 - 1 - (x - left1), y));
            // The tint is 40 percent teal over 60 percent of the character's own colour: 200 mixed
            // with 100 gives 160. The tolerance of 3 absorbs rounding in the drawing.
            const auto mix = [](int a, int b) { return static_cast<int>(std::lround(a * 0.6 + b * 0.4)); };
            ASSERT_NEAR(two.red(), mix(one.red(), teal.red()), 3) << x << "," << y;
            ASSERT_NEAR(two.green(), mix(one.green(), teal.green()), 3) << x << "," << y;
            ASSERT_NEAR(two.blue(), mix(one.blue(), teal.blue()), 3) << x << "," << y;
            ++checked;
        }
    }
    // Without this the test would pass if the sky check skipped every pixel, as it would with no
    // character drawn.
    EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace kettlemoor
