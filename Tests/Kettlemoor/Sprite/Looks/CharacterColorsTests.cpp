/*
 * Checks how characters are found, painted and recoloured. Catalog lookups hand out characters by
 * id, recolouring maps one chosen colour per part onto the palette letters of a painted copy, and
 * a look is a value that compares two drawings. Two kinds of equality matter here: comparing
 * pointers shows whether a result was reused, while comparing palettes, looks or bytes shows
 * whether two results are drawn alike. The test of apply depends on its call order, because a new
 * choice pushes out the remembered one.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"

namespace kettlemoor {
namespace {

using Palette = CharacterColors::Palette;

AnimatedCharacterPtr tanCat() { return OriginalCharacterSet2::named("original-tan-cat"); }

TEST(CharacterCatalogs, FindCharactersByExactId) {
    const auto& presets = tessel::CatProfile::presets();
    ASSERT_EQ(CatCatalog::all().size(), presets.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(CatCatalog::all()[i]->id(), "cat-" + presets[i].id);
        EXPECT_EQ(CatCatalog::all()[i]->displayName(), presets[i].profile.name);
    }
    // Neither catalog falls back to a default character: a missing id gives no character, just
    // like one that matches nothing.
    for (const std::optional<std::string>& id : {std::optional<std::string>{}, std::optional<std::string>{""},
                                                std::optional<std::string>{"CAT-PERSIAN"}}) {
        EXPECT_FALSE(CatCatalog::character(id));
        EXPECT_FALSE(OriginalCatalog::character(id));
    }
    EXPECT_EQ(OriginalCatalog::all().front()->id(), "original-tan-cat");
    EXPECT_FALSE(OriginalCharacterSet2::named("original-none"));
    // A placeholder's id is not searched.
    EXPECT_EQ(CatCatalog::placeholders()[1].id(), "cat-russian-blue");
    // Compared with the presets rather than with a fixed answer, so the check holds both while
    // this cat is only a placeholder and once a preset with that id exists.
    EXPECT_EQ(CatCatalog::character("cat-russian-blue") != nullptr,
              std::any_of(presets.begin(), presets.end(), [](const auto& p) { return p.id == "russian-blue"; }));
}

TEST(CharacterCatalogs, CatsPaintOnceAndKeepTheirFrames) {
    const auto cat = CatCatalog::all().front();
    const auto walk = cat->frames(tessel::DogPose::walk);
    ASSERT_FALSE(walk.empty());
    // The vectors hold image pointers, so equality means the second call returned the images
    // already painted, not new ones with the same pixels.
    EXPECT_EQ(cat->frames(tessel::DogPose::walk), walk);
    const auto eat = cat->frames(tessel::ExtraMotion::eat);
    ASSERT_TRUE(eat);
    EXPECT_EQ(cat->extraVariants(tessel::ExtraMotion::eat), std::vector<SpriteFrames>{*eat});
    // Crisp at any size: a 10 x enlargement is made of 10-pixel squares.
    const auto big = walk[0]->render(340, 200, Appearance::light, Interpolation::high);
    const auto small = walk[0]->render(34, 20, Appearance::light, Interpolation::none);
    // Steps of 7 and 3 share no factor with 10, so the samples reach every offset inside a
    // 10-pixel square without visiting each pixel. For x 27, y 14 the source is column 2, row 1 of
    // the small image, byte (34 + 2) * 4 = 144.
    for (int y = 0; y < 200; y += 7) {
        for (int x = 0; x < 340; x += 3) {
            const auto b = (static_cast<std::size_t>(y) * 340 + static_cast<std::size_t>(x)) * 4;
            const auto s = (static_cast<std::size_t>(y / 10) * 34 + static_cast<std::size_t>(x / 10)) * 4;
            ASSERT_TRUE(std::equal(&big.bytes[b], &big.bytes[b] + 4, &small.bytes[s]));
        }
    }
}

TEST(CharacterCatalogs, OriginalAnswersItsTextsAndRecolours) {
    const auto original = OriginalCharacterSet2::named("original-tan-cat");
    EXPECT_TRUE(original->specialTitle());
    EXPECT_TRUE(original->previewBlurb());
    const Palette mine{{"F", "#112233"}};
    // Recolouring replaces the palette as a whole and does not merge it: the copy ends up with the
    // single letter F, yet keeps its id.
    const auto copy = std::dynamic_pointer_cast<const PaletteCharacter>(original->recolored(mine));
    EXPECT_EQ(copy->id(), "original-tan-cat");
    EXPECT_EQ(copy->palette(), mine);
    // Painting with the character's own palette must reproduce its pixels exactly, which shows
    // that the copy goes through the same painting as the original.
    const auto same = std::dynamic_pointer_cast<const OriginalCharacterSet2>(original->recolored(original->palette()));
    EXPECT_EQ(same->poseRGBA(), original->poseRGBA());
    // A placeholder has no extras.
    EXPECT_FALSE(CatCatalog::placeholders()[0].frames(tessel::ExtraMotion::eat));
    EXPECT_TRUE(CatCatalog::placeholders()[0].extraVariants(tessel::ExtraMotion::eat).empty());
}

TEST(CharacterColors, PaletteMovesAPartKeepingItsShading) {
    const std::vector<ColorPart> parts{{"fur", "", {"F", "f"}}, {"cap", "", {"T"}}};
    const Palette palette{{"F", "#C08040"}, {"f", "#603020"}, {"T", "#202020"}, {"x", "#ABCDEF"}};
    // The first letter of a part is the reference and takes the chosen colour itself; the others
    // keep their relation to it. F has hue 30 and value 192, f has hue 15 and value 96, at equal
    // saturation. The choice has hue 210 and value 192, so f gets hue 195 and value 96, which is
    // #205060. Letters outside the chosen parts pass through unchanged.
    const auto out = CharacterColors::palette(palette, parts, {{"fur", {0x40, 0x80, 0xC0}}});
    EXPECT_EQ(out.at("F"), "#4080C0");
    EXPECT_EQ(out.at("f"), "#205060");  // half the value, its own hue offset and saturation ratio
    EXPECT_EQ(out.at("T"), "#202020");
    EXPECT_EQ(out.at("x"), "#ABCDEF");
    // Near black and grey references shift value and saturation instead of scaling them.
    const Palette dark{{"T", "#050505"}, {"t", "#101010"}};
    // T has value 5 and t 16, a difference of 11, so t becomes 0x80 + 11 = 0x8B. Scaling by 16/5
    // would overshoot 255. Both are grey, so the saturation shift is zero and the chosen red stays
    // fully saturated.
    const auto moved = CharacterColors::palette(dark, {{"cap", "", {"T", "t"}}}, {{"cap", {0x80, 0x00, 0x00}}});
    EXPECT_EQ(moved.at("T"), "#800000");
    EXPECT_EQ(moved.at("t"), "#8B0000");
    EXPECT_EQ(CharacterColors::palette({}, parts, {{"fur", {}}}), Palette{});
}

TEST(CharacterColors, ApplyKeepsOneResult) {
    const auto cat = tanCat();
    const CharacterColors::PartColors fur{{"fur", {10, 200, 30}}};
    const CharacterColors::PartColors cap{{"cap", {10, 20, 200}}};
    EXPECT_EQ(CharacterColors::apply(std::nullopt, cat), cat);
    EXPECT_EQ(CharacterColors::apply(CharacterColors::PartColors{}, cat), cat);
    // This cat comes back as it is, even though a colour was chosen for it.
    EXPECT_EQ(CharacterColors::apply(fur, CatCatalog::all().front()), CatCatalog::all().front());
    // Holding this pointer to the end keeps the first copy alive, so a later copy cannot reuse its
    // address and pass for the same object.
    const auto first = CharacterColors::apply(fur, cat);
    EXPECT_NE(first, cat);
    EXPECT_EQ(CharacterColors::apply(fur, cat), first);
    EXPECT_NE(CharacterColors::apply(cap, cat), first);
    EXPECT_NE(CharacterColors::apply(fur, cat), first);  // one entry: the fur choice is painted again
    const auto recoloured = std::dynamic_pointer_cast<const PaletteCharacter>(first);
    const auto own = std::dynamic_pointer_cast<const PaletteCharacter>(cat)->palette();
    EXPECT_EQ(recoloured->palette().at("F"), tessel::RGBColor(10, 200, 30).hex());
    for (const auto& [letter, color] : own) {
        // Both fur letters move with the choice, F to the exact colour and f relative to it; the
        // rest must keep the character's own colours.
        if (letter != "F" && letter != "f") {
            EXPECT_EQ(recoloured->palette().at(letter), color) << letter;
        }
    }
    // A part the character lacks still gives a repainted copy.
    const auto unknown = CharacterColors::recolored(cat, CharacterColors::PartColors{{"wings", {}}});
    EXPECT_NE(unknown, cat);
    EXPECT_EQ(std::dynamic_pointer_cast<const PaletteCharacter>(unknown)->palette(), own);
}

TEST(CharacterColors, KeysAndDrawnColours) {
    EXPECT_EQ(CharacterColors::signature(std::nullopt), "");
    // Parts come out ordered by id, not in the order written here, so equal choices give equal
    // keys. Each colour is two hex digits a channel: 255, 0, 16 becomes FF0010.
    EXPECT_EQ(CharacterColors::signature(CharacterColors::PartColors{{"hoodie", {1, 2, 3}}, {"cap", {255, 0, 16}}}),
              "|cap=#FF0010|hoodie=#010203");
    const auto tan = tanCat();
    // A look depends on what is drawn, not on the object: the repainted copy with an unchanged
    // palette matches, while the next line's black fur does not.
    EXPECT_EQ(CharacterColors::look(*tan), CharacterColors::look(*CharacterColors::recolored(tan, CharacterColors::PartColors{{"wings", {}}})));
    EXPECT_NE(CharacterColors::look(*tan), CharacterColors::look(*CharacterColors::recolored(tan, CharacterColors::PartColors{{"fur", {}}})));
    // A letter missing from the palette and a part without letters both give middle grey, so a
    // colour is returned in either case.
    EXPECT_EQ(CharacterColors::drawn({"x", "", {"Q"}}, {{"F", "#FFFFFF"}}), tessel::RGBColor(128, 128, 128));
    EXPECT_EQ(CharacterColors::drawn({"x", "", {}}, {}), tessel::RGBColor(128, 128, 128));
    EXPECT_EQ(CharacterColors::drawn({"x", "", {"F"}}, {{"F", "#0A0B0C"}}), tessel::RGBColor(10, 11, 12));
}

TEST(CharacterColors, CatLooksReuseTheLastCat) {
    const auto cat = std::dynamic_pointer_cast<const CatCharacter>(CatCatalog::all().front());
    // The cat's own profile, or no profile, gives back the very same object rather than an equal
    // copy.
    EXPECT_EQ(CharacterColors::cat(cat, cat->profile()), cat);
    EXPECT_EQ(CharacterColors::cat(cat, std::nullopt), cat);
    auto other = cat->profile();
    other.name = "나비";
    other.fluffy = !other.fluffy;
    // The copy takes its name from the new profile but its id from the cat it was made from, so it
    // still counts as that character.
    const auto first = CharacterColors::cat(cat, other);
    EXPECT_EQ(first->displayName(), "나비");
    EXPECT_EQ(first->id(), cat->id());
    EXPECT_EQ(CharacterColors::cat(cat, other), first);
    EXPECT_NE(CharacterColors::look(*first), CharacterColors::look(*cat));
}

}  // namespace
}  // namespace kettlemoor

namespace kettlemoor {
namespace {

// An unknown dog name falls back to the default dog. New image objects with equal bytes on the two
// calls show that a placeholder does not keep its frames, unlike the catalog's cats.
TEST(PlaceholderCharacter, DrawsItsDogFromAFreshCacheEachTime) {
    const PlaceholderCharacter unknown("cat-x", "x", "no-such-dog");
    const auto first = unknown.frames(tessel::DogPose::walk);
    const auto second = unknown.frames(tessel::DogPose::walk);
    const auto dog = DogSpriteCache(tessel::DogProfile::defaultDog(), std::nullopt, 1, RenderStyle::auto_, std::nullopt)
                         .frames(tessel::DogPose::walk, std::nullopt, 0);
    ASSERT_EQ(first.size(), dog.size());
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(first[0]->reps()[0].bytes, second[0]->reps()[0].bytes);
    EXPECT_EQ(first[0]->reps()[0].bytes, dog[0]->reps()[0].bytes);
    const auto& shiba = CatCatalog::placeholders()[0];
    EXPECT_EQ(shiba.look(), "shiba");
    EXPECT_NE(shiba.frames(tessel::DogPose::walk)[0]->reps()[0].bytes, dog[0]->reps()[0].bytes);
}

}  // namespace
}  // namespace kettlemoor
