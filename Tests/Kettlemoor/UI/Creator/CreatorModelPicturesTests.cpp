/*
 * Drives a CreatorModel through a harness that holds back the cut-out work, so each test decides
 * when a cut-out runs and when its result arrives. A picture enters through add for one slot, the
 * cut-out runs, and its delivery on the harness queue fills the inputs, bases and photos from
 * which the previews are made. The tests then compare that state, the notice shown and the
 * generation counter. One test swaps in CustomSprite::checkedCutout for the harness cut-out, and
 * the last one covers UndoStack without a model.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Kettlemoor/UI/Creator/CreatorModelHarness.hpp"
#include "Kettlemoor/UI/Creator/UndoStack.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace {

using namespace creatortest;
using kettlemoor::PhotoLook;

// Both expected notices are looked up once, during static initialisation, so they hold whatever
// tessel::L returns at that moment.
const std::string notFound = tessel::L("이 그림에서 모습을 찾지 못했어요. 배경이 단순한 다른 그림을 써 보세요.");
const std::string unclearText = tessel::L("주인공이 잘 안 보여요. 한 대상만 크게 찍힌 그림이 좋아요.");

// Members are built in the order they are declared, and model takes both store and
// harness.services(), so it has to stay last. It is then also the first to be destroyed, while the
// other two still exist.
struct CreatorModelPictures : ::testing::Test {
    Harness harness;
    kettlemoor::CustomCharacterStore store;
    CreatorModel model{std::nullopt, store, std::nullopt, harness.services()};
};

TEST_F(CreatorModelPictures, newCharacterStartsEmptyInThePhotoLook) {
    EXPECT_EQ(model.look(), (PhotoLook{PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::thin}));
    EXPECT_TRUE(model.chibi());
    EXPECT_FALSE(model.preview());
    EXPECT_FALSE(model.bar());
    EXPECT_TRUE(model.extras().empty());
    EXPECT_FALSE(model.allPixelArt());
}

TEST_F(CreatorModelPictures, photoFillsItsSlotAndEveryPreview) {
    model.add(pngBytes(photo(false)), CustomSlot::normal);
    // add only marks the slot as working; the inputs stay empty until finishCuts has run the
    // cut-out and delivered its result.
    EXPECT_EQ(model.working(), std::set{CustomSlot::normal});
    EXPECT_TRUE(model.inputs().empty());

    harness.finishCuts();
    EXPECT_TRUE(model.working().empty());
    EXPECT_FALSE(model.message());
    ASSERT_TRUE(model.inputs().contains(CustomSlot::normal));
    EXPECT_TRUE(model.bases().contains(CustomSlot::normal));
    EXPECT_TRUE(model.photos().contains(CustomSlot::normal));
    // The photo cut-out is trimmed to the subject with a 2-pixel margin.
    EXPECT_EQ(model.inputs().at(CustomSlot::normal).width, 164);
    // The subject is 160 x 100 pixels, so two pixels on every side give 160 + 4 = 164 across and
    // 100 + 4 = 104 down.
    EXPECT_EQ(model.inputs().at(CustomSlot::normal).height, 104);
    EXPECT_TRUE(model.editableCut(CustomSlot::normal));
    EXPECT_FALSE(model.showsAI(CustomSlot::normal));

    // These are ASSERTs because the lines after them dereference both optionals and index seven
    // poses.
    ASSERT_TRUE(model.preview());
    ASSERT_TRUE(model.bar());
    ASSERT_EQ(model.preview()->size(), 7u);
    ASSERT_EQ(model.bar()->size(), 7u);
    // Preview frames are four times the size of the bar's in each direction: 34 x 4 = 136 and 20 x
    // 4 = 80.
    for (std::size_t pose = 0; pose < 7; ++pose) {
        ASSERT_FALSE(model.preview()->at(pose).empty());
        EXPECT_EQ(model.preview()->at(pose).front()->width(), 136);
        EXPECT_EQ(model.preview()->at(pose).front()->height(), 80);
        EXPECT_EQ(model.bar()->at(pose).front()->width(), 34);
        EXPECT_EQ(model.bar()->at(pose).front()->height(), 20);
    }
    ASSERT_EQ(model.extras().size(), 3u);
    for (const auto& extra : model.extras()) EXPECT_FALSE(extra.empty());
}

TEST_F(CreatorModelPictures, pictureThatYieldsNoSubjectLeavesTheSlotAsItWas) {
    // The slot is filled first so that a failing picture has something it could wrongly replace.
    harness.add(model, photo(false), CustomSlot::rest);
    const auto before = model.inputs();
    const auto generation = model.generation();

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The first bytes are no image format at all, while the second are a readable PNG with nothing
    // to cut out. Both have to end in the same notice.
    const Case cases[] = {
        {"not a picture", {'n', 'o', 'p', 'e'}},
        {"no subject", pngBytes(clear(120, 90))},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        model.add(item.bytes, CustomSlot::rest);
        harness.finishCuts();
        EXPECT_EQ(model.message(), notFound);
        EXPECT_TRUE(model.working().empty());
        EXPECT_EQ(model.inputs(), before);
        // The generation moves on when the pictures change, so an equal value shows that the
        // failed picture did not count as a change.
        EXPECT_EQ(model.generation(), generation);
    }
}

TEST_F(CreatorModelPictures, unreadableFileIsReportedLikeAPictureWithoutSubject) {
    // This overload takes a path. A failed read does not throw here; it shows up as the notice
    // once the cut-outs have finished.
    model.add(std::filesystem::path("/nonexistent/picture.png"), CustomSlot::busy);
    harness.finishCuts();
    EXPECT_EQ(model.message(), notFound);
    EXPECT_TRUE(model.inputs().empty());
}

TEST_F(CreatorModelPictures, unclearSubjectIsUsedWithANoticeThatTheNextPictureClears) {
    harness.unclear = true;
    harness.add(model, photo(false), CustomSlot::normal);
    EXPECT_EQ(model.message(), unclearText);
    EXPECT_TRUE(model.inputs().contains(CustomSlot::normal));

    harness.unclear = false;
    // There is no finishCuts after this call on purpose: the old notice has to go as soon as the
    // next picture is added, before its cut-out runs.
    model.add(pngBytes(photo(false)), CustomSlot::busy);
    EXPECT_FALSE(model.message());
}

TEST_F(CreatorModelPictures, onlyTheFirstPictureDecidesTheFacing) {
    struct Case {
        const char* name;
        std::optional<bool> firstFacesLeft;  // none: another slot was filled first
        bool pictureFacesLeft;
        bool flippedBefore;
        bool flipped;
    };
    // A first picture overrides the earlier setting: facing left turns false into true, facing
    // right turns true into false. A second picture changes nothing, so the last two rows expect
    // flippedBefore back unchanged although the picture faces the other way from the first.
    const Case cases[] = {
        {"first facing left", std::nullopt, true, false, true},
        {"first facing right", std::nullopt, false, true, false},
        {"second facing left", false, true, false, false},
        {"second facing right", true, false, true, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        Harness local;
        CreatorModel fresh(std::nullopt, store, std::nullopt, local.services());
        // This tests whether a value is present, not whether it is true: the third case holds
        // false and still adds a first picture.
        if (item.firstFacesLeft) local.add(fresh, photo(*item.firstFacesLeft), CustomSlot::rest);
        // The setting comes after the picture for rest, because that first picture would otherwise
        // overwrite it.
        fresh.setFlipped(item.flippedBefore);
        local.add(fresh, photo(item.pictureFacesLeft), CustomSlot::normal);
        EXPECT_EQ(fresh.flipped(), item.flipped);
    }
}

TEST_F(CreatorModelPictures, pixelArtPicturesGivePixelFramesEvenInThePhotoLook) {
    harness.add(model, pixelArt(), CustomSlot::normal);
    // The look the user sees stays real. Pixel frames follow from the pictures themselves, through
    // allPixelArt, and not from a change of look.
    EXPECT_EQ(model.look().style, PhotoLook::Style::real);
    EXPECT_TRUE(model.allPixelArt());
    // Stored as found, and not offered to the trim editor.
    EXPECT_EQ(model.inputs().at(CustomSlot::normal), pixelArt());
    EXPECT_FALSE(model.editableCut(CustomSlot::normal));
    ASSERT_TRUE(model.preview());
    EXPECT_EQ(model.preview()->front().front()->width(), 136);
    EXPECT_TRUE(model.extras().empty());

    harness.add(model, photo(false), CustomSlot::busy);
    // One photo among the inputs is enough to end the pixel-art treatment, and the three extras
    // come back with it.
    EXPECT_FALSE(model.allPixelArt());
    EXPECT_EQ(model.extras().size(), 3u);
}

TEST_F(CreatorModelPictures, removingTheLastPictureClearsThePreviews) {
    harness.add(model, photo(false), CustomSlot::rest);
    model.remove(CustomSlot::rest);
    EXPECT_TRUE(model.inputs().empty());
    EXPECT_TRUE(model.bases().empty());
    EXPECT_TRUE(model.photos().empty());
    // With no picture left both previews are unset again, as in a new model, rather than holding
    // seven empty poses.
    EXPECT_FALSE(model.preview());
    EXPECT_FALSE(model.bar());
    EXPECT_TRUE(model.extras().empty());
}

TEST_F(CreatorModelPictures, cutOutStillRunningWhenTheSlotIsRemovedFillsItOnArrival) {
    model.add(pngBytes(photo(false)), CustomSlot::busy);
    // finishCuts is split into its two halves here. The cut-out has already run, but its result
    // still waits in the queue when the slot is removed; remove does not drop that result, so
    // runPending fills the slot again.
    harness.run(harness.cuts);
    model.remove(CustomSlot::busy);
    harness.queue.runPending();
    EXPECT_TRUE(model.inputs().contains(CustomSlot::busy));
}

TEST_F(CreatorModelPictures, newestPickForASlotWinsWhicheverCutOutEndsFirst) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "newest ends first" : "in order");
        Harness local;
        CreatorModel fresh(std::nullopt, store, std::nullopt, local.services());
        fresh.add(pngBytes(photo(false)), CustomSlot::normal);
        fresh.add(pngBytes(pixelArt()), CustomSlot::normal);
        // Reversing the list makes the cut-out of the second pick finish first. The late result of
        // the first pick must then be ignored, so the winner depends on the order of the add calls
        // and not on the order of arrival.
        if (reversed) std::reverse(local.cuts.begin(), local.cuts.end());
        local.run(local.cuts);
        local.queue.runPending();
        EXPECT_EQ(fresh.inputs().at(CustomSlot::normal), pixelArt());
        EXPECT_TRUE(fresh.working().empty());
        // The photo has to come from the winning pick as well. The subject of the losing photo
        // alone is 160 pixels wide, so a width of at most 68 cannot belong to it.
        EXPECT_FALSE(fresh.photos().at(CustomSlot::normal).width > 68);
    }
}

TEST_F(CreatorModelPictures, lookSizeSetsTheBaseHeightAndOutlineKeepsTheBases) {
    // Matches the false passed to CustomSprite::base in the loop below; the two have to agree for
    // the bases to be equal.
    model.setChibi(false);
    // Tall, so that the height decides the body's size.
    harness.add(model, picture(120, 200, 10, 10, 110, 190), CustomSlot::normal);
    std::vector<kettlemoor::Bitmap> made;
    struct Case {
        PhotoLook::Size size;
        int height;
    };
    // Medium comes last so that the outline check after the loop starts from medium bases and
    // changes nothing but the outline. The entries of made are therefore small, large and medium,
    // in that order.
    for (const auto& item : {Case{PhotoLook::Size::small, 28}, Case{PhotoLook::Size::large, 40},
                             Case{PhotoLook::Size::medium, 34}}) {
        model.setLook({PhotoLook::Style::pixel, item.size, PhotoLook::Outline::thin});
        EXPECT_EQ(model.bases().at(CustomSlot::normal),
                  kettlemoor::CustomSprite::base(model.inputs().at(CustomSlot::normal), false, item.height));
        made.push_back(model.bases().at(CustomSlot::normal));
    }
    EXPECT_NE(made[0], made[1]);
    EXPECT_NE(made[1], made[2]);
    // Both are copies, since plain auto drops a reference, so the next setLook cannot change what
    // is compared against.
    const auto bases = model.bases();
    const auto preview = model.preview();
    model.setLook({PhotoLook::Style::pixel, PhotoLook::Size::medium, PhotoLook::Outline::bold});
    EXPECT_EQ(model.bases(), bases);
    // New frames were made with the ring.
    EXPECT_NE(model.preview()->front().front(), preview->front().front());
}

TEST_F(CreatorModelPictures, switchesRemakeThePreviews) {
    harness.add(model, photo(false), CustomSlot::normal);
    model.setLook({PhotoLook::Style::pixel, PhotoLook::Size::medium, PhotoLook::Outline::thin});
    // Each entry toggles the current value, so every call is a real change whatever the model
    // started with.
    const std::function<void()> switches[] = {
        [&] { model.setLightRim(!model.lightRim()); },
        [&] { model.setFlipped(!model.flipped()); },
        [&] { model.setChibi(!model.chibi()); },
    };
    // The switches add up, as none is turned back. Each pass therefore compares with the frame
    // left by the pass before it, not with the first one.
    for (const auto& flip : switches) {
        const auto before = model.preview()->front().front();
        int announced = 0;
        auto subscription = model.changed.connect([&] { ++announced; });
        flip();
        // At least one announcement is required; the exact number is left open.
        EXPECT_GT(announced, 0);
        EXPECT_NE(model.preview()->front().front(), before);
    }
}

TEST_F(CreatorModelPictures, editedCutOutReplacesThePhotoCutOut) {
    harness.add(model, photo(false), CustomSlot::rest);
    const auto generation = model.generation();
    const auto edited = picture(100, 80, 0, 10, 100, 80);
    // An edited cut-out is applied in three calls: it is stored as the photo cut of the slot, the
    // slot is told to show its current picture, and the change of pictures is announced. Together
    // they raise the generation by exactly one.
    model.setPhotoCut(CustomSlot::rest, edited);
    model.showCurrent(CustomSlot::rest);
    model.picturesChanged();
    EXPECT_EQ(model.inputs().at(CustomSlot::rest), edited);
    EXPECT_EQ(model.generation(), generation + 1);
}

TEST(CreatorModelLiveCutout, subjectOnAClearGroundIsCutOutAndItsPhotoCropped) {
    Harness harness;
    // The cut-out function has to be replaced before the services are moved into the model, which
    // is why this test builds its own model instead of using the fixture.
    auto services = harness.services();
    services.cutout = [](const Picture& image) { return kettlemoor::CustomSprite::checkedCutout(image, true, false); };
    kettlemoor::CustomCharacterStore store;
    CreatorModel model(std::nullopt, store, std::nullopt, std::move(services));
    harness.add(model, photo(false), CustomSlot::normal);
    ASSERT_TRUE(model.inputs().contains(CustomSlot::normal));
    EXPECT_FALSE(model.message());
    // The subject spans 160 x 100 of the 200 x 120 picture; its photo keeps a margin around it.
    const auto& cropped = model.photos().at(CustomSlot::normal);
    // The lower bounds are strict because some margin must remain around the subject, and the
    // upper ones are the picture itself, as a crop cannot reach beyond it.
    EXPECT_GT(cropped.width, 160);
    EXPECT_LE(cropped.width, 200);
    EXPECT_GT(cropped.height, 100);
    EXPECT_LE(cropped.height, 120);
}

TEST(UndoStack, keepsTheNewestItemsUpToItsLimit) {
    struct Case {
        std::size_t limit;
        int pushes;
        std::vector<int> items;
    };
    // Past the limit the oldest item goes first: with limit 10 and 11 pushes the 1 is dropped and
    // 2 to 11 remain. With limit 2 and 5 pushes only 4 and 5 are left, newest at the back.
    const Case cases[] = {
        {10, 11, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {10, 3, {1, 2, 3}},
        {2, 5, {4, 5}},
        {1, 1, {1}},
    };
    for (const auto& item : cases) {
        kettlemoor::UndoStack<int> stack{item.limit, {}};
        for (int i = 1; i <= item.pushes; ++i) stack.push(i);
        EXPECT_EQ(stack.items, item.items) << "limit " << item.limit << ", pushes " << item.pushes;
    }
}

}  // namespace
