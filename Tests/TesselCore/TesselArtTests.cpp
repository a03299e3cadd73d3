/*
 * Covers TesselArt, the common face of built-in dogs, cats and originals and of packs read from a
 * folder. The tests check the list and lookup by id, then how frames, timing and lines are chosen
 * when an extra or a pose is missing. Others cover scaling to images. Copies of one character
 * share their drawing and a small memo of images, which two tests check through addresses and memo
 * keys.
 */
#include "TesselCore/TesselArt.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "TesselCore/Dog/DogPresets.hpp"

namespace tessel {
namespace {

const std::filesystem::path packs = std::filesystem::path(BW_FIXTURES) / "packs";

// Reads the fixture folder, which holds a single pack, and returns a copy because the list ends
// with this function. A key set is handed on to limit which frames are read.
TesselArt fox(const PackArt::Keys& keys = std::nullopt) {
    auto arts = TesselArt::packs(packs, keys);
    EXPECT_EQ(arts.size(), 1u);
    return arts.front();
}

TEST(TesselArt, BuiltInListsDogsThenCatsThenOriginals) {
    const auto& arts = TesselArt::builtIn();
    const std::size_t dogs = DogProfile::presets().size();
    // Stops the test before the indexing below. With 36 characters in all, 12 of them cats and one
    // original, there are 23 dogs.
    ASSERT_EQ(arts.size(), dogs + 12 + 1);
    EXPECT_EQ(arts.size(), 36u);
    EXPECT_EQ(arts[0].id(), TesselArt::defaultID);
    EXPECT_EQ(arts[0].kind(), SpriteCharacter::dog);
    for (std::size_t i = 0; i < 12; ++i) {
        const TesselArt& cat = arts[dogs + i];
        EXPECT_EQ(cat.id(), "cat-" + CatProfile::presets()[i].id);
        EXPECT_EQ(cat.displayName(), CatProfile::presets()[i].name);
        EXPECT_EQ(cat.kind(), SpriteCharacter::cat);
    }
    EXPECT_EQ(arts[dogs].id(), "cat-korean-shorthair");
    EXPECT_EQ(arts[dogs + 11].id(), "cat-black-cat");
    EXPECT_EQ(arts.back().id(), "original-tan-cat");
    EXPECT_EQ(arts.back().kind(), SpriteCharacter::original);
    for (const TesselArt& art : arts) {
        EXPECT_EQ(art.width(), 34);
        EXPECT_FALSE(art.smooth());
        EXPECT_TRUE(art.cries().empty());
    }
}

TEST(TesselArt, BuiltInByID) {
    // Without an argument builtIn returns the whole list; with an optional id it looks one up. No
    // id, an empty id and an unknown id all give an empty result.
    EXPECT_FALSE(TesselArt::builtIn(std::nullopt).has_value());
    EXPECT_FALSE(TesselArt::builtIn(std::string()).has_value());
    EXPECT_FALSE(TesselArt::builtIn(std::string("cat-tiger")).has_value());
    const auto marlo = TesselArt::builtIn(std::string("dog-marlo"));
    ASSERT_TRUE(marlo.has_value());
    EXPECT_EQ(marlo->displayName(), DogProfile::presets()[0].name);
}

TEST(TesselArt, EveryBuiltInDrawsItsPosesAndMotions) {
    for (const TesselArt& art : TesselArt::builtIn()) {
        ASSERT_EQ(art.poses().size(), 7u) << art.id();
        for (const auto& frames : art.poses()) EXPECT_FALSE(frames.empty()) << art.id();
        EXPECT_TRUE(art.extras().contains(ExtraMotion::hungry)) << art.id();
        EXPECT_TRUE(art.extras().contains(ExtraMotion::eat)) << art.id();
        // Of the built-in characters, just the originals have a special motion, so the others
        // depend on the fallback tested further down.
        EXPECT_EQ(art.extras().contains(ExtraMotion::special), art.kind() == SpriteCharacter::original) << art.id();
    }
}

TEST(TesselArt, CopiesShareOneDrawingMadeOnce) {
    const TesselArt cat = *TesselArt::builtIn(std::string("cat-calico"));
    // The slots exist before the threads start, so each thread writes its own element and the
    // vector never moves.
    std::vector<const PoseFrames*> seen(6);
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Each thread asks through a copy of its own, and the first calls may overlap. The index
        // is captured by value because the loop goes on changing it.
        readers.emplace_back([&, i, copy = cat] { seen[i] = &copy.poses(); });
    }
    for (auto& reader : readers) reader.join();
    for (const PoseFrames* poses : seen) EXPECT_EQ(poses, seen[0]);
    // A fresh lookup gives the same address, so the drawing belongs to the character and not to
    // one object.
    EXPECT_EQ(&TesselArt::builtIn(std::string("cat-calico"))->poses(), seen[0]);
}

TEST(TesselArt, MissingExtrasFallBackToThePoseAndEmptyPosesToWalking) {
    const TesselArt dog = TesselArt::builtIn()[0];
    // A built-in dog has no special motion, so the frames and the timing both come from the pose
    // asked for; index 2 is walking.
    EXPECT_EQ(dog.frames(DogPose::walk, ExtraMotion::special), dog.poses()[2]);
    EXPECT_DOUBLE_EQ(dog.seconds(DogPose::walk, ExtraMotion::special, 0.5), FrameTiming::pose(DogPose::walk, 0.5));
    // An extra that exists has its own pace, and the 0.5 passed in doesn't change it.
    EXPECT_DOUBLE_EQ(dog.seconds(DogPose::walk, ExtraMotion::hungry, 0.5), 0.38);
    EXPECT_EQ(dog.frames(DogPose::run, ExtraMotion::eat), dog.extras().at(ExtraMotion::eat));

    // Asking for the lying pose loads walking along with it, which is what makes walking usable as
    // the last resort for poses that were not read.
    const TesselArt lyingOnly = fox(TesselArt::keys(DogPose::lying, std::nullopt));
    EXPECT_EQ(lyingOnly.poses()[4].size(), 0u);
    EXPECT_EQ(lyingOnly.frames(DogPose::run, std::nullopt), lyingOnly.poses()[2]);
    EXPECT_FALSE(lyingOnly.extras().contains(ExtraMotion::eat));  // read with no frames: missing
    EXPECT_EQ(lyingOnly.frames(DogPose::lying, ExtraMotion::eat), lyingOnly.poses()[0]);
    // The frames for this call would be the walking ones, but the timing stays that of the pose
    // asked for, running.
    EXPECT_DOUBLE_EQ(lyingOnly.seconds(DogPose::run, ExtraMotion::eat, 0.5), FrameTiming::pose(DogPose::run, 0.5));
}

TEST(TesselArt, PacksCarryTheirTimingVoiceAndLines) {
    const TesselArt pack = fox();
    EXPECT_EQ(pack.id(), "pack-fox");
    EXPECT_EQ(pack.kind(), SpriteCharacter::original);
    EXPECT_EQ(pack.extras().at(ExtraMotion::special).size(), 2u);
    // The pack's own time is used, whatever value is passed as the last argument.
    EXPECT_DOUBLE_EQ(pack.seconds(DogPose::walk, std::nullopt, 0.9), 0.2);
    EXPECT_DOUBLE_EQ(pack.seconds(DogPose::walk, ExtraMotion::eat, 0.9), 0.3);
    EXPECT_DOUBLE_EQ(pack.seconds(DogPose::walk, ExtraMotion::special, 0.9), 0.12);
    EXPECT_EQ(pack.lines(ExtraMotion::special, 0), std::vector<std::string>{"짠!"});
    EXPECT_EQ(pack.lines(ExtraMotion::special, 1), std::vector<std::string>{"한 번 더!"});
    EXPECT_TRUE(pack.lines(ExtraMotion::special, 2).empty());  // special.3
    EXPECT_TRUE(pack.lines(ExtraMotion::eat, 0).empty());
    EXPECT_EQ(pack.persona(PersonaStyle::auto_).style, PersonaStyle::shy);
    EXPECT_EQ(pack.persona(PersonaStyle::auto_).cries, (std::vector<std::string>{"캥", "컹컹"}));
}

TEST(TesselArt, PersonaFollowsTheUsersChoiceThenTheCharacter) {
    // A definite choice overrides the character's voice; auto, used below, leaves it to the
    // character.
    for (const TesselArt& art : TesselArt::builtIn()) EXPECT_EQ(art.persona(PersonaStyle::calm).style, PersonaStyle::calm);
    struct Case {
        const char* id;
        PersonaStyle style;
        std::vector<std::string> cries;
    };
    const Case cases[] = {
        {"dog-marlo", PersonaStyle::friendly, Persona::dogCries()},
        {"cat-tuxedo", PersonaStyle::proud, Persona::catCries()},
        {"original-tan-cat", PersonaStyle::proud, Persona::catCries()},
    };
    for (const Case& c : cases) {
        const Persona persona = TesselArt::builtIn(std::string(c.id))->persona(PersonaStyle::auto_);
        EXPECT_EQ(persona.style, c.style) << c.id;
        EXPECT_EQ(persona.cries, c.cries) << c.id;
        EXPECT_EQ(persona.name, TesselArt::builtIn(std::string(c.id))->displayName());
    }
}

TEST(TesselArt, ImagesScalePixelArtWithHardEdges) {
    const TesselArt cat = *TesselArt::builtIn(std::string("cat-siamese"));
    // A scale of 0 is treated as 1, and at that size the image has the very bytes of the frame.
    for (int scale : {0, 1}) {
        const auto images = cat.images(DogPose::walk, std::nullopt, scale);
        ASSERT_EQ(images.size(), 4u);
        EXPECT_EQ(images[0].width, 34);
        EXPECT_EQ(images[0].height, 20);
        EXPECT_EQ(images[0].bytes, cat.poses()[2][0]);
    }
    const auto big = cat.images(DogPose::walk, std::nullopt, 3);
    ASSERT_EQ(big[0].width, 102);
    ASSERT_EQ(big[0].height, 60);
    const Frame& frame = cat.poses()[2][0];
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 102; ++x) {
            // Each source pixel becomes a 3x3 block, so integer division leads back to it: output
            // pixel (5, 7) must equal source pixel (1, 2). Any blending at the edges would fail
            // here.
            const auto out = std::size_t(y * 102 + x) * 4, in = std::size_t((y / 3) * 34 + x / 3) * 4;
            ASSERT_TRUE(std::equal(big[0].bytes.begin() + std::ptrdiff_t(out), big[0].bytes.begin() + std::ptrdiff_t(out) + 4,
                                   frame.begin() + std::ptrdiff_t(in)))
                << x << "," << y;
        }
    }
    EXPECT_FALSE(cat.image(frame, -2).value().smooth);
}

TEST(TesselArt, TheMemoKeepsAtMostFourImageLists) {
    // The memo outlives this object, so the exact keys below hold only while no other test fills
    // the memo of this cat.
    const TesselArt cat = *TesselArt::builtIn(std::string("cat-munchkin"));
    cat.cachedImages(DogPose::walk, std::nullopt, 1);
    cat.cachedImages(DogPose::lying, ExtraMotion::hungry, 2);
    cat.cachedImages(DogPose::walk, std::nullopt, 1);
    // A key is the pose's number, the extra or a dash, and the scale. The repeated request added
    // no entry, and the keys are listed in sorted order rather than by time of use.
    EXPECT_EQ(cat.memoKeys(), (std::vector<std::string>{"0 hungry 2", "2 - 1"}));
    cat.cachedImages(DogPose::run, std::nullopt, 1);
    cat.cachedImages(DogPose::sprint, std::nullopt, 1);
    EXPECT_EQ(cat.memoKeys().size(), 4u);
    const auto fifth = cat.cachedImages(DogPose::exhausted, ExtraMotion::eat, 1);
    // The fifth list doesn't push out a single old one: the memo is emptied first and then holds
    // just the new entry.
    EXPECT_EQ(cat.memoKeys(), std::vector<std::string>{"6 eat 1"});
    EXPECT_EQ(fifth, cat.images(DogPose::exhausted, ExtraMotion::eat, 1));
    EXPECT_EQ(TesselArt::builtIn(std::string("cat-munchkin"))->memoKeys().size(), 1u);  // shared by copies
}

TEST(TesselArt, KeysNameThePoseAndTheExtra) {
    // Walking isn't named here, although the pack reader adds it on its own.
    EXPECT_EQ(TesselArt::keys(DogPose::run, std::nullopt), std::set<std::string>{"run"});
    EXPECT_EQ(TesselArt::keys(DogPose::lying, ExtraMotion::eat), (std::set<std::string>{"eat", "lying"}));
}

}  // namespace
}  // namespace tessel
