/*
 * Checks when the picker's small pictures are kept and when they are drawn again. The caches
 * behind PresetThumbs are static and outlive a test, so each test empties them first. Pictures are
 * compared as pointers: the same pointer means that the kept picture came back, another one that
 * it was drawn anew. Where two separate drawings must look alike, the test renders them and
 * compares the bytes. The tests hold on to earlier pictures, so a new one cannot come to lie at an
 * old one's address.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Packs/PackFolders.hpp"
#include "Kettlemoor/UI/Picker/PresetThumbs.hpp"
#include "TesselCore/Dog/DogPresets.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

// Starts every test with empty caches in the automatic style.
void freshCaches() {
    // The detour makes the second call a change of style whatever the last test left: coming from
    // auto_, both calls change it, and coming from pixel, the second still does.
    PresetThumbs::sync(RenderStyle::pixel);
    PresetThumbs::sync(RenderStyle::auto_);
}

// A character whose poses have no frames at all.
struct Frameless final : AnimatedCharacter {
    std::string id() const override { return "frameless"; }
    std::string displayName() const override { return "빈 캐릭터"; }
    SpriteFrames frames(tessel::DogPose) const override { return {}; }
    std::optional<SpriteFrames> frames(tessel::ExtraMotion) const override { return std::nullopt; }
    // Doubled, 34 x 20 gives the 68 x 40 that the test expects of the empty picture.
    PointSize imageSize() const override { return {34, 20}; }
};

// The id is fixed, so two characters made here differ by name and shade alone, as an edit of one
// character would.
CustomCharacter custom(const std::string& name, std::uint8_t shade) {
    CustomCharacter c{"6F9619FF-8B86-D011-B42D-00C04FC964FF", name};
    for (std::size_t i = 0; i < tessel::allCases<tessel::DogPose>().size(); ++i) {
        tessel::Frame frame;
        // 68 x 40 pixels of four values each, 10,880 in a frame.
        for (int p = 0; p < 68 * 40; ++p) frame.insert(frame.end(), {shade, shade, shade, 255});
        c.frames.push_back({frame});
    }
    return c;
}

// A copy of the first cat's profile under another name, or of the default profile if the first
// entry is no CatCharacter. It is built at the first call and kept, so later calls return an equal
// look.
const tessel::CatProfile& someLook() {
    const auto* cat = dynamic_cast<const CatCharacter*>(CatCatalog::all().front().get());
    static tessel::CatProfile look = [&] {
        tessel::CatProfile changed = cat ? cat->profile() : tessel::CatProfile{};
        changed.name = "다른 무늬";
        return changed;
    }();
    return look;
}

}  // namespace

TEST(PresetThumbs, EveryKindIsDrawnOncePerStyleAndAgainAfterTheStyleChanges) {
    freshCaches();
    const CustomCharacterStore store;
    const auto& preset = tessel::DogProfile::presets().at(1);
    const auto cat = CatCatalog::all().front();
    const auto original = OriginalCatalog::all().front();
    const auto mine = custom("보리", 90);
    // The order is fixed, so the index in a failure names the kind: 0 the own dog, 1 a breed, 2 a
    // cat, 3 an original, 4 a custom character.
    const auto drawAll = [&](RenderStyle style) {
        return std::vector<SpriteImagePtr>{
            PresetThumbs::dog(tessel::DogProfile::defaultDog(), style),
            PresetThumbs::image(preset, style),
            PresetThumbs::ready(cat, std::nullopt, std::nullopt, style),
            PresetThumbs::ready(original, std::nullopt, std::nullopt, style),
            PresetThumbs::custom(mine, store, style),
        };
    };

    const auto first = drawAll(RenderStyle::auto_);
    const auto again = drawAll(RenderStyle::auto_);
    const auto restyled = drawAll(RenderStyle::illustration);
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_TRUE(first[i]) << i;
        EXPECT_EQ(first[i], again[i]) << "kept while the style stays, kind " << i;
        EXPECT_NE(first[i], restyled[i]) << "redrawn for another style, kind " << i;
    }
    EXPECT_EQ(first[0]->width(), 68);
    EXPECT_EQ(first[0]->height(), 40);
    EXPECT_EQ(first[2]->width(), 68) << "a 34 x 20 cat at twice its size";
    EXPECT_EQ(first[2]->height(), 40);
}

TEST(PresetThumbs, ReadyPicturesAreKeptByIdColoursAndCatLook) {
    freshCaches();
    ASSERT_GE(CatCatalog::all().size(), 2u);
    const auto cat = CatCatalog::all()[0];
    const auto otherCat = CatCatalog::all()[1];
    const auto original = OriginalCatalog::all().front();
    const CharacterColors::PartColors red{{"fur", tessel::RGBColor{255, 0, 0}}};
    const auto style = RenderStyle::auto_;

    const auto plain = PresetThumbs::ready(cat, std::nullopt, std::nullopt, style);
    const auto withLook = PresetThumbs::ready(cat, std::nullopt, someLook(), style);
    // Both cats are given the very same look, so if the id were left out of the key this call
    // would return the first cat's picture.
    const auto otherWithLook = PresetThumbs::ready(otherCat, std::nullopt, someLook(), style);
    EXPECT_NE(plain, withLook) << "a stored look is another picture";
    EXPECT_NE(withLook, otherWithLook) << "equal looks of two cats are two pictures";
    EXPECT_EQ(withLook, PresetThumbs::ready(cat, std::nullopt, someLook(), style));

    const auto uncoloured = PresetThumbs::ready(original, std::nullopt, std::nullopt, style);
    const auto coloured = PresetThumbs::ready(original, red, std::nullopt, style);
    EXPECT_NE(uncoloured, coloured);
    EXPECT_EQ(coloured, PresetThumbs::ready(original, red, std::nullopt, style));

    // With neither colours nor look the key is the bare id; a look is set off by a bar, and the
    // text after it is left open here.
    EXPECT_EQ(PresetThumbs::readyKey("a", std::nullopt, std::nullopt), "a");
    EXPECT_EQ(PresetThumbs::readyKey("a", red, std::nullopt), "a" + CharacterColors::signature(red));
    EXPECT_TRUE(PresetThumbs::readyKey("a", std::nullopt, someLook()).starts_with("a|"));
}

TEST(PresetThumbs, ForgettingAnIdDropsOnlyItsOwnReadyPictures) {
    freshCaches();
    const auto original = OriginalCatalog::all().front();
    const auto cat = CatCatalog::all().front();
    const CharacterColors::PartColors red{{"fur", tessel::RGBColor{255, 0, 0}}};
    const auto style = RenderStyle::auto_;
    const auto plain = PresetThumbs::ready(original, std::nullopt, std::nullopt, style);
    const auto coloured = PresetThumbs::ready(original, red, std::nullopt, style);
    const auto kept = PresetThumbs::ready(cat, std::nullopt, std::nullopt, style);

    PresetThumbs::forget(original->id());
    EXPECT_NE(plain, PresetThumbs::ready(original, std::nullopt, std::nullopt, style));
    // The forgotten id covers its coloured pictures too, not just the one whose key equals the id.
    EXPECT_NE(coloured, PresetThumbs::ready(original, red, std::nullopt, style));
    EXPECT_EQ(kept, PresetThumbs::ready(cat, std::nullopt, std::nullopt, style));

    // An id that merely starts with the forgotten one stays.
    const auto before = PresetThumbs::ready(cat, std::nullopt, std::nullopt, style);
    // For an id of "abc" this forgets "ab": comparing keys by prefix alone would drop the cat's
    // picture as well.
    PresetThumbs::forget(cat->id().substr(0, cat->id().size() - 1));
    EXPECT_EQ(before, PresetThumbs::ready(cat, std::nullopt, std::nullopt, style));
}

TEST(PresetThumbs, ACustomCharacterIsRedrawnWhenItsFramesChangeNotWhenItIsRenamed) {
    freshCaches();
    const CustomCharacterStore store;
    const auto style = RenderStyle::auto_;
    const auto first = PresetThumbs::custom(custom("보리", 90), store, style);
    EXPECT_EQ(first, PresetThumbs::custom(custom("콩이", 90), store, style)) << "a new name alone";
    const auto edited = PresetThumbs::custom(custom("보리", 200), store, style);
    EXPECT_NE(first, edited) << "same id, new frames";
    // The character is built anew with equal frames, so they must be compared by content and not
    // by where they lie in memory.
    EXPECT_EQ(edited, PresetThumbs::custom(custom("보리", 200), store, style));
}

TEST(PresetThumbs, OnlyTheLastDogProfileIsKeptWhileBreedsAreKeptById) {
    freshCaches();
    const auto style = RenderStyle::auto_;
    tessel::DogProfile mine = tessel::DogProfile::defaultDog();
    tessel::DogProfile renamed = mine;
    renamed.name = "초코";

    const auto first = PresetThumbs::dog(mine, style);
    EXPECT_EQ(first, PresetThumbs::dog(mine, style));
    const auto other = PresetThumbs::dog(renamed, style);
    EXPECT_NE(first, other) << "the name counts for the own dog";
    // Drawing renamed pushed mine out, so mine is drawn again here and in turn replaces renamed.
    EXPECT_NE(first, PresetThumbs::dog(mine, style)) << "one profile at a time";

    const auto& presets = tessel::DogProfile::presets();
    const auto breed = PresetThumbs::image(presets.at(1), style);
    // The results are dropped: these two calls are made to try to push the first breed out of its
    // cache.
    PresetThumbs::image(presets.at(2), style);
    PresetThumbs::dog(renamed, style);
    EXPECT_EQ(breed, PresetThumbs::image(presets.at(1), style));
}

TEST(PresetThumbs, ACharacterWithoutWalkFramesGivesAnEmptyPictureOfThumbnailSize) {
    freshCaches();
    const auto image = PresetThumbs::ready(std::make_shared<const Frameless>(), std::nullopt, std::nullopt,
                                           RenderStyle::auto_);
    // A missing walk frame must not give null: the caller gets a picture it can lay out and draw.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 68);
    EXPECT_EQ(image->height(), 40);
    const auto pixels = image->render(68, 40, kettlemoor::Appearance::light, kettlemoor::Interpolation::none);
    EXPECT_TRUE(std::all_of(pixels.bytes.begin(), pixels.bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

// The picker's cell of a pack read at the start is its walk frame kept since then: opening the
// picker reads no pack's folder again, which with many packs took seconds.
TEST(PresetThumbs, APackLoadedAtStartIsDrawnFromTheFrameItKept) {
    freshCaches();
    const testsupport::TempFolder root;
    const auto folder = test::writePack(root.path(), "pack-kept", 2, true, test::packPoses);
    // Read before the folder changes, as the reference for the old walk.
    const auto asRead = std::make_shared<const CharacterPack>(folder);
    const auto loaded = CharacterPack::loadAll(root.path());
    ASSERT_EQ(loaded.size(), 1u);
    // The folder changes after the start: a reading of it would draw another walk.
    fs::copy_file(folder / "frames" / "walk-1.png", folder / "frames" / "walk-0.png", fs::copy_options::overwrite_existing);
    // Read after the change, as the control: if its picture equalled the cell's, the test could
    // not tell the two walks apart.
    const auto readNow = std::make_shared<const CharacterPack>(folder);

    const auto pixels = [](const AnimatedCharacterPtr& character) {
        // All three characters come from the same folder, so without forgetting the id the later
        // ones would be handed the first one's kept picture.
        PresetThumbs::forget(character->id());
        const auto image = PresetThumbs::ready(character, std::nullopt, std::nullopt, RenderStyle::auto_);
        return image->render(68, 40, kettlemoor::Appearance::light, kettlemoor::Interpolation::none).bytes;
    };
    const auto cell = pixels(loaded.front());
    EXPECT_EQ(cell, pixels(asRead));
    EXPECT_NE(cell, pixels(readNow));
}
