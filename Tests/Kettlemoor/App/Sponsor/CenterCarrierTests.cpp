/*
 * Checks two rules of SponsorCarrier that depend on their arguments: which character on show may
 * carry the frame, and when a window counts as filling a screen.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Sponsor/SponsorCarrier.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"

namespace kettlemoor {
namespace {

using tessel::SpriteCharacter;

TEST(SponsorCarrier, OnlyTheProgramsOwnCharactersCarryTheFrame) {
    // Calling front() on an empty set would be undefined, so the test stops here if there are no
    // characters.
    ASSERT_FALSE(OriginalCharacterSet2::all().empty());
    const std::string builtIn = OriginalCharacterSet2::all().front()->id();
    struct Case {
        SpriteCharacter shown;
        std::optional<std::string> originalID;
        bool carries;
    };
    // The id decides only for original, where it must belong to the set. A dog or cat carries the
    // frame even with an unknown id, and custom does not even with a known one.
    const Case cases[] = {
        {SpriteCharacter::dog, std::nullopt, true},
        {SpriteCharacter::cat, "no-such-character", true},
        {SpriteCharacter::custom, builtIn, false},
        {SpriteCharacter::original, builtIn, true},
        {SpriteCharacter::original, "no-such-character", false},
        {SpriteCharacter::original, std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SponsorCarrier::buddyMayCarry(c.shown, c.originalID), c.carries)
            << static_cast<int>(c.shown) << " " << c.originalID.value_or("(none)");
    }
}

TEST(SponsorCarrier, AWindowFillsAScreenEdgeToEdgeUpToTheTopInset) {
    const desktop::Rect screen{1920, 0, 1440, 900};
    struct Case {
        const char* name;
        desktop::Rect window;
        double topInset;
        bool fills;
    };
    // Edges round outward: 1920.4 goes down to 1920 and the right edge, 3359.7, up to 3360. An
    // inset of 31.5 leaves 868.5 points, and a height of 868 still passes where 867 fails.
    const Case cases[] = {
        {"exactly the screen", {1920, 0, 1440, 900}, 0, true},
        {"fractions round outward", {1920.4, 0.3, 1439.3, 899.5}, 0, true},
        {"below a notch", {1920, 0, 1440, 868}, 31.5, true},
        {"lower than the notch allows", {1920, 0, 1440, 867}, 31.5, false},
        {"one point narrower", {1920, 0, 1439, 900}, 0, false},
        {"above the bottom edge", {1920, 1, 1440, 899}, 0, false},
        {"on the other screen", {0, 0, 1440, 900}, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SponsorCarrier::fillsScreen(c.window, screen, c.topInset), c.fills) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
