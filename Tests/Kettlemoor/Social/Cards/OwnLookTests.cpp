/*
 * Checks how a user's sprite look becomes the look that friends receive, with settings held in
 * memory. A table sends one fully filled SpriteLook through OwnLook::drawn once per character, so
 * the character alone decides which parts come out. The second half writes a profile to the
 * settings and lets OwnLook::mine build the look from them, this time with a seat.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Social/Cards/OwnLook.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using tessel::SpriteCharacter;

TEST(OwnLook, FriendsSeeTheDrawnCharacterAndACustomOneAsTheDog) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings(store, customs, std::nullopt);
    SpriteLook drawn(settings);
    // With an empty name the whole profile can be compared below, whether or not the name is
    // dropped.
    drawn.profile.name = "";
    drawn.readyID = "cat-1";
    drawn.colors = std::map<std::string, tessel::RGBColor>{{"fur", tessel::RGBColor{1, 2, 3}}};
    drawn.cat = tessel::CatProfile{};
    Outfit outfit;
    outfit.head = "hat";
    drawn.outfit = outfit;

    struct Case {
        SpriteCharacter shown;
        SpriteCharacter sent;
        bool carriesReadyLook;
        bool carriesOutfit;
    };
    // All optional parts are filled in, so a false means the part was dropped for that character:
    // the dog keeps only the outfit, a custom character not even that.
    const Case cases[] = {
        {SpriteCharacter::dog, SpriteCharacter::dog, false, true},
        {SpriteCharacter::custom, SpriteCharacter::dog, false, false},
        {SpriteCharacter::cat, SpriteCharacter::cat, true, true},
        {SpriteCharacter::original, SpriteCharacter::original, true, true},
    };
    for (const auto& c : cases) {
        drawn.character = c.shown;
        const FriendLook look = OwnLook::drawn(drawn);
        const auto name = std::string(rawValue(c.shown));
        EXPECT_EQ(look.character, c.sent) << name;
        EXPECT_EQ(look.profile, drawn.profile) << name;
        EXPECT_EQ(look.id.has_value(), c.carriesReadyLook) << name;
        EXPECT_EQ(look.colors.has_value(), c.carriesReadyLook) << name;
        EXPECT_EQ(look.cat.has_value(), c.carriesReadyLook) << name;
        EXPECT_EQ(look.outfit.has_value(), c.carriesOutfit) << name;
        EXPECT_FALSE(look.seat) << name;
    }

    settings.profile.set([&] {
        // Changing a copy and setting it whole keeps the profile's other fields.
        auto named = settings.profile.get();
        named.name = "초코";
        return named;
    }());
    const FriendLook seated = OwnLook::mine(settings, "wood");
    EXPECT_EQ(seated.seat, "wood");
    ASSERT_TRUE(seated.profile);
    EXPECT_EQ(seated.profile->name, "") << "the name never travels with the look";
}
