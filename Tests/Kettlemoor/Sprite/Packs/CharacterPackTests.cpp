/*
 * Checks how character packs are read, drawn and previewed. A typical test writes one or more
 * generated packs into its own TempFolder with writePack, loads them directly or through loadAll
 * and loadAllIn, and compares images, lines, names or memory use with values worked out from the
 * generated art. A direct construction throws on a bad folder, while the loaders leave the bad
 * pack out. The last tests rely on packs from loadAll holding few frames until one is shown, so
 * when a folder is deleted or a frame first asked for matters there.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Packs/PackCommands.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "PackFolders.hpp"
#include "Support/ResidentRise.hpp"

using namespace kettlemoor;
using tessel::ExtraMotion;
using test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Binds a name to packPoses without copying or reading it, so it does not depend on the map being
// filled before this file's globals.
const auto& poses = test::packPoses;
using test::withFrames;
using test::writePack;

// Gives the pixel width of each bitmap in the order the image holds them, so a comparison checks
// their order and number too.
std::vector<int> repWidths(const SpriteImagePtr& image) {
    std::vector<int> widths;
    for (const auto& rep : image->reps()) widths.push_back(rep.width);
    return widths;
}

}  // namespace

// Density 2 makes the art 68 x 40 pixels, yet the image must still report 34 x 20, the size at
// density 1.
TEST(CharacterPack, MakesCrispPixelImagesThatTurnDarkOnTheDarkBar) {
    const TempFolder root;
    const CharacterPack pack{writePack(root.path(), "pack-pixel", 2, false, poses)};
    const auto image = pack.frames(tessel::DogPose::walk).at(0);
    EXPECT_EQ(image->width(), 34);
    EXPECT_EQ(image->height(), 20);
    // The output is 8 times the image size and 4 times the art, so each art pixel covers 4 x 4
    // output pixels. High interpolation is asked for on purpose: a pixel pack has to stay hard
    // even then.
    const auto light = image->render(272, 160, Appearance::light, Interpolation::high);
    // The loop below walks a diagonal from column 0, row 80 to column 7, row 87. The drawn square
    // starts at art row 20, and 20 x 4 = 80, so this is its very edge, where any smoothing would
    // bring alpha below 255.
    const auto dark = image->render(272, 160, Appearance::dark, Interpolation::high);
    // Hard pixels: a 2 x 2 block of the 68 x 40 art becomes 8 x 8 identical pixels.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(light.bytes[(static_cast<std::size_t>(80 + i) * 272 + i) * 4 + 3], 255);
    EXPECT_NE(light.bytes, dark.bytes);
}

TEST(CharacterPack, SmoothPacksKeepDownsampledBitmapsAndTheirFullArt) {
    struct Case { int density; std::vector<int> widths; };
    // The expected widths are 34 and 68 plus the full art, each once. Density 4 adds 34 x 4 = 136,
    // density 1 has nothing larger than 34, and density 8 adds 272 without a 136 step between.
    const Case cases[] = {{4, {34, 68, 136}}, {1, {34}}, {8, {34, 68, 272}}};
    for (const auto& c : cases) {
        // The folder is made anew for each case because the packs share one id and would otherwise
        // be written over each other.
        const TempFolder root;
        const CharacterPack pack{writePack(root.path(), "pack-smooth", c.density, true, poses)};
        EXPECT_EQ(repWidths(pack.poseImages()[1][0]), c.widths) << c.density;
        EXPECT_TRUE(pack.smooth());
        EXPECT_EQ(pack.artDensity(), c.density);
    }
}

TEST(CharacterPack, ExtraVariantsAreTheBaseTakeThenTheFurtherTakes) {
    const TempFolder root;
    // These keys are merged into the manifest: one line for the take special.2, and the title that
    // specialTitle() returns.
    const nlohmann::json lines{{"say", {{"special.2", {"안녕!"}}}}, {"special", "인사"}};
    const CharacterPack pack{writePack(root.path(), "pack-takes", 1, false,
                                       withFrames(poses, {{"special", 2}, {"special.2", 3}, {"special.3", 4}}), lines)};
    // The takes have 2, 3 and 4 frames, so the sizes alone tell which take landed at which place.
    std::vector<std::size_t> takes;
    for (const auto& take : pack.extraVariants(ExtraMotion::special)) takes.push_back(take.size());
    EXPECT_EQ(takes, (std::vector<std::size_t>{2, 3, 4}));
    // Takes are counted from 0 here while the keys start their suffix at 2, so index 1 is
    // special.2.
    EXPECT_EQ(pack.lines(ExtraMotion::special, 1), std::vector<std::string>{"안녕!"});
    // A motion without frames gives an empty list from extraVariants but an empty optional from
    // frames, so callers have to test each in its own way.
    EXPECT_TRUE(pack.extraVariants(ExtraMotion::hungry).empty());
    EXPECT_FALSE(pack.frames(ExtraMotion::hungry).has_value());
    EXPECT_EQ(pack.specialTitle(), "인사");
}

TEST(CharacterPack, MakesEachImageOnceAndKeepsIt) {
    const TempFolder root;
    const CharacterPack pack{writePack(root.path(), "pack-once", 1, false, withFrames(poses, {{"hungry", 2}}))};
    const auto first = pack.poseImages();
    // This compares image pointers, not pixels, so images made again on the second call would fail
    // even if they looked the same.
    EXPECT_EQ(pack.poseImages(), first);
    EXPECT_EQ(pack.frames(tessel::DogPose::lying), first[0]);
    // The left side is the value and the right side an optional, so the second call must also hold
    // a value to be equal. Taking the value on the left is allowed because the pack was given two
    // hungry frames.
    EXPECT_EQ(*pack.frames(ExtraMotion::hungry), pack.frames(ExtraMotion::hungry));
}

TEST(CharacterPack, LoadAllLeavesOutWhatDoesNotRead) {
    const TempFolder root;
    writePack(root.path(), "pack-good", 1, false, poses);
    // With walk alone the other required poses are missing, so this pack has to fail without
    // stopping pack-good from loading.
    writePack(root.path(), "pack-broken", 1, false, {{"walk", 2}});
    const auto packs = CharacterPack::loadAll(root.path());
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0]->id(), "pack-good");
    EXPECT_EQ(packs[0]->displayName(), "Test pack-good");
    // A root that does not exist counts as having no packs and does not throw.
    EXPECT_TRUE(CharacterPack::loadAll(root.path() / "missing").empty());
}

TEST(CharacterPack, LoadAllInReadsEachFolderAndALaterPackStandsInForOneOfItsID) {
    const TempFolder shipped, user;
    writePack(shipped.path(), "pack-a", 1, false, poses);
    writePack(shipped.path(), "pack-same", 1, false, poses);
    writePack(shipped.path(), "pack-broken", 1, false, {{"walk", 2}});
    // Shares its id with a shipped pack; the different name shows which of the two was kept.
    writePack(user.path(), "pack-same", 1, false, poses, {{"name", "Mine"}});
    writePack(user.path(), "pack-b", 1, false, poses);
    writePack(user.path(), "pack-bad", 1, false, {{"walk", 2}});

    std::vector<std::string> loaded;
    for (const auto& pack : CharacterPack::loadAllIn({shipped.path(), user.path()}))
        loaded.push_back(pack->id() + " " + pack->displayName());
    // pack-same appears once, with the name from the later folder.
    EXPECT_EQ(loaded, (std::vector<std::string>{"pack-a Test pack-a", "pack-b Test pack-b", "pack-same Mine"}));
    // The list is not tied to one pack or call, so it is checked before loadAllIn runs again
    // below. A size of exactly 2 also means that nothing skipped by an earlier test in this
    // process may remain in it.
    const auto& skipped = tessel::PackArt::skipped();
    ASSERT_EQ(skipped.size(), 2u);
    // Entries follow the order of the folders and start with the id, so the shipped pack comes
    // before the user's.
    EXPECT_TRUE(skipped[0].starts_with("pack-broken: ")) << skipped[0];
    EXPECT_TRUE(skipped[1].starts_with("pack-bad: ")) << skipped[1];

    loaded.clear();
    // A missing later folder adds nothing and replaces nothing, so the shipped pack-same is back.
    for (const auto& pack : CharacterPack::loadAllIn({shipped.path(), user.path() / "missing"}))
        loaded.push_back(pack->id());
    EXPECT_EQ(loaded, (std::vector<std::string>{"pack-a", "pack-same"}));
}

TEST(CharacterPack, AFolderThatIsNoPackThrowsTheReadersReason) {
    const TempFolder root;
    // Constructing a pack directly lets the reader's exception out, unlike loadAll, which skips
    // the folder.
    EXPECT_THROW(CharacterPack{root.path() / "pack-none"}, tessel::PackArt::Invalid);
}

TEST(CharacterPack, RenderPackCommandWritesThePreview) {
    const TempFolder root;
    writePack(root.path(), "pack-pixel", 2, false, poses);
    const std::string out = (root.path() / "preview.png").string();
    struct Case { std::vector<std::string> arguments; int status; std::string err; };
    // The statuses are 0 for a written preview, 2 for wrong usage and 1 for a pack that cannot be
    // read. The failing run gets its own output path, so the file left by the first run cannot be
    // mistaken for its result.
    const Case cases[] = {
        {{"--render-pack", (root.path() / "pack-pixel").string(), out}, 0, ""},
        {{"--render-pack", (root.path() / "pack-pixel").string()}, 2, "사용법: Kettlemoor --render-pack <팩 폴더> <출력.png>\n"},
        {{"--render-pack", (root.path() / "pack-none").string(), out + ".2"}, 1, "실패: pack-none: not a folder\n"},
    };
    for (const auto& c : cases) {
        // Arguments takes the whole command line, so the program name has to come first.
        std::vector<std::string> all{"Kettlemoor"};
        all.insert(all.end(), c.arguments.begin(), c.arguments.end());
        std::ostringstream err;
        EXPECT_EQ(runRenderPack(Arguments(all), err), c.status) << c.arguments.size();
        EXPECT_EQ(err.str(), c.err);
    }
    // A pixel pack without extras whose longest pose has 2 frames: 560 x 2 by 7 rows of 168.
    const std::string png = test::readFile(out);
    // A PNG has 8 signature bytes, then the length and type of its first chunk, 4 bytes each, so
    // the width starts at byte 16 and the height at 20. Both can be read only if there are 24
    // bytes.
    ASSERT_GE(png.size(), 24u);
    // Each byte is cast to unsigned char first because a plain char may be signed, and a negative
    // one would fill the higher bits when combined.
    const auto bigEndian = [&](std::size_t at) {
        return static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
               static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 1120);
    EXPECT_EQ(bigEndian(20), 1176);
    EXPECT_FALSE(std::filesystem::exists(out + ".2"));
}

// The packs read at start keep one frame each; the rest are read again when first shown, and a
// pack whose folder went away meanwhile stands still on its first walk frame.
TEST(CharacterPack, APackLoadedAtStartReadsItsOtherFramesAgainWhenFirstShown) {
    const TempFolder root;
    writePack(root.path(), "pack-kept", 2, true, withFrames(poses, {{"special", 3}}));
    writePack(root.path(), "pack-gone", 2, true, withFrames(poses, {{"special", 3}}));
    const auto packs = CharacterPack::loadAll(root.path());
    ASSERT_EQ(packs.size(), 2u);
    // pack-gone comes first although it was written second, so packs[0] is the pack about to lose
    // its folder and packs[1] is pack-kept.
    EXPECT_EQ(packs[0]->id(), "pack-gone");
    // Counts only the pose frames held in art(), not the extras: 1 + 6 x 2 = 13 when all the poses
    // here are present.
    const auto kept = [](const CharacterPack& pack) {
        std::size_t frames = 0;
        for (const auto& pose : pack.art().poseRGBA) frames += pose.size();
        return frames;
    };
    // The folder has to go after loading and before any frame is shown; earlier the pack would not
    // load, later its frames could already have been read.
    fs::remove_all(root.path() / "pack-gone");

    // Read directly from the same folder, this pack is the reference for what the one from loadAll
    // must show.
    const CharacterPack whole{root.path() / "pack-kept"};
    const auto& loaded = *packs[1];
    struct Case {
        tessel::DogPose pose;
        std::size_t frame;
    };
    // Frame 1 is asked for where the pose has one, since its red is 10 and frame 0's is 0, so a
    // repeated first frame would be noticed.
    for (const Case c : {Case{tessel::DogPose::lying, 0}, Case{tessel::DogPose::walk, 1}, Case{tessel::DogPose::sprint, 1}}) {
        const auto shown = loaded.frames(c.pose), read = whole.frames(c.pose);
        ASSERT_EQ(shown.size(), read.size()) << tessel::rawValue(c.pose);
        EXPECT_EQ(shown.at(c.frame)->reps().front().bytes, read.at(c.frame)->reps().front().bytes) << tessel::rawValue(c.pose);
    }
    ASSERT_EQ(loaded.extraVariants(ExtraMotion::special).size(), 1u);
    EXPECT_EQ(loaded.extraVariants(ExtraMotion::special)[0].size(), 3u);
    // Compared only after frames were shown, because that is what makes the loaded pack read the
    // rest.
    EXPECT_EQ(kept(loaded), kept(whole)) << "art() holds every frame";

    const auto& gone = *packs[0];
    const auto walk = gone.frames(tessel::DogPose::walk);
    ASSERT_EQ(walk.size(), 1u);
    EXPECT_EQ(gone.frames(tessel::DogPose::sprint).size(), 1u);
    EXPECT_EQ(gone.frames(tessel::DogPose::sprint)[0]->reps().front().bytes, walk[0]->reps().front().bytes);
    // The manifest listed three special frames, but without the folder the motion counts as
    // absent.
    EXPECT_FALSE(gone.frames(ExtraMotion::special).has_value());
}

// The start reads and checks every frame of every pack but holds one frame of each: the packs'
// decoded frames together would take several times what the reading may add.
TEST(CharacterPack, ReadingManyPacksHoldsAFrameOfEachNotEveryFrame) {
#ifdef __SANITIZE_ADDRESS__
    // The address sanitizer keeps freed memory aside for a while, so what rises there is also
    // every frame decoded, checked and let go.
    GTEST_SKIP() << "the resident rise counts freed memory under the address sanitizer";
#endif
    const TempFolder root;
    constexpr int packs = 16;
    const auto frames = withFrames(poses, {{"special", 16}});
    // Writing comes before the measurement, so encoding the PNGs is not part of the measured call.
    for (int i = 0; i < packs; ++i) writePack(root.path(), "pack-" + std::to_string(i), 8, true, frames);
    std::size_t count = 0;
    for (const auto& [key, n] : frames) count += static_cast<std::size_t>(n);
    // Each pack has 13 pose frames and 16 special ones, 29 in all, and a frame is 272 x 160 x 4 =
    // 174080 bytes. Sixteen packs decode to 80773120 bytes, about 77 MiB. Starting with a 64-bit
    // value keeps the whole product in 64 bits.
    const std::uint64_t decoded = std::uint64_t(packs) * count * 272 * 160 * 4;

    // Declared outside the lambda so that the packs, and whatever they hold, are still alive when
    // the call returns.
    std::vector<std::shared_ptr<const CharacterPack>> loaded;
    const std::uint64_t rise = testsupport::residentRise([&] { loaded = CharacterPack::loadAll(root.path()); });
    ASSERT_EQ(loaded.size(), std::size_t(packs));
    // The limit is about 19 MiB. One frame of each pack takes about 2.7 MiB, which leaves room for
    // the reading itself, while holding every frame would be far over it.
    EXPECT_LT(rise, decoded / 4) << "rose " << rise / 1024 << " KiB while the frames decode to " << decoded / 1024 << " KiB";
}
