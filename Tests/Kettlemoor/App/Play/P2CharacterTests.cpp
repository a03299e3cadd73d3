/*
 * Checks which characters player two can be given, how a stored id is turned into a look, and when
 * that look is tinted to tell it from player one. Ids consist of a kind and a name, such as "cat:"
 * and the cat's id, and the empty id stands for player one's own look. Anything that cannot be
 * resolved falls back to that look too, and so gets the tint. The tint is also checked pixel by
 * pixel.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/Play/P2Character.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Dog/DogPresets.hpp"

namespace kettlemoor {
namespace {

using tessel::SpriteCharacter;

const std::string kUUID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// The order of the fields matters: settings is built from store and customs and must come after
// them. The one custom character has an empty name, which the test of the choices relies on.
struct World {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs{{CustomCharacter{kUUID, "", std::nullopt, {}}}};
    AppSettings settings{store, customs, std::nullopt};

    std::vector<P2Choice> choices() const { return P2Character::choices(settings, customs); }
    // Player one's look is built anew at each call, so a change of settings made by a test is
    // taken in.
    SpriteLook look(const std::string& id) const { return P2Character::look(id, SpriteLook(settings), settings, customs); }
};

// front() needs a catalogue with at least one entry, and the same holds for firstOriginal().
std::string firstCat() { return CatCatalog::all().front()->id(); }
std::string firstOriginal() { return OriginalCatalog::all().front()->id(); }

std::vector<std::string> ids(const std::vector<P2Choice>& choices) {
    std::vector<std::string> out;
    for (const auto& choice : choices) out.push_back(choice.id);
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Draws the image at its own size and without interpolation, so no blending from scaling gets into
// the comparison.
tessel::RGBAImage pixels(const SpriteImagePtr& image) {
    return image->render(static_cast<int>(image->width()), static_cast<int>(image->height()), Appearance::light,
                         Interpolation::none);
}

TEST(P2Character, ChoicesStartWithPlayerOneThenEveryKindInCatalogueOrder) {
    World w;
    const auto choices = w.choices();
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(choices.front(), (P2Choice{"", "1P와 같은 캐릭터"}));

    // Follows the catalogues themselves instead of a fixed list, so adding a character does not
    // break the test but a change in the order of the kinds does.
    std::vector<std::string> expected{""};
    for (const auto& preset : tessel::DogProfile::presets()) expected.push_back("dog:" + preset.id);
    for (const auto& cat : CatCatalog::all()) expected.push_back("cat:" + cat->id());
    for (const auto& original : OriginalCatalog::all()) expected.push_back("original:" + original->id());
    expected.push_back("custom:" + kUUID);
    EXPECT_EQ(ids(choices), expected);
    // An unnamed character of the user's own still gets a name to pick it by.
    EXPECT_EQ(choices.back().name, CustomCharacter::defaultName());
}

TEST(P2Character, ChoicesLeaveOutHiddenCharacters) {
    World w;
    // Hidden characters are stored by their bare ids, while the choices carry the kind in front,
    // so the two forms must be matched up.
    w.settings.hiddenCharacters.set({firstCat(), firstOriginal(), kUUID});
    const auto offered = ids(w.choices());
    EXPECT_FALSE(contains(offered, "cat:" + firstCat()));
    EXPECT_FALSE(contains(offered, "original:" + firstOriginal()));
    EXPECT_FALSE(contains(offered, "custom:" + kUUID));
    EXPECT_EQ(offered.front(), "");
    // Shows that only the hidden cat is left out, not its whole kind; with a catalogue of one cat
    // there is nothing to check.
    if (CatCatalog::all().size() > 1) {
        EXPECT_TRUE(contains(offered, "cat:" + CatCatalog::all()[1]->id()));
    }
}

TEST(P2Character, LookDressesTheNamedCharacterOrFallsBackToPlayerOne) {
    World w;
    const SpriteLook base(w.settings);
    const auto& preset = tessel::DogProfile::presets().back();
    struct Case {
        std::string id;
        SpriteCharacter character;
        std::optional<std::string> readyID;
    };
    // Only cats and originals fill readyID. A custom character and a dog preset are carried in the
    // look's custom and profile fields, checked after the loop.
    const Case cases[] = {
        {"cat:" + firstCat(), SpriteCharacter::cat, firstCat()},
        {"original:" + firstOriginal(), SpriteCharacter::original, firstOriginal()},
        {"custom:" + kUUID, SpriteCharacter::custom, std::nullopt},
        {"dog:" + preset.id, SpriteCharacter::dog, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto look = w.look(c.id);
        EXPECT_EQ(look.character, c.character) << c.id;
        EXPECT_EQ(look.readyID, c.readyID) << c.id;
        EXPECT_EQ(look.style, base.style) << c.id;
    }
    EXPECT_EQ(w.look("custom:" + kUUID).custom->id, kUUID);
    auto presetProfile = preset.profile;
    // The look carries the preset's profile without its name, so the name must be cleared before
    // the two can be equal.
    presetProfile.name.clear();
    EXPECT_EQ(w.look("dog:" + preset.id).profile, presetProfile);

    // Covers the empty id, unknown names of known kinds, a kind with no name, a malformed custom
    // id, and a real cat's id without its kind.
    const std::string fallbacks[] = {"", "cat:no-such-cat", "original:", "dog:nope", "custom:not-a-uuid", firstCat(),
                                     "stray text"};
    for (const auto& id : fallbacks) EXPECT_EQ(w.look(id), base) << id;

    w.settings.hiddenCharacters.set({firstCat()});
    // The cat is still in the catalogue, but hiding it makes a choice stored earlier fall back as
    // well.
    EXPECT_EQ(w.look("cat:" + firstCat()), base);
}

TEST(P2Character, ThumbnailIsReusedUntilTheIdOrTheLookChanges) {
    World w;
    P2Character p2(w.settings, w.customs);
    const auto same = p2.thumbnail("");
    // Compares the pointers, so equal means the very same picture was handed out again, not one
    // drawn alike.
    EXPECT_EQ(p2.thumbnail(""), same);

    const auto cat = p2.thumbnail("cat:" + firstCat());
    EXPECT_NE(cat, same);
    EXPECT_EQ(p2.thumbnail("cat:" + firstCat()), cat);

    // Player one's look changes under the same id: a fresh picture.
    auto profile = w.settings.profile.get();
    // The flipped value is part of player one's dog profile, while the thumbnail shows a cat: the
    // picture is renewed for any change in player one's look, whether or not it shows.
    profile.fluffy = !profile.fluffy;
    w.settings.profile.set(profile);
    EXPECT_NE(p2.thumbnail("cat:" + firstCat()), cat);
}

TEST(P2Character, ThumbnailTintsOnlyWhenPlayerTwoWearsPlayerOnesLook) {
    World w;
    w.settings.character.set(SpriteCharacter::cat);
    w.settings.catID.set(firstCat());
    P2Character p2(w.settings, w.customs);

    // Scale 2 and the first walking frame match what the thumbnail is made from; the exact
    // comparison at the end of the test depends on both.
    const DogSpriteCache plain(SpriteLook(w.settings), 2);
    const auto untinted = pixels(plain.frames(tessel::DogPose::walk, std::nullopt, 0).front());
    // Player one is that very cat, so choosing it is the same as choosing nothing.
    EXPECT_NE(pixels(p2.thumbnail("cat:" + firstCat())), untinted);
    EXPECT_NE(pixels(p2.thumbnail("")), untinted);

    // A character other than player one's needs no tint, so its thumbnail must equal the plain
    // frame in every pixel.
    const DogSpriteCache other(w.look("original:" + firstOriginal()), 2);
    EXPECT_EQ(pixels(p2.thumbnail("original:" + firstOriginal())),
              pixels(other.frames(tessel::DogPose::walk, std::nullopt, 0).front()));
}

TEST(PlayMode, TintLandsOnlyOnOpaquePixelsSourceAtop) {
    // Premultiplied: opaque red, clear, half-covered red.
    const tessel::RGBAImage frame{3, 1, {255, 0, 0, 255, 0, 0, 0, 0, 128, 0, 0, 128}, false};
    const auto image = SpriteImage::bitmaps(3, 1, {frame});
    // The tint is cyan at a strength of 0.4, weighted by the frame's alpha. Opaque red keeps 0.6 *
    // 255 = 153 and gains 0.4 * 255 = 102 of green and blue; at alpha 128 the sums are 76.8 and
    // 51.2, rounded to 77 and 51.
    const auto tinted = PlayMode::tinted(image, viewkit::Color::rgb(0, 1, 1));
    EXPECT_EQ(tinted->width(), 3);
    EXPECT_EQ(tinted->height(), 1);

    const auto out = pixels(tinted);
    const std::vector<std::uint8_t> expected{
        153, 102, 102, 255,  // 0.6 red + 0.4 cyan
        0,   0,   0,   0,    // still clear
        77,  51,  51,  128,  // the same mix at half strength, alpha kept
    };
    EXPECT_EQ(out.bytes, expected);
}

TEST(PlayMode, SecondPlayerIsTintedPlayerOneUnlessAnotherCharacterIsChosen) {
    World w;
    PlayMode play(w.store, w.settings, w.customs);
    struct Case {
        const char* what;
        std::string stored;
        bool tinted;
    };
    const Case cases[] = {
        {"nothing chosen", "", true},
        {"another character", "cat:" + firstCat(), false},
        {"a character that is gone", "cat:gone", true},
    };
    for (const auto& c : cases) {
        // The choice is stored after PlayMode was built, so p2Look has to read it from the store
        // at each call.
        w.store->set(PlayMode::p2CharacterKey, c.stored);
        const auto look = play.p2Look(PlayMode::Source::buddy(), 2);
        ASSERT_TRUE(look.cache) << c.what;
        EXPECT_EQ(look.tint.has_value(), c.tinted) << c.what;
        if (look.tint) {
            EXPECT_EQ(*look.tint, viewkit::Color::teal) << c.what;
        }
    }

    // Choosing player one's own character is the same as choosing nothing.
    w.settings.character.set(SpriteCharacter::cat);
    // Both settings are needed: the kind makes player one a cat, and the id makes it the same cat
    // as the stored choice.
    w.settings.catID.set(firstCat());
    w.store->set(PlayMode::p2CharacterKey, "cat:" + firstCat());
    EXPECT_TRUE(play.p2Look(PlayMode::Source::buddy(), 2).tint);
}

}  // namespace
}  // namespace kettlemoor
