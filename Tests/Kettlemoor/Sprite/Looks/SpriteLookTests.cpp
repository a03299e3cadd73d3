/*
 * Checks which character, colours, outfit and style SpriteLook takes from the saved settings or
 * from a friend's FriendLook, and when two looks count as equal. A World holds fresh in-memory
 * settings; a test saves values, takes a new look and compares it. The open plugins,
 * SocialQA::active and OriginalCatalog are shared by the whole process, so the first two are put
 * back after use, while an original added to the catalog stays.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Original/OriginalInfo.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

using tessel::SpriteCharacter;

const std::string kUUID = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// Settings for one test. Members are built in the order written, because settings needs the store
// and the customs, and are destroyed in reverse. The destructor empties the shared set of open
// plugins, so two Worlds alive at once would disturb each other.
struct World {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs{{CustomCharacter{kUUID, "미미", std::nullopt, {}}}};
    std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(store, customs, std::nullopt);

    World() { PluginCenter::shared().open.set({PluginID::wardrobe}); }
    ~World() { PluginCenter::shared().open.set({}); }

    // Reads the settings anew at each call, while a look taken earlier stays as it was; the before
    // and after comparisons rely on that.
    SpriteLook look() const { return SpriteLook(*settings); }
};

Outfit hat(const char* id = "beret") { return Outfit{id, std::nullopt, std::nullopt, std::nullopt, std::nullopt}; }

TEST(SpriteLook, NamesNeverChangeTheLook) {
    World w;
    w.settings->character.set(SpriteCharacter::custom);
    w.settings->customCharacterID.set(kUUID);
    const auto before = w.look();
    auto profile = w.settings->profile.get();
    profile.name = "새 이름";
    w.settings->profile.set(profile);
    EXPECT_EQ(w.look(), before);
    // The stored character is called 미미, yet the look carries it with a blank name, which is how a
    // rename leaves looks equal.
    EXPECT_EQ(before.custom->name, "");
    EXPECT_EQ(before.profile.name, "");
    // The dog's profile is part of every look, whatever is shown.
    profile.fluffy = !profile.fluffy;
    w.settings->profile.set(profile);
    EXPECT_NE(w.look(), before);
}

TEST(SpriteLook, FieldsFollowTheShownKind) {
    World w;
    const std::string cat = CatCatalog::all().front()->id();
    w.settings->catID.set(cat);
    w.settings->originalID.set("original-tan-cat");
    w.settings->characterColors.set({{"original-tan-cat", {{"fur", {1, 2, 3}}}}});
    auto look = tessel::CatProfile::defaultCat();
    look.fluffy = !look.fluffy;
    w.settings->catLooks.set({{cat, look}});

    w.settings->character.set(SpriteCharacter::cat);
    auto shown = w.look();
    EXPECT_EQ(shown.character, SpriteCharacter::cat);
    EXPECT_EQ(shown.readyID, cat);
    EXPECT_EQ(shown.cat, look);
    EXPECT_FALSE(shown.colors);

    w.settings->character.set(SpriteCharacter::original);
    shown = w.look();
    EXPECT_EQ(shown.readyID, "original-tan-cat");
    EXPECT_EQ(shown.colors, (std::map<std::string, tessel::RGBColor>{{"fur", {1, 2, 3}}}));
    EXPECT_FALSE(shown.cat);

    // A saved original that no longer exists shows the dog.
    w.settings->originalID.set("original-gone");
    shown = w.look();
    EXPECT_EQ(shown.character, SpriteCharacter::dog);
    EXPECT_FALSE(shown.readyID);
}

TEST(SpriteLook, OutfitIsLookedUpUnderTheShownCharactersKey) {
    World w;
    w.settings->outfits.set({{"dog", hat("cap")}, {"custom:" + kUUID, hat("crown")}, {"original-tan-cat", hat("beret")}});
    // The dog is shown until a character is chosen, so its outfit is found under dog. Custom
    // characters use custom: plus their id, and originals their bare id.
    EXPECT_EQ(w.look().outfit, hat("cap"));
    w.settings->character.set(SpriteCharacter::custom);
    w.settings->customCharacterID.set(kUUID);
    EXPECT_EQ(Wardrobe::key(w.look()), "custom:" + kUUID);
    EXPECT_EQ(w.look().outfit, hat("crown"));
    // An illustration twin wears its pixel sibling's outfit.
    EXPECT_EQ(Wardrobe::outfit("original-tan-cat-hd", *w.settings), hat("beret"));
}

TEST(SpriteLook, OutfitRuleNeedsAnItemAndTheWardrobe) {
    World w;
    Outfit nudgesOnly;
    // An outfit with nudges but no item counts as no outfit at all, even though it is saved.
    nudgesOnly.nudges = std::map<std::string, Outfit::Nudge>{{"head", {1, 1}}};
    w.settings->outfits.set({{"dog", nudgesOnly}});
    EXPECT_FALSE(w.look().outfit);

    w.settings->outfits.set({{"dog", hat()}});
    PluginCenter::shared().open.set({});
    const auto closed = w.look();
    EXPECT_FALSE(closed.outfit);
    // With this flag set the outfit shows although the wardrobe is closed. The flag is static and
    // would leak into later tests, so it is cleared below; EXPECT, unlike ASSERT, lets the run get
    // there after a failure.
    SocialQA::active = true;
    EXPECT_EQ(w.look().outfit, hat());
    SocialQA::active = false;
    PluginCenter::shared().open.set({PluginID::wardrobe});
    EXPECT_NE(w.look(), closed);
}

TEST(SpriteLook, ReadyPicksTheTwinByStyle) {
    World w;
    const auto twin = std::make_shared<const OriginalCharacterSet2>(
        "original-tan-cat-hd", "HD", "", "", tessel::OriginalInfo::all().front().json, std::nullopt);
    const auto base = OriginalCatalog::all().front();
    // The catalog outlives the test, so the twin is added only if absent, for instance when the
    // test is repeated in one process.
    if (!RenderStyleArt::hasOriginal("original-tan-cat-hd")) OriginalCatalog::add(twin);
    EXPECT_TRUE(RenderStyleArt::hasOriginal("original-tan-cat-hd"));
    struct Case {
        const char* chosen;
        RenderStyle style;
        const char* drawn;
    };
    // Illustration moves a pixel original to its -hd twin and pixel moves the twin back, while
    // auto_ draws whichever was chosen.
    const Case cases[] = {
        {"original-tan-cat", RenderStyle::illustration, "original-tan-cat-hd"},
        {"original-tan-cat-hd", RenderStyle::pixel, "original-tan-cat"},
        {"original-tan-cat-hd", RenderStyle::auto_, "original-tan-cat-hd"},
        {"original-tan-cat", RenderStyle::pixel, "original-tan-cat"},
    };
    for (const auto& c : cases) {
        w.settings->character.set(SpriteCharacter::original);
        w.settings->originalID.set(std::string(c.chosen));
        w.settings->renderStyle.set(c.style);
        const auto ready = w.look().ready();
        ASSERT_TRUE(ready) << c.chosen;
        EXPECT_EQ(ready->id(), c.drawn) << c.chosen << " " << rawValue(c.style);
    }
    EXPECT_EQ(OriginalCatalog::all().front(), base);
}

TEST(SpriteLook, FriendsLookFallsBackToTheirDog) {
    World w;
    w.settings->renderStyle.set(RenderStyle::pixel);
    auto profile = tessel::DogProfile::presets().back().profile;
    // A friend's custom character is shown as a dog with the friend's own profile, minus its name.
    // The style still comes from this side's settings.
    FriendLook custom{SpriteCharacter::custom, std::nullopt, profile, std::nullopt, std::nullopt, hat(), std::nullopt};
    auto look = SpriteLook(custom, *w.settings);
    EXPECT_EQ(look.character, SpriteCharacter::dog);
    profile.name.clear();
    EXPECT_EQ(look.profile, profile);
    EXPECT_EQ(look.style, RenderStyle::pixel);

    // An id the cat catalog does not know, with no profile beside it, ends at the default dog, but
    // the friend's outfit is kept.
    FriendLook unknown{SpriteCharacter::cat, "cat-unknown", std::nullopt, std::nullopt, std::nullopt, hat(), std::nullopt};
    look = SpriteLook(unknown, *w.settings);
    EXPECT_EQ(look.character, SpriteCharacter::dog);
    EXPECT_FALSE(look.readyID);
    auto defaultDog = tessel::DogProfile::defaultDog();
    defaultDog.name.clear();
    EXPECT_EQ(look.profile, defaultDog);
    EXPECT_EQ(look.outfit, hat());

    // A known cat stays a cat, and the colours sent with it are dropped.
    FriendLook cat{SpriteCharacter::cat, CatCatalog::all().front()->id(), std::nullopt,
                   std::map<std::string, tessel::RGBColor>{{"fur", {}}}, std::nullopt, std::nullopt, std::nullopt};
    look = SpriteLook(cat, *w.settings);
    EXPECT_EQ(look.character, SpriteCharacter::cat);
    EXPECT_FALSE(look.colors);
    w.settings->renderStyle.set(RenderStyle::illustration);
    EXPECT_NE(SpriteLook(cat, *w.settings), look);
}

}  // namespace
}  // namespace kettlemoor
