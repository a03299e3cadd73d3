/*
 * Checks how a dog's profile becomes colours on screen. Building a palette from a profile fixes
 * its derived colours and its ear and muzzle flags; color() then picks a colour for one cell from
 * its ink, part and zone and from the parts of its four neighbours. The early tests pin the
 * derived values for the default dog and for near-black coats, the table test pins the choice cell
 * by cell, and the last test pins which zones a coat pattern covers. Most colours are compared as
 * hex text, so a failure prints readable values.
 */
#include <gtest/gtest.h>

#include "TesselCore/Dog/DogPalette.hpp"
#include "TesselCore/Dog/DogPresets.hpp"

namespace tessel {
namespace {

PixelColor hex(std::string_view text) { return PixelColor::fromHex(text); }

std::string show(PixelColor c) { return RGBColor(c.r, c.g, c.b).hex(); }

// The defaults give floppy ears with a long snout, which is not the teddy cut, so such a dog gets
// hanging ears unless a test passes another ear style. Tests that need short hair must also spell
// out ears and snout, because fluffy is the last parameter.
DogProfile dog(std::string_view base, std::string_view second, CoatPattern pattern, EarStyle ears = EarStyle::floppy,
               SnoutStyle snout = SnoutStyle::long_, bool fluffy = true) {
    return {"test", ears, TailStyle::fluffy, snout, BodyBuild::small, fluffy, pattern,
            RGBColor::fromHex(base), RGBColor::fromHex(second), RGBColor::fromHex("#111111")};
}

TEST(DogPalette, DerivesTheDefaultDogsColours) {
    const DogPalette p(DogProfile::defaultDog());
    const std::pair<PixelColor, const char*> expected[] = {
        {p.shade, "#AD8664"},  {p.light, "#F6D3B4"},    {p.mid, "#C7A07E"},     {p.secShade, "#D8C4B2"},
        {p.secLight, "#FFF8F3"}, {p.secMid, "#E1D7CE"}, {p.outline, "#61462D"}, {p.line, "#61462D"},
        {p.muzzle, "#FBE9DA"},
    };
    for (const auto& [color, text] : expected) EXPECT_EQ(show(color), text);
    EXPECT_EQ(p.eyeRing, std::nullopt);
    EXPECT_FALSE(p.hangingEars);
    EXPECT_TRUE(p.teddyEars);
    EXPECT_TRUE(p.lightMuzzle);
}

TEST(DogPalette, KeepsDarkDogsVisible) {
    // A near-black coat gets a grey outline far lighter than the coat, so the outline can no
    // longer share its value with the inner line colour as it does for the default dog, where both
    // are #61462D. The solid coat also gets an eye ring.
    const DogPalette nearBlack(dog("#2A2A2E", "#4A4A50", CoatPattern::solid));
    EXPECT_EQ(show(nearBlack.outline), "#8A8A8F");
    EXPECT_NE(nearBlack.outline, nearBlack.line);
    EXPECT_EQ(nearBlack.eyeRing, hex("#4B4B52"));
    EXPECT_TRUE(nearBlack.hangingEars);

    // The mask pattern covers the face zone, and this dog has no eye ring although its base colour
    // is about as dark as the one above. Its outline is still lifted to grey.
    const DogPalette tanMask(dog("#211E1E", "#B3652F", CoatPattern::mask));
    EXPECT_EQ(tanMask.eyeRing, std::nullopt);
    EXPECT_EQ(show(tanMask.outline), "#8F8A8A");
}

TEST(DogPalette, ColourOperations) {
    // The weight belongs to the first colour and results are rounded: 255 * 0.5 = 127.5 becomes
    // 128. In the next line red is 200 * 0.6 = 120 and green is 100 * 0.4 = 40.
    EXPECT_EQ(DogPalette::mix({255, 255, 255}, {0, 0, 0}, 0.5), PixelColor(128, 128, 128));
    EXPECT_EQ(DogPalette::mix({200, 0, 100}, {0, 100, 0}, 0.6), PixelColor(120, 40, 60));
    EXPECT_EQ(DogPalette::shaded({200, 200, 200}, 0.5), PixelColor(100, 100, 100));
    EXPECT_EQ(DogPalette::lit({0, 0, 0}), PixelColor(36, 36, 36));
    EXPECT_DOUBLE_EQ(DogPalette::luminance(RGBColor(255, 255, 255)), 1.0);
    EXPECT_DOUBLE_EQ(DogPalette::luminance(RGBColor(0, 0, 0)), 0.0);
}

TEST(DogPalette, ColoursCellsByInkPartZoneAndNeighbours) {
    using P = ArtPart;
    using Z = ArtZone;
    const DogPalette teddy(DogProfile::defaultDog());
    const DogPalette ringed(dog("#2A2A2E", "#4A4A50", CoatPattern::solid));
    const DogPalette whiteChest(dog("#C98D5A", "#F6F1EA", CoatPattern::whiteChest, EarStyle::pointy,
                                    SnoutStyle::medium, false));
    const DogPalette solid(dog("#C98D5A", "#F6F1EA", CoatPattern::solid, EarStyle::pointy, SnoutStyle::medium, false));
    const DogPalette fluffySolid(dog("#C98D5A", "#F6F1EA", CoatPattern::solid, EarStyle::pointy));
    struct Case {
        const char* what;
        // Held by reference, so the palettes must be locals that outlive the table.
        const DogPalette& palette;
        ArtCell cell;
        // Neighbours are passed as parts only; their zone and ink cannot influence the colour.
        P above, below, left, right;
        PixelColor expected;
    };
    // Several rows differ in one input to pin a precedence or an edge. Belly and chest both have
    // an outline below, yet with a white chest the belly takes secShade while the chest stays at
    // sec. Sweat above a tail cell counts like an empty neighbour, so the tail keeps its lit upper
    // edge instead of changing while a drop passes.
    const Case cases[] = {
        {"eye ink beats the eye ring", ringed, {P::head, Z::face, ArtInk::eye}, P::head, P::head, P::head, P::head,
         ringed.eye},
        {"uninked face takes the eye ring", ringed, {P::head, Z::face, ArtInk::none}, P::head, P::head, P::head,
         P::head, *ringed.eyeRing},
        {"lid is the line colour", solid, {P::head, Z::face, ArtInk::lid}, P::head, P::head, P::head, P::head,
         solid.line},
        {"outline", solid, {P::outline, Z::coat, ArtInk::none}, P::none, P::none, P::none, P::none, solid.outline},
        {"belly underside, white chest", whiteChest, {P::body, Z::belly, ArtInk::none}, P::body, P::outline, P::body,
         P::body, whiteChest.secShade},
        {"chest underside, white chest", whiteChest, {P::body, Z::chest, ArtInk::none}, P::body, P::outline, P::body,
         P::body, whiteChest.sec},
        {"belly underside, solid", solid, {P::body, Z::belly, ArtInk::none}, P::body, P::outline, P::body, P::body,
         solid.shade},
        {"sweat above counts as open", solid, {P::tail, Z::tail, ArtInk::none}, P::fx, P::tail, P::tail, P::tail,
         solid.light},
        {"far leg is shaded", whiteChest, {P::farLeg, Z::chest, ArtInk::none}, P::body, P::body, P::body, P::body,
         whiteChest.secShade},
        {"teddy ear under the head is lined", teddy, {P::ear, Z::ear, ArtInk::none}, P::head, P::none, P::none,
         P::none, teddy.line},
        {"teddy ear against the head on its right", teddy, {P::ear, Z::ear, ArtInk::none}, P::ear, P::ear, P::ear,
         P::head, teddy.line},
        {"teddy ear's free left edge is lit", teddy, {P::ear, Z::ear, ArtInk::none}, P::ear, P::ear, P::none, P::ear,
         teddy.light},
        {"teddy ear inside", teddy, {P::ear, Z::ear, ArtInk::none}, P::ear, P::ear, P::ear, P::ear, teddy.base},
        {"teddy far ear open above", teddy, {P::farEar, Z::ear, ArtInk::none}, P::none, P::head, P::head, P::head,
         teddy.light},
        {"hanging ear is mid", ringed, {P::ear, Z::ear, ArtInk::none}, P::ear, P::ear, P::ear, P::ear, ringed.mid},
        {"hanging ear shadows the head", ringed, {P::head, Z::coat, ArtInk::none}, P::head, P::head, P::ear, P::head,
         ringed.shade},
        {"fluffy muzzle", teddy, {P::head, Z::muzzle, ArtInk::none}, P::head, P::head, P::head, P::head, teddy.muzzle},
        {"fluffy covered chin", teddy, {P::head, Z::chin, ArtInk::none}, P::head, P::head, P::head, P::head, teddy.sec},
        {"fluffy solid muzzle takes light", fluffySolid, {P::head, Z::muzzle, ArtInk::none}, P::head, P::head,
         P::head, P::head, fluffySolid.light},
        {"short-haired muzzle is base", solid, {P::head, Z::muzzle, ArtInk::none}, P::head, P::head, P::head,
         P::head, solid.base},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(c.palette.color(c.cell, c.above, c.below, c.left, c.right)), show(c.expected)) << c.what;
    }
}

TEST(DogPalette, PatternsCoverTheirZones) {
    EXPECT_TRUE(covers(CoatPattern::mask, ArtZone::face));
    EXPECT_FALSE(covers(CoatPattern::mask, ArtZone::ear));
    EXPECT_TRUE(covers(CoatPattern::spots, ArtZone::ear));
    EXPECT_TRUE(covers(CoatPattern::saddle, ArtZone::tail));
    EXPECT_TRUE(covers(CoatPattern::socks, ArtZone::paw));
    // The result is dereferenced unchecked, so each raw value from 0 to 10 has to be a real zone.
    // Zones with higher raw values would not be reached by this loop.
    for (int raw = 0; raw <= 10; ++raw) {
        EXPECT_FALSE(covers(CoatPattern::solid, *fromRawByte<ArtZone>(static_cast<std::uint8_t>(raw))));
    }
}

}  // namespace
}  // namespace tessel
