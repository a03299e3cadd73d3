/*
 * Drives RugTextures with a recording painter, a hand-run job list and a ManualQueue, so a test
 * decides when background work runs and when its result is delivered. A plain finish goes straight
 * from retexture() to the target. A real finish puts a job in the list, and its result reaches the
 * target once the queue is run. The fixture holds the counters and recordings that the callbacks
 * fill, and the RugTextures under test is made by make().
 */
#include "Kettlemoor/App/Rug/RugTextures.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

namespace {

// The tag in the first byte lets a colour travel through RugFaces and be read back by the target.
tessel::RGBAImage tagged(std::uint8_t tag) {
    tessel::RGBAImage image = *tessel::RGBAImage::blank(1, 1);
    image.bytes[0] = tag;
    return image;
}

// A painter that records what it draws; each picture carries the colour it was drawn for.
struct RugTexturesFixture : ::testing::Test {
    platform::ManualQueue queue;
    // Jobs for real paints collect here until a test calls them, in whatever order it picks.
    std::vector<std::function<void()>> jobs;
    bool hasArt = true;
    // Read when the painter asks for a mask, not when make() runs, so a test can swap it between
    // two retexture() calls. hasArt works the same way.
    std::optional<RugMask> maskToMake = RugMask{1, 1, {1.0f}, {1.0f}};
    std::vector<int> masksGrown;
    int plainDrawn = 0, realDrawn = 0, relit = 0, applied = 0;
    bool lastReal = false;
    std::vector<std::pair<FocusTheme, bool>> dressed;  // colour drawn, cut

    // Built once and shared by the tests in this process. customs comes first because settings
    // takes it as an argument.
    static AppSettings& appSettings() {
        static CustomCharacterStore customs;
        static AppSettings settings(std::make_shared<platform::MemorySettingsStore>(), customs, std::nullopt);
        return settings;
    }

    // The callbacks capture the fixture through this, so the result must not be used after the
    // fixture is gone.
    std::unique_ptr<RugTextures> make() {
        RugTextures::Painter painter;
        painter.paint = [](const RugPrefs& prefs) { return RugPaint(prefs, SpriteLook(appSettings()), std::nullopt); };
        painter.art = [this](const RugPaint&) -> RugTextures::Art {
            if (!hasArt) return std::nullopt;
            return RugArt::CharacterArt{};
        };
        painter.mask = [this](const RugArt::CharacterArt&, int grow) {
            masksGrown.push_back(grow);
            return maskToMake;
        };
        // Fills all four images, while plain leaves the last two empty. The tests expect
        // shadowsReady() after a real result and not after a plain one.
        painter.real = [this](RugFace, FocusTheme color, const RugTextures::Art&, const std::optional<RugMask>&) {
            ++realDrawn;
            return RugFaces{tagged(std::uint8_t(color)), tagged(0), tagged(1), tagged(1)};
        };
        painter.plain = [this](RugFace, FocusTheme color, const RugTextures::Art&, const std::optional<RugMask>&) {
            ++plainDrawn;
            return RugFaces{tagged(std::uint8_t(color)), tagged(0), std::nullopt, std::nullopt};
        };
        return std::make_unique<RugTextures>(
            queue, painter, [this](std::function<void()> job) { jobs.push_back(std::move(job)); },
            RugTextures::Target{[this](const RugFaces& faces, bool, bool cut) {
                                    dressed.emplace_back(FocusTheme(faces.front.bytes[0]), cut);
                                },
                                [this](bool real) {
                                    ++relit;
                                    lastReal = real;
                                },
                                [this] { ++applied; }});
    }
    // The defaults describe a paint that is drawn at once and has no cut-out.
    static RugPrefs prefs(FocusTheme color, std::optional<RugFinish> finish = RugFinish::plain,
                          RugShape shape = RugShape::rect) {
        RugPrefs p;
        p.on = true;
        p.color = color;
        p.finish = finish;
        p.shape = shape;
        return p;
    }
};

}  // namespace

TEST_F(RugTexturesFixture, AnUnchangedPaintDrawsNothing) {
    auto textures = make();
    EXPECT_TRUE(textures->retexture(prefs(FocusTheme::mint)));
    EXPECT_EQ(textures->paintJob(), 1u);
    RugPrefs same = prefs(FocusTheme::mint);
    same.home = {0.9, 0.9};  // not part of the paint
    // False here means the paint was recognised as the same: the draw count, the relight count and
    // the job number all stay at 1.
    EXPECT_FALSE(textures->retexture(same));
    EXPECT_EQ(plainDrawn, 1);
    EXPECT_EQ(relit, 1);
    EXPECT_EQ(textures->paintJob(), 1u);
}

TEST_F(RugTexturesFixture, ThePlainFinishIsDrawnAtOnceWithTheCharacterCutWhenShaped) {
    struct Case {
        const char* name;
        RugShape shape;
        bool hasArt;
        bool cut;
    };
    const Case cases[] = {
        {"rectangle", RugShape::rect, true, false},
        {"character shape", RugShape::character, true, true},
        {"character shape without art", RugShape::character, false, false},
    };
    // The RugTextures is new for each case, but the recordings belong to the fixture and would
    // carry over without the clears.
    for (const Case& c : cases) {
        hasArt = c.hasArt;
        masksGrown.clear();
        dressed.clear();
        auto textures = make();
        EXPECT_TRUE(textures->retexture(prefs(FocusTheme::sky, RugFinish::plain, c.shape))) << c.name;
        ASSERT_EQ(dressed.size(), 1u) << c.name;
        EXPECT_EQ(dressed[0].second, c.cut) << c.name;
        EXPECT_EQ(textures->mask().has_value(), c.cut) << c.name;
        // A mask is requested once, with the plain growth, and just for the character shape with
        // art. The rectangle and the shape without art must not ask at all.
        EXPECT_EQ(masksGrown, c.cut ? std::vector<int>{RugTextures::plainGrow} : std::vector<int>{}) << c.name;
        EXPECT_FALSE(textures->shadowsReady()) << c.name;
        EXPECT_FALSE(lastReal) << c.name;
        EXPECT_TRUE(jobs.empty()) << c.name << ": nothing in the background";
    }
}

TEST_F(RugTexturesFixture, OnlyTheNewestRealPaintIsAppliedWhicheverJobFinishesLast) {
    auto textures = make();
    // retexture() returns true when new faces were put on during the call. A real paint is merely
    // queued, so it returns false, as an unchanged paint does.
    EXPECT_FALSE(textures->retexture(prefs(FocusTheme::mint, RugFinish::real)));
    EXPECT_TRUE(lastReal) << "the lighting follows the finish at once";
    EXPECT_FALSE(textures->retexture(prefs(FocusTheme::lemon, RugFinish::real)));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(dressed.empty()) << "nothing is drawn on the main thread";
    // Running the newer job first makes the outdated mint result arrive last. It must be discarded
    // rather than replace lemon, which is why one dressing and one applied call are expected.
    jobs[1]();
    jobs[0]();
    queue.runPending();
    ASSERT_EQ(dressed.size(), 1u);
    EXPECT_EQ(dressed[0].first, FocusTheme::lemon);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(textures->shadowsReady());
}

TEST_F(RugTexturesFixture, TheOldCutOutStaysUntilTheRealResultArrives) {
    auto textures = make();
    maskToMake = RugMask{1, 1, {0.5f}, {0.5f}};
    textures->retexture(prefs(FocusTheme::mint, RugFinish::plain, RugShape::character));
    // A copy, because the mask inside textures is replaced later. The two masks differ in size and
    // values, so a mix-up cannot pass.
    const RugMask old = *textures->mask();
    maskToMake = RugMask{2, 1, {1.0f, 1.0f}, {1.0f, 1.0f}};
    textures->retexture(prefs(FocusTheme::mint, RugFinish::real, RugShape::character));
    EXPECT_EQ(textures->mask(), old);
    jobs.back()();
    EXPECT_EQ(textures->mask(), old) << "the result waits for the main queue";
    queue.runPending();
    EXPECT_EQ(textures->mask(), maskToMake);
    EXPECT_EQ(masksGrown.back(), RugTextures::realGrow);
    EXPECT_TRUE(dressed.back().second);
}

TEST_F(RugTexturesFixture, AResultArrivingAfterTheTexturesAreGoneIsDropped) {
    auto textures = make();
    textures->retexture(prefs(FocusTheme::mint, RugFinish::real));
    // The owner goes away between queueing the job and running it. Neither the job nor anything it
    // posts to the queue may reach the target after that.
    textures.reset();
    jobs[0]();
    queue.runPending();
    EXPECT_TRUE(dressed.empty());
    EXPECT_EQ(applied, 0);
}
