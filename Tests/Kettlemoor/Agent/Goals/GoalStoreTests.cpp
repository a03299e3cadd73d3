/*
 * Exercises the JSON form of a goal and the folder-backed store that keeps one file per goal,
 * named by its id. The JSON tests run without a disk; the store tests each work in their own
 * temporary folder and often open a second store on it, which shows that what memory holds also
 * reached the files. Together they fix the limit on unfinished goals, the order of the list, what
 * loading skips, and how pausing, waking and removing act on both memory and disk. Change notices
 * are observed through a signal that fires ahead of the change.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Kettlemoor/Agent/Goals/GoalStore.hpp"
#include "Platform/Files.hpp"
#include "Platform/Uuid.hpp"
#include "Support/ScopedZone.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// A new id is drawn on every call, so two samples never collide unless a test copies the id on
// purpose. The first run falls due at the moment of creation, which gives the pause tests a known
// value to replace.
Goal sampleGoal(double createdAt, GoalState state = {GoalState::Active{}}) {
    Goal goal;
    goal.id = platform::newUUID();
    goal.title = "에어팟 가격";
    goal.kind = PriceWatch{"에어팟 프로", 250'000, std::nullopt};
    goal.everyMinutes = 60;
    goal.state = std::move(state);
    goal.createdAt = createdAt;
    goal.nextRun = createdAt;
    return goal;
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string read(const fs::path& file) { return platform::files::readFileNoFollow(file, 1 << 20); }

TEST(GoalJSON, KeepsEveryFieldThroughTheFile) {
    Goal full = sampleGoal(1'750'000'000.125);
    full.ownerWords = "에어팟 25만원 밑으로 떨어지면 알려줘";
    full.kind = PriceWatch{"에어팟", 250'000, 10};
    full.state = {GoalState::Paused{"직접 멈춤", 1'750'003'600.5}};
    full.lastRun = 1'750'000'100.75;
    full.runsToday = 3;
    full.runsDay = "2025-06-15";
    full.lastSeenLowest = 261'000;
    full.checkIns = {1'750'000'200.25, 1'750'000'300};
    // The fraction .333 has no exact binary form, unlike the .125 and .75 above. Comparing for
    // equality after the trip therefore also proves that moving the date to another epoch and
    // printing it as decimal digits lose nothing.
    Goal bare = sampleGoal(1'750'000'000.333);
    bare.kind = AgentGoal{"뉴스 요약"};
    bare.state = {GoalState::Waiting{platform::newUUID()}};

    for (const Goal& goal : {full, bare}) {
        const auto text = goal.toJSON().dump();
        EXPECT_EQ(Goal::fromJSON(nlohmann::json::parse(text)), goal) << text;
    }
    const auto bareJSON = bare.toJSON();
    // Empty optionals are left out of the object instead of being written as null.
    EXPECT_FALSE(bareJSON.contains("lastRun"));
    EXPECT_FALSE(bareJSON.contains("lastSeenLowest"));
    // A kind is an object with one key that names the alternative, and that key holds the fields.
    // States follow the same shape.
    EXPECT_EQ(bareJSON["kind"], (nlohmann::json{{"agent", {{"prompt", "뉴스 요약"}}}}));
}

TEST(GoalJSON, DatesCountFromTwoThousandOne) {
    // 978'307'200 is the start of 2001 in UTC, counted in Unix seconds. The goal holds Unix time
    // 978'308'200.5 in memory, and the file holds the difference, 1000.5.
    Goal goal = sampleGoal(978'307'200 + 1000.5);
    const auto json = goal.toJSON();
    EXPECT_DOUBLE_EQ(json["createdAt"].get<double>(), 1000.5);
    // A state without data still needs an empty object as its value, since the key alone carries
    // the meaning.
    EXPECT_EQ(json["state"], (nlohmann::json{{"active", nlohmann::json::object()}}));
}

TEST(GoalJSON, RefusesWhatIsNotAWholeGoal) {
    // Every refused case starts from this valid object and differs in one member, so a throw can
    // be traced to that member.
    const auto good = sampleGoal(1'750'000'000).toJSON();
    struct Case { const char* name; nlohmann::json value; };
    auto without = [&](const char* key) { auto v = good; v.erase(key); return v; };
    auto with = [&](const char* key, nlohmann::json member) { auto v = good; v[key] = std::move(member); return v; };
    // Two keys under state or kind are refused even though each would be valid alone, because
    // nothing says which one counts. The interval must be a whole number, so 60.5 throws and is
    // not cut to 60.
    const Case cases[] = {
        {"no title", without("title")},
        {"no checkIns", without("checkIns")},
        {"no runsDay", without("runsDay")},
        {"two states", with("state", {{"active", nlohmann::json::object()}, {"done", nlohmann::json::object()}})},
        {"no known state", with("state", {{"sleeping", nlohmann::json::object()}})},
        {"two kinds", with("kind", {{"agent", {{"prompt", "a"}}}, {"priceWatch", {{"query", "b"}}}})},
        {"id not a UUID", with("id", "goal-1")},
        {"date as text", with("createdAt", "2025-03-01")},
        {"fractional interval", with("everyMinutes", 60.5)},
    };
    for (const auto& c : cases) EXPECT_ANY_THROW(Goal::fromJSON(c.value)) << c.name;
    // This is the counter-check: the same helper removes a member here and decoding succeeds, so
    // the throws above come from which member is gone.
    EXPECT_NO_THROW(Goal::fromJSON(without("lastRun"))) << "lastRun is optional";
}

TEST(GoalDay, IsTheLocalCalendarDay) {
    // The day depends on the process time zone, so the zone is pinned before any formatting.
    const testsupport::ScopedZone seoul("Asia/Seoul");
    EXPECT_EQ(Goals::dayFormat(1'741'100'400), "2025-03-05");  // 2025-03-04 15:00 UTC is 3/5 00:00 in Seoul
    // One second earlier it is 23:59:59 in Seoul, still the day before. Midnight itself belongs to
    // the new day.
    EXPECT_EQ(Goals::dayFormat(1'741'100'399), "2025-03-04");
}

class GoalStoreTest : public ::testing::Test {
protected:
    testsupport::TempFolder temp;
    // Built from temp, so it must stay declared after it. The folder is only named here and does
    // not exist until a store or a test creates it.
    fs::path root = temp.path() / "Agent" / "goals";
};

TEST_F(GoalStoreTest, AddCountsGoalsThatAreNotDoneAgainstTheLimit) {
    GoalStore store(root);
    const GoalState states[] = {{GoalState::Active{}}, {GoalState::Waiting{platform::newUUID()}},
                                {GoalState::Paused{"쉼", std::nullopt}}};
    // Cycling with i % 3 gives three goals each of active, waiting and paused. All nine count
    // against the limit.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(store.add(sampleGoal(1000 + i, states[i % 3])));
    // Finished goals take no place: 13 goals are stored now, yet the count stays at 9. The next
    // add brings it to 10 and is accepted, and the one after that is refused.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(store.add(sampleGoal(2000 + i, {GoalState::Done{}})));
    EXPECT_EQ(store.activeCount(), 9);
    EXPECT_TRUE(store.add(sampleGoal(3000)));
    EXPECT_EQ(store.activeCount(), 10);
    const auto refused = sampleGoal(3001);
    EXPECT_FALSE(store.add(refused));
    EXPECT_FALSE(fs::exists(root / (refused.id + ".json")));
    // Ten unfinished goals plus four finished ones; the refused goal is in neither the list nor
    // the folder.
    EXPECT_EQ(store.goals().size(), 14u);
}

TEST_F(GoalStoreTest, AddRefusesAKnownIdAndAnIdThatIsNoUUID) {
    GoalStore store(root);
    const auto goal = sampleGoal(1000);
    ASSERT_TRUE(store.add(goal));
    auto twin = sampleGoal(2000);
    // Same id but a different date: the second add must fail and leave the first goal as it was,
    // not act as an update.
    twin.id = goal.id;
    EXPECT_FALSE(store.add(twin));
    auto escaping = sampleGoal(3000);
    // The id becomes a file name under root, so one with path steps would name a file outside the
    // folder. Requiring a UUID rules that out before a path is built.
    escaping.id = "../../profile";
    EXPECT_FALSE(store.add(escaping));
    ASSERT_EQ(store.goals().size(), 1u);
    EXPECT_EQ(store.goals()[0], goal);
}

TEST_F(GoalStoreTest, NewGoalsGoLastUntilTheNextStartSortsThem) {
    const auto newer = sampleGoal(2000);
    const auto older = sampleGoal(1000);
    {
        GoalStore store(root);
        // Added in the reverse of their dates. The running store appends, so the older goal sits
        // at index 1 until the folder is read again.
        store.add(newer);
        store.add(older);
        ASSERT_EQ(store.goals().size(), 2u);
        EXPECT_EQ(store.goals()[1].id, older.id);
    }
    // Loading sorts by creation time, so 1000 now comes before 2000 whatever the order of adding
    // was.
    GoalStore reopened(root);
    ASSERT_EQ(reopened.goals().size(), 2u);
    EXPECT_EQ(reopened.goals()[0], older);
    EXPECT_EQ(reopened.goals()[1], newer);
}

TEST_F(GoalStoreTest, LoadsOnlyGoalFilesThatDecode) {
    const auto good = sampleGoal(1000);
    {
        GoalStore store(root);
        store.add(good);
    }
    // This file is valid JSON with a proper id as its name, so only the decoding of its state can
    // keep it out of the list.
    auto twoStates = sampleGoal(1500).toJSON();
    twoStates["state"] = {{"active", nlohmann::json::object()}, {"done", nlohmann::json::object()}};
    const auto twoStatesFile = root / (twoStates["id"].get<std::string>() + ".json");
    write(twoStatesFile, twoStates.dump());
    write(root / "usage.json", R"({"day":"2025-03-01","modelCalls":4})");
    write(root / (good.id + ".notes.md"), "메모");
    // The content is a whole goal, but the extension is in capitals, and only the exact .json
    // counts.
    write(root / (platform::newUUID() + ".JSON"), sampleGoal(1600).toJSON().dump());
    write(root / "broken.json", "{\"id\":");

    GoalStore store(root);
    ASSERT_EQ(store.goals().size(), 1u);
    EXPECT_EQ(store.goals()[0], good);
    // usage.json shares the folder and the extension with the goals. It is read as the usage
    // record and must not show up as a goal.
    EXPECT_EQ(store.usage(), (GoalStore::Usage{"2025-03-01", 4}));
    EXPECT_EQ(read(root / "broken.json"), "{\"id\":") << "an unreadable goal stays on disk untouched";
    EXPECT_TRUE(fs::exists(twoStatesFile));
}

TEST_F(GoalStoreTest, UsageStaysEmptyWhenItsFileDoesNotDecode) {
    fs::create_directories(root);
    // The day is present but modelCalls is not. Nothing is taken over in part: the day stays empty
    // as well.
    write(root / "usage.json", R"({"day":"2025-03-01"})");
    GoalStore store(root);
    EXPECT_EQ(store.usage(), (GoalStore::Usage{"", 0}));
}

TEST_F(GoalStoreTest, PauseMovesNextRunOnlyToALaterEnd) {
    struct Case { const char* name; std::optional<double> until; double nextRun; };
    // The result is the later of the two times: an end at 4000 leaves the run at 5000, and an end
    // at 9000 pushes it to 9000. Without an end the run time stays.
    const Case cases[] = {
        {"no end", std::nullopt, 5000},
        {"earlier end", 4000, 5000},
        {"same end", 5000, 5000},
        {"later end", 9000, 9000},
    };
    for (const auto& c : cases) {
        // A folder per case keeps the goals of earlier cases out of this store.
        testsupport::TempFolder folder;
        GoalStore store(folder.path());
        auto goal = sampleGoal(1000);
        goal.nextRun = 5000;
        store.add(goal);
        store.pause(goal.id, "직접 멈춤", c.until);
        const auto paused = store.goal(goal.id);
        ASSERT_TRUE(paused) << c.name;
        EXPECT_EQ(paused->state, (GoalState{GoalState::Paused{"직접 멈춤", c.until}})) << c.name;
        EXPECT_EQ(paused->nextRun, c.nextRun) << c.name;
        // A second store on the same folder reads the paused goal back from disk.
        EXPECT_EQ(GoalStore(folder.path()).goal(goal.id), paused) << c.name << ": the file follows";
    }
}

TEST_F(GoalStoreTest, AnnouncesEachChangeBeforeItHappens) {
    GoalStore store(root);
    const auto goal = sampleGoal(1000);
    std::vector<std::size_t> sizesSeen;
    auto subscription = store.willChange.connect([&] { sizesSeen.push_back(store.goals().size()); });
    store.add(goal);
    store.pause(goal.id, "쉼", std::nullopt);
    store.remove(goal.id);
    // The slot sees the list as it was before each step: empty before the add, then one goal
    // before the pause, and still one before the remove. A notice sent afterwards would give 1, 1,
    // 0.
    EXPECT_EQ(sizesSeen, (std::vector<std::size_t>{0, 1, 1}));
}

TEST_F(GoalStoreTest, UnknownIdsChangeAndWriteNothing) {
    GoalStore store(root);
    const auto goal = sampleGoal(1000);
    store.add(goal);
    int notices = 0;
    auto subscription = store.willChange.connect([&] { ++notices; });
    const auto stranger = sampleGoal(2000);
    store.update(stranger);
    store.pause(stranger.id, "쉼", 9000);
    store.cardResolved(platform::newUUID());
    // A listener is told only of real changes, so an unknown goal or a card nobody waits on must
    // return before the signal fires.
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(store.goals(), std::vector<Goal>{goal});
    EXPECT_FALSE(fs::exists(root / (stranger.id + ".json")));
}

// Opened where no goal was ever kept, the store makes no folder until it has a goal to keep: a
// run that only looks leaves no empty folder behind.
TEST_F(GoalStoreTest, TheFolderComesWithTheFirstGoal) {
    GoalStore store(root);
    const auto stranger = sampleGoal(1000);
    // None of these calls finds its goal. Each has to cope with a missing folder, and remove in
    // particular tries to delete files without creating the place they would be in.
    store.update(stranger);
    store.pause(stranger.id, "쉼", 9000);
    store.remove(stranger.id);
    store.cardResolved(platform::newUUID());
    EXPECT_TRUE(store.goals().empty());
    // The parent is checked, not just root, because creating root would have made both.
    EXPECT_FALSE(fs::exists(temp.path() / "Agent"));
    // The add succeeds with the very id that update was given, so update cannot have inserted it.
    ASSERT_TRUE(store.add(stranger));
    EXPECT_TRUE(fs::exists(root / (stranger.id + ".json")));
}

TEST_F(GoalStoreTest, CardResolvedWakesEveryGoalWaitingOnThatCard) {
    GoalStore store(root);
    const auto card = platform::newUUID();
    const auto first = sampleGoal(1000, {GoalState::Waiting{card}});
    const auto second = sampleGoal(2000, {GoalState::Waiting{card}});
    const auto other = sampleGoal(3000, {GoalState::Waiting{platform::newUUID()}});
    for (const auto& g : {first, second, other}) store.add(g);
    // Two goals share the card and both wake, so the search must not stop at the first match. The
    // third waits on another card and keeps its state.
    store.cardResolved(card);
    EXPECT_EQ(store.goal(first.id)->state, GoalState{GoalState::Active{}});
    EXPECT_EQ(store.goal(second.id)->state, GoalState{GoalState::Active{}});
    EXPECT_EQ(store.goal(other.id)->state, other.state);
    EXPECT_EQ(GoalStore(root).goal(second.id)->state, GoalState{GoalState::Active{}});
}

TEST_F(GoalStoreTest, RemoveDeletesBothFilesEvenForAGoalNotInTheList) {
    GoalStore store(root);
    const auto goal = sampleGoal(1000);
    store.add(goal);
    write(GoalNotes::of(root, goal.id).url, "메모");
    const auto stray = platform::newUUID();
    // Written after the store was opened, so the list does not contain this goal. Removal has to
    // work from the id alone.
    write(root / (stray + ".json"), "{}");
    write(GoalNotes::of(root, stray).url, "메모");

    store.remove(goal.id);
    store.remove(stray);
    EXPECT_TRUE(store.goals().empty());
    for (const auto& id : {goal.id, stray}) {
        EXPECT_FALSE(fs::exists(root / (id + ".json"))) << id;
        EXPECT_FALSE(fs::exists(GoalNotes::of(root, id).url)) << id;
    }
    EXPECT_TRUE(GoalStore(root).goals().empty());
}

TEST_F(GoalStoreTest, FilesArePrivate) {
    GoalStore store(root);
    const auto goal = sampleGoal(1000);
    store.add(goal);
    // The mask keeps the nine permission bits and drops the special ones. The folder must be 0700
    // and the goal file 0600, whatever the umask of the process.
    EXPECT_EQ(fs::status(root).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(root / (goal.id + ".json")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace kettlemoor
