/*
 * Checks which frame of a character each pose card shows and how large it is drawn. Marked fills
 * the frame of each motion it has with one byte value, and DogSpriteCache carries those frames to
 * PoseCardArt, so the first byte of a picture tells which motion was chosen.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/Bubbles/PoseCardArt.hpp"
#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"

namespace kettlemoor {
namespace {

using tessel::DogPose;
using tessel::ExtraMotion;

// Each motion's single frame is filled with its own marker byte.
struct Marked final : AnimatedCharacter {
    // Switches between a character with extra motions and one without, which makes the cards fall
    // back to basic poses.
    bool extras = false;

    static SpriteFrames marked(int marker) {
        tessel::Frame rgba(34 * 20 * 4, static_cast<std::uint8_t>(marker));
        return {BarImage::image(rgba, 34, 20)};
    }
    std::string id() const override { return "pack-marked"; }
    std::string displayName() const override { return "marked"; }
    SpriteFrames frames(DogPose pose) const override {
        switch (pose) {
        case DogPose::walk: return marked(9);
        case DogPose::run: return marked(7);
        case DogPose::lying: return marked(3);
        default: return {};
        }
    }
    std::optional<SpriteFrames> frames(ExtraMotion extra) const override {
        // No value means the character lacks the motion. Hungry is missing even with extras on;
        // eat gives 4 and the others 5.
        if (!extras || extra == ExtraMotion::hungry) return std::nullopt;
        return marked(extra == ExtraMotion::eat ? 4 : 5);
    }
    PointSize imageSize() const override { return {34, 20}; }
};

// No image gives -1, which cannot be mistaken for a marker because a byte is never negative.
int marker(const SpriteImagePtr& image) { return image ? image->reps().at(0).bytes.at(0) : -1; }

TEST(PoseCardArt, EachCardShowsTheFirstFrameOfItsMotion) {
    struct Case {
        PoseCard card;
        bool extras;
        int shown;
    };
    // Without extras, cheer falls from 4 to the walk frame 9, and dance and proud fall from 5 to
    // the run frame 7. Sleepy and wave show lying and walk even when extras exist.
    const Case cases[] = {
        {PoseCard::cheer, true, 4},  {PoseCard::cheer, false, 9}, {PoseCard::dance, true, 5},
        {PoseCard::dance, false, 7}, {PoseCard::proud, true, 5},  {PoseCard::proud, false, 7},
        {PoseCard::sleepy, true, 3}, {PoseCard::wave, true, 9},
    };
    for (const auto& c : cases) {
        Marked character;
        character.extras = c.extras;
        const DogSpriteCache cache(character, 1, RenderStyle::auto_, std::optional<Outfit>{});
        EXPECT_EQ(marker(PoseCardArt::frame(c.card, cache)), c.shown)
            << static_cast<int>(c.card) << (c.extras ? " with extras" : "");
    }
}

TEST(PoseCardArt, ThePictureIsDrawnAtTwiceItsSizeWithTheCharactersSampling) {
    const Marked character;
    const DogSpriteCache cache(character, 2, RenderStyle::auto_, std::optional<Outfit>{});
    const auto picture = PoseCardArt::picture(PoseCard::wave, cache);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image.width, static_cast<int>(cache.imageSize().width * 2));
    EXPECT_EQ(picture->image.height, static_cast<int>(cache.imageSize().height * 2));
    EXPECT_EQ(picture->smooth, cache.smooth());
    // Scaling a frame of one uniform value leaves that value unchanged, so 9 still identifies the
    // walk frame.
    EXPECT_EQ(picture->image.bytes.at(0), 9);
}

}  // namespace
}  // namespace kettlemoor
