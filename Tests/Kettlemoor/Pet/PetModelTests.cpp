/*
 * Drives PetModel through a PetWorld that supplies the settings store, the signal source, the
 * queue and the clock, and checks both the pet's state and what reaches the store. A test builds
 * the world first, since makePet reads the stored state from it, and then acts on the pet. Time
 * moves in two ways: clock().advance takes plain seconds and changes what the next operation sees
 * as now, while queue.advance takes a duration and is used to let delayed saves, reactions and
 * focus timers come due. Saving is the thread through most cases: some changes are written at
 * once, passing ones after a delay.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Kettlemoor/Pet/PetModel.hpp"
#include "PetTestSupport.hpp"

using namespace kettlemoor;
using namespace std::chrono_literals;
using pettest::onDay;
using pettest::seoul;

namespace {

constexpr std::int64_t kDay = pettest::kFeedPetWashDay;

// Makes the Data form of a settings value, one byte per character and no terminator. Readable
// state must have this form; the same text held as a string value counts as unreadable.
platform::SettingsValue::Data bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(PetModel, AFirstLaunchWritesNothingUntilThePageIsOpened) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    EXPECT_EQ(pet->state(), PetState(onDay(kDay), seoul()));
    // Ten minutes is well past the sixty-second save delay, so a save scheduled by construction
    // would have shown up by now.
    world.queue.advance(10min);
    EXPECT_FALSE(world.storedJSON());

    pet->adopt(world.queue.clock().now());
    const auto stored = world.storedJSON();
    ASSERT_TRUE(stored) << "adoption and attendance save at once";
    const auto saved = PetState::decode(*stored, seoul());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->adopted);
    // The 10 coins are the first day's attendance pay, so adopting also attends.
    EXPECT_EQ(saved->coins, 10);
    EXPECT_EQ(*saved, pet->state());
}

TEST(PetModel, LoadsTheStoredPet) {
    pettest::PetWorld world;
    // Dated a day back, so a model that ignored the store and made a new pet would not compare
    // equal. Equality also means that loading by itself applies no decay.
    PetState stored(onDay(kDay - 1), seoul());
    stored.coins = 77;
    world.storeState(stored);
    EXPECT_EQ(world.makePet()->state(), stored);
}

TEST(PetModel, UnreadableStoredStateIsKeptAsideOnce) {
    struct Case {
        const char* name;
        platform::SettingsValue stored;
    };
    // The third value holds well-formed JSON but as a string, so its type alone makes it
    // unreadable.
    const Case cases[] = {
        {"bytes that are not JSON", bytes("{not json")},
        {"JSON without an update time", bytes(R"({"coins": 5})")},
        {"a value that is not data", platform::SettingsValue("{\"coins\": 5}")},
    };
    for (const auto& c : cases) {
        pettest::PetWorld world;
        world.store->set("petState", c.stored);
        auto pet = world.makePet();
        EXPECT_EQ(pet->state(), PetState(onDay(kDay), seoul())) << c.name;
        EXPECT_EQ(world.store->value("petState.corrupt"), c.stored) << c.name;

        // A second unreadable value must not replace the copy set aside first, or the user's
        // original data would be lost on the next launch.
        world.store->set("petState", bytes("still bad"));
        pet = world.makePet();
        EXPECT_EQ(world.store->value("petState.corrupt"), c.stored) << c.name << ": the first copy stays";
        EXPECT_EQ(world.store->value("petState"), bytes("still bad")) << c.name << ": left until the next save";
    }
}

TEST(PetModel, PassingChangesAreSavedOnceSixtySecondsAfterTheFirst) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    pet->adopt(world.queue.clock().now());
    const auto adopted = world.storedJSON();

    world.queue.clock().advance(600);
    // A bonus of 0 under a cap of 0 grants nothing but still brings the pet up to now. Ten minutes
    // of decay therefore become the first unsaved change and start the sixty-second wait.
    EXPECT_EQ(pet->bonus(0, 0), 0);  // only the decay changes
    world.signals.events.emit(PetSignal::sample(std::nullopt, 0, 10));  // and the activity clock
    ASSERT_TRUE(pet->state().activeSince);
    EXPECT_EQ(world.storedJSON(), adopted);
    world.queue.advance(30s);
    pet->receive(-3);  // changes nothing
    EXPECT_EQ(world.queue.scheduledCount(), 1u) << "no second delayed save";
    // 30 s and 29 s make 59 s since the first change, one second short. Had the call at 30 s
    // restarted the wait, the save would come at 90 s and the check after the next second would
    // fail.
    world.queue.advance(29s);
    EXPECT_EQ(world.storedJSON(), adopted);
    world.queue.advance(1s);
    EXPECT_EQ(world.storedJSON(), pet->state().json());
    EXPECT_EQ(world.queue.scheduledCount(), 0u);
}

TEST(PetModel, FlushWritesAtOnceAndDropsThePendingSave) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    world.queue.clock().advance(600);
    // Grants nothing; it is here to leave one delayed save waiting for flush to replace.
    pet->bonus(0, 0);
    ASSERT_EQ(world.queue.scheduledCount(), 1u);
    pet->flush();
    EXPECT_EQ(world.storedJSON(), pet->state().json());
    EXPECT_EQ(world.queue.scheduledCount(), 0u);
}

TEST(PetModel, BonusGrantsWhatTheDaysCapLeaves) {
    struct Case {
        std::int64_t given;
        std::int64_t coins;
        std::int64_t cap;
        std::int64_t granted;
    };
    // The grant is the smaller of the coins offered and what is left under the cap, never below
    // zero. With 18 given and a cap of 20, 5 offered coins pay 2; with 25 given, the remainder of
    // -5 pays 0 and takes nothing back.
    const Case cases[] = {{0, 5, 20, 5}, {18, 5, 20, 2}, {20, 5, 20, 0}, {25, 5, 20, 0}, {0, -4, 20, 0}};
    for (const auto& c : cases) {
        pettest::PetWorld world;
        auto pet = world.makePet();
        auto state = pet->state();
        state.today.bonus = c.given;
        pet->setState(state);
        world.queue.clock().advance(60);
        EXPECT_EQ(pet->bonus(c.coins, c.cap), c.granted) << c.given << " given, cap " << c.cap;
        EXPECT_EQ(pet->state().coins, c.granted);
        EXPECT_EQ(pet->state().today.bonus, c.given + c.granted);
        EXPECT_EQ(pet->state().updated, world.queue.clock().now()) << "the decay is applied either way";
    }
}

TEST(PetModel, CoinsAreReceivedAndSpent) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    pet->receive(30);
    pet->receive(-3);
    EXPECT_EQ(pet->state().coins, 30);
    EXPECT_EQ(pet->state().today.coins, 30);
    // The amounts run in order against one balance of 30. Spending 0 succeeds, -1 is refused so
    // that it cannot add coins, 31 is more than there is, 30 empties the purse and the last 1
    // finds nothing.
    const std::pair<std::int64_t, bool> spends[] = {{0, true}, {-1, false}, {31, false}, {30, true}, {1, false}};
    for (const auto& [amount, spent] : spends) EXPECT_EQ(pet->spend(amount), spent) << "spend " << amount;
    EXPECT_EQ(pet->state().coins, 0);
}

TEST(PetModel, TheShopSellsEachItemOnceAndCoversTheRoom) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    // The purse runs 100, then 50 after the wallpaper, then 15 after the clock. A refused purchase
    // must leave it alone, or the final 15 would not come out.
    pet->receive(100);
    EXPECT_FALSE(pet->buy("bed")) << "owned already";
    EXPECT_FALSE(pet->buy("rocket"));
    EXPECT_TRUE(pet->buy("paper-night"));  // 50
    EXPECT_FALSE(pet->buy("sofa")) << "90 coins, 50 left";
    EXPECT_TRUE(pet->buy("clock"));        // 35
    EXPECT_EQ(pet->state().coins, 15);

    EXPECT_FALSE(pet->cover("clock")) << "furniture is no cover";
    EXPECT_FALSE(pet->cover("paper-mint")) << "not owned";
    EXPECT_TRUE(pet->cover("paper-night"));
    // Never bought here, so a new pet owns this floor from the start, as it does the bed.
    EXPECT_TRUE(pet->cover("floor-wood"));
    EXPECT_EQ(pet->state().wallpaper, "paper-night");
    EXPECT_EQ(pet->state().floor, "floor-wood");
    EXPECT_TRUE(pet->place("clock", 2));
    EXPECT_EQ(pet->state().slots[2], "clock");
}

TEST(PetModel, EveryOperationAnnouncesItsChange) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    int announced = 0;
    auto subscription = pet->willChange.connect([&] { ++announced; });
    // Refused, since a new pet has no coins. A listener may thus take the signal as a prompt to
    // look again, not as proof that something changed.
    pet->spend(1'000);
    pet->buy("bed");
    EXPECT_EQ(announced, 2) << "also for refused operations";
}

TEST(PetModel, AReactionShowsForItsFullTime) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    pet->care(PetState::Care::feed);
    EXPECT_EQ(pet->reaction(), PetModel::Reaction::eat);
    world.queue.advance(1s);
    pet->care(PetState::Care::feed);
    // Now 3 s after the first feeding and 2 s after the second. A reaction lasts more than 2 s and
    // at most 2.5 s, so the first one's end has already passed and must have been ignored.
    world.queue.advance(2s);
    EXPECT_EQ(pet->reaction(), PetModel::Reaction::eat) << "the first reaction's end does not cut the second";
    world.queue.advance(0.5s);
    EXPECT_FALSE(pet->reaction());
    pet->care(PetState::Care::wash);
    EXPECT_EQ(pet->reaction(), PetModel::Reaction::wash);
}

TEST(PetModel, AFocusPeriodPaysWhenItEndsAndARestFollows) {
    // On this day focus is one of the missions, which is where the extra 20 coins come from.
    pettest::PetWorld world(onDay(pettest::kBreaksCleanerFocusDay));
    auto pet = world.makePet();
    pet->startFocus();
    ASSERT_TRUE(world.storedJSON()) << "a new focus period saves at once";
    const double endsAt = pet->state().focus->endsAt;

    // The period lasts 1500 s; the extra half second puts the clock just past its end. The rest is
    // still counted from the planned end, so a late timer does not shift it.
    world.queue.advance(std::chrono::duration<double>(1'500.5));
    ASSERT_TRUE(pet->state().focus);
    EXPECT_EQ(pet->state().focus->mode, PetFocus::Mode::rest);
    EXPECT_EQ(pet->state().focus->endsAt, endsAt + 300);
    EXPECT_EQ(pet->state().coins, 15 + 20) << "the focus and the day's focus mission";

    world.queue.advance(300s);
    EXPECT_FALSE(pet->state().focus);
    // Gives a delayed save time to run, so that anything still scheduled could only be a leftover
    // timer.
    world.queue.advance(10min);
    EXPECT_EQ(world.queue.scheduledCount(), 0u) << "no timer once no period runs";
}

TEST(PetModel, AStoppedFocusEndsQuietly) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    pet->startFocus();
    pet->stopFocus();
    // Longer than the 25-minute period, so a timer that survived the stop would have fired and
    // paid.
    world.queue.advance(30min);
    EXPECT_FALSE(pet->state().focus);
    EXPECT_EQ(pet->state().coins, 0);
}

TEST(PetModel, AnOverduePeriodStoredBeforeTheLastQuitEndsAtOnce) {
    pettest::PetWorld world;
    PetState stored(onDay(kDay), seoul());
    // A rest that ended 30 s ago. No startFocus call follows, so the model has to pick the period
    // up from the loaded state by itself.
    stored.focus = PetFocus{PetFocus::Mode::rest, onDay(kDay) - 30};
    world.storeState(stored);
    auto pet = world.makePet();
    world.queue.advance(1s);
    EXPECT_FALSE(pet->state().focus);
}

TEST(PetModel, TheEyeRestSwitchStartsTheActivityClock) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    pet->setEyeRest(true);
    EXPECT_TRUE(pet->state().eyeRest);
    EXPECT_EQ(pet->state().activeSince, world.queue.clock().now());
    pet->setEyeRest(false);
    EXPECT_FALSE(pet->state().eyeRest);
}

TEST(PetModel, SignalsReachThePetWhileItLives) {
    pettest::PetWorld world;
    auto pet = world.makePet();
    world.signals.events.emit(PetSignal::speedTest());
    EXPECT_EQ(pet->state().today.counts.at(PetMissionKind::speedTest), 1);
    world.queue.clock().advance(600);
    pet->bonus(0, 0);  // leaves a delayed save pending
    // Destroys the pet with a save still waiting. The signal and the five minutes that follow
    // would run any callback that still pointed to it, and the connection count shows that it let
    // go of the signal.
    pet.reset();
    world.signals.events.emit(PetSignal::cleaned(1));
    world.queue.advance(5min);
    EXPECT_EQ(world.signals.events.connectionCount(), 0u);
}
