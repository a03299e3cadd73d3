/*
 * Checks which drawing, colours and persona a desktop friend gets from an id, a render style and
 * the settings. Two drawings are told apart by rendering their first walking frame and comparing
 * the bytes. Settings live in memory and are new for each test, while the catalogue of originals
 * is shared by the whole process. An id that names no original falls back to the own character.
 */
#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"

#include <gtest/gtest.h>

#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Original/OriginalInfo.hpp"

using namespace kettlemoor;
using tessel::DogPose;

namespace {

const std::string kBase = "original-tan-cat";
// The two ids differ only in the -hd ending; the render style decides which of the pair is drawn.
const std::string kTwin = "original-tan-cat-hd";

// Settings of their own over a memory store; the catalogue holds the tan cat's smooth twin.
struct Sprites : ::testing::Test {
    // Both settings objects work on this one store. It is declared before them, like customs,
    // because they are built from it.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    AssistantSettings assistant{store};

    void SetUp() override {
        // The catalogue outlives a test and nothing here takes the twin out again, so it is added
        // only if it is missing.
        if (!RenderStyleArt::hasOriginal(kTwin)) {
            OriginalCatalog::add(std::make_shared<const OriginalCharacterSet2>(
                kTwin, "HD", "", "", tessel::OriginalInfo::all().front().json, std::nullopt));
        }
    }

    // The first walking frame's pixels, to tell two sets apart.
    static tessel::Frame firstFrame(const DogSpriteCache& cache) {
        const auto frames = cache.frames(DogPose::walk, std::nullopt, 0);
        // Two empty results would compare as equal, so the tests assert that their reference frame
        // is not empty.
        if (frames.empty()) return {};
        const SpriteImage& first = *frames.front();
        // Drawn at its own size without interpolation, so the bytes are the drawing's own pixels
        // and not blended ones.
        return first.render(static_cast<int>(first.width()), static_cast<int>(first.height()), Appearance::light,
                            Interpolation::none)
            .bytes;
    }
};

TEST_F(Sprites, OwnCharacterComesAtThePixelSizeAsked) {
    for (double px : {1.0, 2.0, 3.0}) {
        const DogSpriteCache cache = DesktopFriendSprites::cache(std::nullopt, px, settings);
        // The base size is 34 by 20, so a pixel size of 2 gives 68 by 40.
        EXPECT_EQ(cache.imageSize(), (PointSize{34 * px, 20 * px})) << px;
    }
}

TEST_F(Sprites, UnknownOrNonOriginalIdsGiveTheOwnCharacter) {
    const auto own = firstFrame(DesktopFriendSprites::cache(std::nullopt, 2, settings));
    ASSERT_FALSE(own.empty());
    // Without cats in the catalogue a made-up id keeps the test running; both are ids that name no
    // original.
    const std::string cat = CatCatalog::all().empty() ? "cat-nobody" : CatCatalog::all().front()->id();
    for (const std::string& id : {std::string("no-such-friend"), cat, std::string("")}) {
        const DogSpriteCache cache = DesktopFriendSprites::cache(id, 2, settings);
        EXPECT_EQ(cache.imageSize(), (PointSize{68, 40})) << id;
        // Another character could have the same size, so the pixels are compared too.
        EXPECT_EQ(firstFrame(cache), own) << id;
    }
}

TEST_F(Sprites, RenderStylePicksTheDrawing) {
    struct Case {
        std::string id;
        RenderStyle style;
        std::string drawn;
    };
    // auto_ keeps the id asked for, pixel drops the -hd ending and illustration adds it. The
    // switch happens only if the other drawing exists, so the two nobody ids come back unchanged.
    const Case cases[] = {
        {kBase, RenderStyle::auto_, kBase},         {kTwin, RenderStyle::auto_, kTwin},
        {kTwin, RenderStyle::pixel, kBase},         {kBase, RenderStyle::pixel, kBase},
        {kBase, RenderStyle::illustration, kTwin},  {kTwin, RenderStyle::illustration, kTwin},
        {"nobody-hd", RenderStyle::pixel, "nobody-hd"}, {"nobody", RenderStyle::illustration, "nobody"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopFriendSprites::variant(c.id, c.style), c.drawn) << c.id << " " << rawValue(c.style);
    }
}

TEST_F(Sprites, ColoursAreThoseOfTheIdAskedForNotOfTheDrawingShown) {
    // In this style both ids show the same pixel drawing, so a difference in the bytes below can
    // come only from the colours.
    settings.renderStyle.set(RenderStyle::pixel);
    const auto plain = firstFrame(DesktopFriendSprites::cache(kBase, 1, settings));
    ASSERT_FALSE(plain.empty());
    const AppSettings::PartColors red{{"fur", tessel::RGBColor{255, 0, 0}}};

    // Asked for the twin, drawn as the pixel original, coloured by what the twin's id holds.
    settings.characterColors.set({{kTwin, red}});
    EXPECT_NE(firstFrame(DesktopFriendSprites::cache(kTwin, 1, settings)), plain);
    // set() replaces the whole map: red now stands under the base id alone, and the twin is back
    // to plain although the base drawing is what it shows.
    settings.characterColors.set({{kBase, red}});
    EXPECT_EQ(firstFrame(DesktopFriendSprites::cache(kTwin, 1, settings)), plain);
}

TEST_F(Sprites, PersonaIsTheAssistantsForTheOwnCharacterAndTheOriginalsOwnOtherwise) {
    const tessel::Persona own = AssistantModel::persona(settings, assistant);
    EXPECT_EQ(DesktopFriendSprites::persona(std::nullopt, settings, assistant), own);
    EXPECT_EQ(DesktopFriendSprites::persona(std::string("no-such-friend"), settings, assistant), own);

    const auto original = OriginalCatalog::character(kBase);
    ASSERT_TRUE(original);
    const tessel::Persona friendly = DesktopFriendSprites::persona(kBase, settings, assistant);
    EXPECT_EQ(friendly.name, original->displayName());
    // Comparing the whole persona also covers what the name alone would miss, such as the voice
    // and the cries.
    EXPECT_EQ(friendly, tessel::Persona::resolve(original->displayName(), tessel::SpriteCharacter::original, kBase,
                                                 assistant.persona.get(), original->voice(), original->cries()));
}

}  // namespace
