/*
 * Checks what CreatorModel writes to a CustomCharacterStore in a temporary folder, and how a
 * drawing that runs in the background meets saving and leaving. Adding a picture and waiting for
 * autoDelay queues one drawing, which a canned drawer answers when the test runs it. If the
 * character was saved by then, the drawn pictures are merged into the stored character, even when
 * the model is gone; if not, leaving or destroying the model cancels the drawing. The last tests
 * open stored characters in a new model.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Sprite/Custom/CharacterFileError.hpp"
#include "Kettlemoor/UI/Creator/CreatorModelHarness.hpp"
#include "TesselCore/FrameArt.hpp"

namespace {

using namespace creatortest;
using kettlemoor::CustomCharacter;
using kettlemoor::PhotoLook;

// Ignores its argument and answers for all three slots, also those that already have a photo. A
// test that filled only normal can thus see that just the other two answers are kept.
CreatorModel::Pictures drawnForEverySlot(const CreatorModel::Pictures&) {
    return {{CustomSlot::rest, photo(false)}, {CustomSlot::normal, photo(false)}, {CustomSlot::busy, photo(true)}};
}

// Frame art of one filled block in every pose.
tessel::FrameArt blockArt() {
    // Four bytes per pixel, all zero, so everything outside the block stays transparent.
    tessel::Frame frame(34 * 20 * 4, 0);
    for (int y = 8; y < 20; ++y) {
        for (int x = 10; x < 24; ++x) {
            // Pixels lie row by row: the block's first one, x 10 and y 8, starts at byte (8 * 34 +
            // 10) * 4 = 1128.
            auto* px = &frame[(std::size_t(y) * 34 + x) * 4];
            px[0] = 90, px[1] = 60, px[2] = 30, px[3] = 255;
        }
    }
    // Seven poses with two identical frames each, so the frame art has the same number of poses as
    // the previews of the model.
    std::vector<std::vector<tessel::Frame>> poses(7, std::vector<tessel::Frame>(2, frame));
    return *tessel::FrameArt::from(poses);
}

// The store works in the folder, so the folder is declared first: it exists before the store is
// built and is destroyed after it.
struct CreatorModelSaving : ::testing::Test {
    TempFolder folder{"creator-model"};
    kettlemoor::CustomCharacterStore store{folder.path()};
    Harness harness;

    // The model is returned by pointer so that a test can destroy it midway with reset. Models
    // made in one test share the fixture's harness, and with it the drawer and the list of queued
    // drawings.
    std::unique_ptr<CreatorModel> make(const std::optional<CustomCharacter>& editing = std::nullopt,
                                       const std::optional<PhotoLook>& look = std::nullopt) {
        harness.drawer->answer = drawnForEverySlot;
        return std::make_unique<CreatorModel>(editing, store, look, harness.services());
    }
};

TEST_F(CreatorModelSaving, savesWhatWasTypedAndChosen) {
    auto model = make();
    harness.add(*model, photo(false), CustomSlot::normal);
    model->setName(" \tMochi  ");
    // Splitting at the commas gives five parts; they are trimmed and the empty ones dropped, which
    // leaves two.
    model->setCries("멍, , 왈,,");
    model->setVoice(tessel::PersonaStyle::shy);

    const auto saved = model->save(store);
    EXPECT_EQ(saved.name, "Mochi");
    EXPECT_EQ(saved.cries, (std::vector<std::string>{"멍", "왈"}));
    EXPECT_EQ(saved.voice, tessel::PersonaStyle::shy);
    EXPECT_EQ(saved.look.style, PhotoLook::Style::real);
    EXPECT_EQ(model->savedID(), saved.id);
    // The character is stored in a folder named after its id. It holds one input because one
    // picture was added and no drawing was waited for.
    EXPECT_EQ(kettlemoor::CustomCharacterStore::inputs(folder.path() / saved.id).size(), 1u);
}

TEST_F(CreatorModelSaving, savingTwiceWritesOneCharacter) {
    auto model = make();
    harness.add(*model, photo(false), CustomSlot::normal);
    const auto first = model->save(store);
    model->setName("again");
    // The model remembers the id of its first save, so this one overwrites that character under
    // the new name instead of adding another.
    const auto second = model->save(store);
    EXPECT_EQ(first.id, second.id);
    ASSERT_EQ(store.characters().size(), 1u);
    EXPECT_EQ(store.characters().front().name, "again");
}

TEST_F(CreatorModelSaving, pixelArtPicturesAreSavedInThePixelLook) {
    auto model = make();
    harness.add(*model, pixelArt(), CustomSlot::normal);
    ASSERT_EQ(model->look().style, PhotoLook::Style::real);
    // The switch to the pixel look happens in what is saved; the model's own look was still real
    // one line earlier.
    EXPECT_EQ(model->save(store).look.style, PhotoLook::Style::pixel);
}

TEST_F(CreatorModelSaving, failedSaveThrowsAndKeepsEverything) {
    // A store built without a folder has nowhere to write, which is what makes the save throw.
    kettlemoor::CustomCharacterStore nowhere;
    auto model = make();
    harness.add(*model, photo(false), CustomSlot::normal);
    const auto inputs = model->inputs();
    EXPECT_THROW(model->save(nowhere), kettlemoor::CharacterFileError);
    EXPECT_FALSE(model->savedID());
    EXPECT_EQ(model->inputs(), inputs);

    // Nothing to save is refused by the store too.
    auto empty = make();
    EXPECT_THROW(empty->save(store), kettlemoor::CharacterFileError);
    EXPECT_TRUE(store.characters().empty());
}

TEST_F(CreatorModelSaving, drawingThatEndsAfterSavingIsMergedIntoTheCharacter) {
    struct Case {
        const char* name;
        bool destroyed;  // the page went away before the drawing ended
    };
    for (const auto& item : {Case{"left", false}, Case{"gone", true}}) {
        SCOPED_TRACE(item.name);
        auto model = make();
        harness.add(*model, photo(false), CustomSlot::normal);
        harness.wait(CreatorModel::autoDelay);
        // One queued drawing covers all the slots without a photo.
        ASSERT_EQ(harness.draws.size(), 1u);
        const auto saved = model->save(store);
        // Once the character is saved, leave lets the drawing go on, because its result still has
        // a place to go.
        model->leave();
        if (item.destroyed) model.reset();
        harness.finishDraws();
        // normal keeps its photo, so only rest and busy are taken from the three answers.
        EXPECT_EQ(store.aiSlots(saved.id), (std::set<CustomSlot>{CustomSlot::rest, CustomSlot::busy}));
        if (model) {
            EXPECT_EQ(model->aiCuts().size(), 2u);
        }
        // Both passes share the fixture's store, so each removes its character again.
        store.remove(saved.id);
    }
}

TEST_F(CreatorModelSaving, leavingUnsavedStopsTheDrawing) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "gone" : "left");
        auto model = make();
        harness.add(*model, photo(false), CustomSlot::normal);
        harness.wait(CreatorModel::autoDelay);
        ASSERT_EQ(harness.draws.size(), 1u);
        // The queued drawing is kept in a local list so that it can still be run after the model
        // has left or gone, like one that was already under way.
        auto running = std::move(harness.draws);
        // A moved-from container may hold anything, so it is cleared to make the next pass start
        // with no drawings.
        harness.draws.clear();
        if (destroyed) {
            model.reset();
        } else {
            model->leave();
        }
        Harness::run(running);
        harness.queue.runPending();
        // The stop request has to reach the drawer through its token on both paths, leave and
        // destruction.
        EXPECT_TRUE(harness.drawer->lastCancel.stop_requested());
        if (model) {
            EXPECT_FALSE(model->drawing());
            EXPECT_TRUE(model->aiCuts().empty());
        }
        EXPECT_TRUE(store.characters().empty());
    }
}

TEST_F(CreatorModelSaving, editedCharacterKeepsItsAIPicturesUntilThePicturesChange) {
    auto first = make();
    harness.add(*first, photo(false), CustomSlot::normal);
    harness.wait(CreatorModel::autoDelay);
    harness.finishDraws();
    first->setCries("멍, 왈");
    first->setLightRim(true);
    const auto saved = first->save(store);
    // From here on only the store holds the character, so everything checked below has been read
    // back from it.
    first.reset();

    auto model = make(store.character(saved.id));
    EXPECT_EQ(model->editingID(), saved.id);
    EXPECT_EQ(model->created(), saved.created);
    EXPECT_EQ(model->cries(), "멍, 왈");
    EXPECT_TRUE(model->lightRim());
    // One photo cut-out for normal and two drawn pictures, for rest and busy, come back as
    // separate sets.
    EXPECT_EQ(model->photoCuts().size(), 1u);
    EXPECT_EQ(model->aiCuts().size(), 2u);
    EXPECT_TRUE(model->showsAI(CustomSlot::busy));
    EXPECT_TRUE(model->photos().empty());
    // The stored cut-out is what the AI gets when nothing else is there.
    EXPECT_EQ(model->aiSources(), model->photoCuts());

    harness.add(*model, photo(false), CustomSlot::rest);
    // The drawn pictures were made from the old set of photos, so a new photo discards them. The
    // next save then removes them from the stored character too, under the same id.
    EXPECT_TRUE(model->aiCuts().empty());
    EXPECT_EQ(model->save(store).id, saved.id);
    EXPECT_TRUE(store.aiSlots(saved.id).empty());
}

TEST_F(CreatorModelSaving, characterOfFrameArtShowsItsFramesUntilAPictureIsAdded) {
    const auto art = blockArt();
    const auto drawn = store.save("6F1B8C8E-3C1D-4E4B-9A55-2D1B3C4D5E6F", "art", false, false, false,
                                  {PhotoLook::Style::pixel, PhotoLook::Size::large, PhotoLook::Outline::bold},
                                  {{CustomSlot::normal, photo(false)}}, {}, art, 100, std::nullopt, {});
    struct Case {
        std::optional<PhotoLook> look;
        PhotoLook expected;
    };
    const PhotoLook chosen{PhotoLook::Style::pixel, PhotoLook::Size::small, PhotoLook::Outline::none};
    // The character was saved with a large, bold pixel look, yet without a look passed in the
    // model starts with the usual real, medium, thin one. A look passed in is taken as it is.
    for (const auto& item : {Case{std::nullopt, {PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::thin}},
                             Case{chosen, chosen}}) {
        auto model = make(drawn, item.look);
        EXPECT_EQ(model->look(), item.expected);
        EXPECT_EQ(model->art(), art);
        ASSERT_TRUE(model->preview());
        EXPECT_TRUE(model->extras().empty());
    }

    auto model = make(drawn);
    EXPECT_EQ(model->photoCuts().size(), 1u);
    // While the model still shows the stored frame art, even an explicit start queues no drawing.
    model->startAuto(harness.services().drawer());
    EXPECT_TRUE(harness.draws.empty());

    harness.add(*model, photo(false), CustomSlot::rest);
    // Adding a picture drops the frame art for good. The previews are now made from the pictures,
    // so the extras appear and automatic drawing starts working again.
    EXPECT_FALSE(model->art());
    EXPECT_EQ(model->extras().size(), 3u);
    harness.wait(CreatorModel::autoDelay);
    EXPECT_EQ(harness.draws.size(), 1u);
}

}  // namespace
