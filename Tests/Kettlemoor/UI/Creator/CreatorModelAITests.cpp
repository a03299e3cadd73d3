/*
 * Checks how CreatorModel has the empty slots drawn by the user's program once a photo is in: when
 * a drawing starts, what its result changes and what calls it off. The fixture joins a Harness on
 * virtual time, a store and a model built on the harness's services. A test adds a picture, waits
 * out the delay, runs the job held in `harness.draws` and then the queue, since results reach the
 * model only through the queue. The screenshot states are static and shared by all models, so a
 * test that sets them must clear them again.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Kettlemoor/UI/Creator/CreatorModelHarness.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace {

using namespace creatortest;
using AutoStatus = CreatorModel::AutoStatus;

// What the fake program draws: a subject for every slot it is asked about and for every slot.
CreatorModel::Pictures drawnForEverySlot(const CreatorModel::Pictures&) {
    return {{CustomSlot::rest, photo(false)}, {CustomSlot::normal, photo(false)}, {CustomSlot::busy, photo(true)}};
}

struct CreatorModelAI : ::testing::Test {
    Harness harness;
    kettlemoor::CustomCharacterStore store;
    // Declared last because make() uses the harness and the store, and because the model must be
    // destroyed before the harness its services point to.
    std::unique_ptr<CreatorModel> model = make();

    std::unique_ptr<CreatorModel> make() {
        // The answer is read when a drawing runs, so a test can still replace it after the model
        // is made.
        harness.drawer->answer = drawnForEverySlot;
        return std::make_unique<CreatorModel>(std::nullopt, store, std::nullopt, harness.services());
    }
    // A photo in the normal slot, and the touch-up handed off once the delay has passed.
    void photoAndDelay() {
        harness.add(*model, photo(false), CustomSlot::normal);
        harness.wait(CreatorModel::autoDelay);
    }
};

TEST_F(CreatorModelAI, touchUpStartsAfterTheDelayAndFillsTheEmptySlots) {
    harness.add(*model, photo(false), CustomSlot::normal);
    // 1.1 s is too early and 1.25 s in all is enough, so the delay has to lie between the two.
    harness.wait(1.1);
    EXPECT_TRUE(harness.draws.empty());
    harness.wait(0.15);
    ASSERT_EQ(harness.draws.size(), 1u);
    EXPECT_TRUE(model->drawing());

    // The job has run, but its news still waits in the queue, so the model shows no status yet.
    Harness::run(harness.draws);
    EXPECT_FALSE(model->autoStatus());
    harness.queue.runPending();

    // The program got the cropped photo of the filled slot.
    ASSERT_EQ(harness.drawer->lastPhotos.size(), 1u);
    EXPECT_EQ(harness.drawer->lastPhotos.at(CustomSlot::normal), model->photos().at(CustomSlot::normal));
    EXPECT_EQ(model->autoStatus(), AutoStatus::done());
    EXPECT_FALSE(model->drawing());
    // A drawing for the slot with the user's own picture is dropped.
    EXPECT_EQ((std::set<CustomSlot>{CustomSlot::rest, CustomSlot::busy}),
              (std::set<CustomSlot>{model->aiCuts().begin()->first, std::prev(model->aiCuts().end())->first}));
    // With exactly two entries, the first and last keys compared above are all the keys there are.
    EXPECT_EQ(model->aiCuts().size(), 2u);
    EXPECT_TRUE(model->showsAI(CustomSlot::rest));
    EXPECT_FALSE(model->showsAI(CustomSlot::normal));
    EXPECT_FALSE(model->editableCut(CustomSlot::rest));
    // One picture of the user's and two drawn ones.
    EXPECT_EQ(model->inputs().size(), 3u);
}

TEST_F(CreatorModelAI, drawingIsShownWhileTheProgramWorks) {
    // Runs the queue from inside the drawing, the one moment at which the status in between can be
    // seen.
    harness.drawer->answer = [&](const CreatorModel::Pictures&) {
        harness.queue.runPending();
        EXPECT_EQ(model->autoStatus(), AutoStatus::drawing());
        return drawnForEverySlot({});
    };
    photoAndDelay();
    harness.finishDraws();
    EXPECT_EQ(model->autoStatus(), AutoStatus::done());
}

TEST_F(CreatorModelAI, eachChangeOfThePicturesPutsTheStartOff) {
    harness.add(*model, photo(false), CustomSlot::normal);
    harness.wait(1.0);
    harness.add(*model, photo(false), CustomSlot::rest);
    // 2.1 s after the first photo but only 1.1 s after the second. Had the first start not been
    // put off, a drawing would be waiting by now.
    harness.wait(1.1);
    EXPECT_TRUE(harness.draws.empty());
    harness.wait(0.15);
    // One job, not two: the second photo replaces the earlier start instead of adding another.
    EXPECT_EQ(harness.draws.size(), 1u);
}

TEST_F(CreatorModelAI, nothingIsDrawnWhenSomethingRulesItOut) {
    struct Case {
        const char* name;
        std::function<void(Harness&, CreatorModel&)> arrange;
    };
    const Case cases[] = {
        {"touch-up off", [](Harness& h, CreatorModel& m) {
             h.autoRefine = false;
             h.add(m, photo(false), CustomSlot::normal);
         }},
        {"route check not ready", [](Harness& h, CreatorModel& m) {
             h.routeReady = false;
             h.add(m, photo(false), CustomSlot::normal);
         }},
        {"a pixel-art picture", [](Harness& h, CreatorModel& m) {
             // The photo alone would start a drawing; a single pixel-art picture beside it is
             // enough to rule that out.
             h.add(m, photo(false), CustomSlot::normal);
             h.add(m, pixelArt(), CustomSlot::rest);
         }},
        {"every slot the user's", [](Harness& h, CreatorModel& m) {
             for (const auto slot : {CustomSlot::rest, CustomSlot::normal, CustomSlot::busy}) h.add(m, photo(false), slot);
         }},
        {"screenshot state", [](Harness& h, CreatorModel& m) {
             // Set after the model was made, so the model has to heed it later than in its
             // constructor.
             CreatorModel::qaAI = CreatorModel::QAState{};
             h.add(m, photo(false), CustomSlot::normal);
         }},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Each case gets its own harness and model, so switches and call counts don't carry over.
        // The harness comes first and so outlives the model.
        Harness local;
        local.drawer->answer = drawnForEverySlot;
        CreatorModel fresh(std::nullopt, store, std::nullopt, local.services());
        item.arrange(local, fresh);
        local.wait(5);
        local.finishDraws();
        // This state is static and would rule out drawings in later tests as well.
        CreatorModel::qaAI.reset();
        // The program isn't even asked whether it is ready.
        EXPECT_EQ(local.drawer->readyCalls, 0);
        EXPECT_FALSE(fresh.autoStatus());
        EXPECT_TRUE(fresh.aiCuts().empty());
    }
}

TEST_F(CreatorModelAI, missingOrSignedOutProgramShowsNothing) {
    harness.drawer->ready = false;
    int drawingShown = 0;
    // Counts every change signalled while the status is "drawing", so even a brief flash of it
    // would show up, which a look at the end state would miss.
    auto watch = model->changed.connect([&] { drawingShown += model->autoStatus() == AutoStatus::drawing(); });
    photoAndDelay();
    harness.finishDraws();
    EXPECT_EQ(harness.drawer->readyCalls, 1);
    EXPECT_EQ(harness.drawer->drawCalls, 0);
    EXPECT_EQ(drawingShown, 0);
    EXPECT_FALSE(model->autoStatus());
    EXPECT_FALSE(model->drawing());
}

TEST_F(CreatorModelAI, failedDrawingsSayWhy) {
    struct Case {
        const char* name;
        std::function<CreatorModel::Pictures(const CreatorModel::Pictures&)> answer;
        std::string message;
    };
    // A known failure is shown in its own words, while other exceptions get a general message. The
    // last two cases share one message: a clear picture has no subject to cut out, and a drawing
    // for the user's own slot is dropped, so both leave nothing to use.
    const Case cases[] = {
        {"known failure", [](const CreatorModel::Pictures&) -> CreatorModel::Pictures {
             throw tessel::ArtFailure("사용 한도에 도달했어요.");
         },
         "사용 한도에 도달했어요."},
        {"other error", [](const CreatorModel::Pictures&) -> CreatorModel::Pictures {
             throw std::runtime_error("pipe");
         },
         tessel::L("AI 다듬기에 실패했어요.")},
        {"no subject drawn", [](const CreatorModel::Pictures&) {
             return CreatorModel::Pictures{{CustomSlot::rest, clear(64, 64)}};
         },
         tessel::L("AI 그림에서 모습을 찾지 못했어요.")},
        {"only the user's slot drawn", [](const CreatorModel::Pictures&) {
             return CreatorModel::Pictures{{CustomSlot::normal, photo(false)}};
         },
         tessel::L("AI 그림에서 모습을 찾지 못했어요.")},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        Harness local;
        local.drawer->answer = item.answer;
        CreatorModel fresh(std::nullopt, store, std::nullopt, local.services());
        local.add(fresh, photo(false), CustomSlot::normal);
        local.wait(CreatorModel::autoDelay);
        local.finishDraws();
        EXPECT_EQ(fresh.autoStatus(), AutoStatus::failed(item.message));
        EXPECT_TRUE(fresh.aiCuts().empty());
        EXPECT_EQ(fresh.inputs().size(), 1u);
        EXPECT_FALSE(fresh.drawing());
    }
}

TEST_F(CreatorModelAI, changeOfThePicturesDuringADrawingDropsItAndStartsAnew) {
    photoAndDelay();
    ASSERT_EQ(harness.draws.size(), 1u);
    // Holds back the job already handed off, so that the pictures can change before it runs.
    auto running = std::move(harness.draws);
    harness.draws.clear();
    std::stop_token cancel;
    harness.drawer->answer = [&](const CreatorModel::Pictures& photos) {
        // The fake stores the token before it calls the answer, so it can be copied here. A
        // default token never reports a stop, so the check below also proves that the drawing ran.
        cancel = harness.drawer->lastCancel;
        return drawnForEverySlot(photos);
    };

    harness.add(*model, photo(false), CustomSlot::busy);
    EXPECT_FALSE(model->drawing());
    // The fake draws in spite of the stop, so the model itself has to throw the late result away.
    Harness::run(running);
    harness.queue.runPending();
    EXPECT_TRUE(cancel.stop_requested());
    EXPECT_FALSE(model->autoStatus());
    EXPECT_TRUE(model->aiCuts().empty());

    harness.wait(CreatorModel::autoDelay);
    harness.finishDraws();
    EXPECT_EQ(model->autoStatus(), AutoStatus::done());
    // Normal and busy now hold the user's photos, which leaves only rest to fill.
    EXPECT_EQ(model->aiCuts().size(), 1u);
    EXPECT_TRUE(model->aiCuts().contains(CustomSlot::rest));
}

TEST_F(CreatorModelAI, removingSlotsDropsAIPicturesOnlyForTheUsersOwn) {
    photoAndDelay();
    harness.finishDraws();
    ASSERT_TRUE(model->showsAI(CustomSlot::rest));
    const auto generation = model->generation();

    // Rest holds a drawn picture here, so removing it is no change to the user's pictures: the
    // other drawing, the status and the generation stay.
    model->remove(CustomSlot::rest);
    EXPECT_EQ(model->generation(), generation);
    EXPECT_FALSE(model->inputs().contains(CustomSlot::rest));
    EXPECT_TRUE(model->aiCuts().contains(CustomSlot::busy));
    EXPECT_EQ(model->autoStatus(), AutoStatus::done());

    // Now rest holds the user's own photo, and removing that makes all drawings out of date, so a
    // new one is handed off after the delay.
    harness.add(*model, photo(false), CustomSlot::rest);
    model->remove(CustomSlot::rest);
    EXPECT_TRUE(model->aiCuts().empty());
    EXPECT_FALSE(model->autoStatus());
    harness.wait(CreatorModel::autoDelay);
    EXPECT_EQ(harness.draws.size(), 1u);
}

TEST_F(CreatorModelAI, screenshotStateIsShownAsItSays) {
    const CreatorModel::Pictures cuts{{CustomSlot::rest, photo(false)}, {CustomSlot::normal, photo(false)}};
    const auto state = [](bool drawing, CreatorModel::Pictures shown, std::optional<std::string> failure) {
        CreatorModel::QAState qa;
        qa.drawing = drawing;
        qa.cuts = std::move(shown);
        qa.failure = std::move(failure);
        return qa;
    };
    struct Case {
        const char* name;
        CreatorModel::QAState state;
        std::optional<AutoStatus> status;
    };
    // The order of precedence: drawing hides a failure, and a failure hides "done" even when there
    // are pictures.
    const std::vector<Case> cases{
        {"drawing", state(true, {}, "ignored"), AutoStatus::drawing()},
        {"failure", state(false, cuts, "실패"), AutoStatus::failed("실패")},
        {"done", state(false, cuts, std::nullopt), AutoStatus::done()},
        {"nothing", state(false, {}, std::nullopt), std::nullopt},
    };
    // Faces the other way from the drawn picture for the same slot, so the check below can tell
    // which of the two is used.
    CreatorModel::qaInputs = {{CustomSlot::normal, photo(true)}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Has to be set before the model is made, since the status is checked with no step in
        // between.
        CreatorModel::qaAI = item.state;
        Harness local;
        CreatorModel fresh(std::nullopt, store, std::nullopt, local.services());
        EXPECT_EQ(fresh.autoStatus(), item.status);
        EXPECT_EQ(fresh.photoCuts(), CreatorModel::qaInputs);
        // Drawn pictures never cover the user's own.
        EXPECT_EQ(fresh.inputs().at(CustomSlot::normal), photo(true));
        // Drawn pictures show whenever the state has them, even next to a failure.
        EXPECT_EQ(fresh.showsAI(CustomSlot::rest), !item.state.cuts.empty());
        EXPECT_TRUE(fresh.preview());
    }
    CreatorModel::qaAI.reset();
    CreatorModel::qaInputs.clear();
}

}  // namespace
