/*
 * Pins the preset list that other tests address by position as well as by id: its size, its first
 * and last entries, unique ids and the positions of the teddy cuts. Reordering the list therefore
 * breaks expectations here and in the renderer tests, which pick presets by index.
 */
#include <gtest/gtest.h>

#include <set>

#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Dog/DogStamps.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace tessel {
namespace {

TEST(DogPresets, ListsTheBreedsAfterTheDefaultDog) {
    const auto& presets = DogProfile::presets();
    ASSERT_EQ(presets.size(), 23u);
    EXPECT_EQ(presets[0].id, "marlo");
    EXPECT_EQ(presets[0].profile, DogProfile::defaultDog());
    EXPECT_EQ(presets[22].id, "french-bulldog");
    std::set<std::string> ids;
    std::vector<std::size_t> teddies;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // insert() reports false in second for an id already in the set, so a duplicate fails here
        // with its id.
        EXPECT_TRUE(ids.insert(presets[i].id).second) << presets[i].id;
        EXPECT_EQ(presets[i].name, presets[i].profile.name) << presets[i].id;
        if (isTeddy(presets[i].profile)) teddies.push_back(i);
    }
    EXPECT_EQ(teddies, (std::vector<std::size_t>{0, 7, 19}));
}

TEST(DogPresets, NamesAreKoreanWithoutATranslation) {
    // Names depend on the current language, so the comparison only makes sense in Korean;
    // elsewhere the test is skipped, not failed.
    if (Localizer::shared().language() != Language::korean) GTEST_SKIP() << "the user's language is not Korean";
    EXPECT_EQ(DogProfile::defaultDog().name, "마를로");
    EXPECT_EQ(DogProfile::presets()[3].name, "시베리안 허스키");
}

TEST(DogPresets, TheDefaultDogIsASmallCreamTeddy) {
    const DogProfile& dog = DogProfile::defaultDog();
    EXPECT_EQ(dog.baseColor, RGBColor(0xD8, 0xB2, 0x90));
    EXPECT_EQ(dog.pattern, CoatPattern::whiteChest);
    const DogPalette palette(dog);
    EXPECT_EQ(palette.eyeRing, std::nullopt);
    EXPECT_GT(DogPalette::luminance(palette.muzzle), DogPalette::luminance(palette.light));
    EXPECT_EQ(DogPalette(DogProfile::presets()[5].profile).outline, PixelColor(0x8A, 0x8A, 0x8F));  // the poodle
}

}  // namespace
}  // namespace tessel
