/*
 * Pins down how a PetState is created, written as JSON and read back. Most tests go through the
 * decode helpers, which fix the calendar to Seoul so that expected day numbers don't depend on the
 * machine. Stored dates and dates in memory differ by k2001, so expectations on a stored record
 * add it and expectations on written JSON subtract it. Reading is lenient: apart from the update
 * time, a member that can't be read falls back to a new pet's value instead of failing the record.
 * The calendar tests cover the day numbers that the rest relies on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Pet/PetState.hpp"
#include "PetTestSupport.hpp"

using namespace kettlemoor;
using pettest::seoul;

namespace {

// Stored dates count from 2001-01-01 00:00:00 UTC.
constexpr double k2001 = 978'307'200;

// Reads the whole file as bytes. A file that can't be opened gives an empty string, which decode
// turns into an empty optional.
std::string fixture(const char* name) {
    std::ifstream file(std::string(BW_FIXTURES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::optional<PetState> decode(const std::string& json) { return PetState::decode(json, seoul()); }

// A record with "updated" and the given members.
std::optional<PetState> decodeWith(const std::string& members) {
    // With no members this is the smallest record that can be read. Its 787'000'000 becomes
    // 1'765'307'200 in memory once k2001 is added.
    return decode(R"({"updated": 787000000)" + (members.empty() ? "" : ", " + members) + "}");
}

}  // namespace

TEST(PetState, ANewPetHasTheStarterRoom) {
    const PetState pet(pettest::onDay(20'455), seoul());
    EXPECT_DOUBLE_EQ(pet.food, 80);
    EXPECT_EQ(pet.level, 1);
    EXPECT_EQ(pet.owned, (std::set<std::string>{"paper-cream", "floor-wood", "bed"}));
    // Written out slot by slot: only index 3 is filled, and an empty pair of braces stands for an
    // empty slot.
    EXPECT_EQ(pet.slots, (std::array<std::optional<std::string>, 6>{{{}, {}, {}, "bed", {}, {}}}));
    EXPECT_EQ(pet.today.day, 20'455);
    EXPECT_EQ(pet.lastCare, pet.updated);
}

TEST(PetState, DayNumbersCountLocalDaysWithoutGaps) {
    const LocalCalendar newYork("America/New_York");
    struct Case {
        const LocalCalendar* calendar;
        const char* when;
        double date;
        std::int64_t day;
    };
    // The first day starts at -32'400 in Seoul, so a minute earlier must round down to -1; plain
    // integer division would give 0 for both. In New York, 00:30 and 23:30 on 8 March lie only
    // 79'200 s (22 hours) apart because the clocks skip an hour, yet both belong to day 20'520.
    const Case cases[] = {
        {&seoul(), "1970-01-01 09:00 Seoul", 0, 0},
        {&seoul(), "1970-01-01 00:00 Seoul", -9 * 3'600, 0},
        {&seoul(), "1969-12-31 23:59 Seoul", -9 * 3'600 - 60, -1},
        {&seoul(), "2026-01-01 00:00 Seoul", 20'454 * 86'400.0 - 9 * 3'600, 20'454},
        {&seoul(), "2025-12-31 23:59 Seoul", 20'454 * 86'400.0 - 9 * 3'600 - 60, 20'453},
        // Around the spring change in New York: 8 and 9 March 2026 are consecutive days.
        {&newYork, "2026-03-08 00:30 New York", 1'772'947'800, 20'520},
        {&newYork, "2026-03-08 23:30 New York", 1'773'027'000, 20'520},
        {&newYork, "2026-03-09 00:30 New York", 1'773'030'600, 20'521},
    };
    for (const auto& c : cases) EXPECT_EQ(PetState::dayNumber(c.date, *c.calendar), c.day) << c.when;
}

TEST(PetState, ADayEarlierKeepsTheLocalTimeOfDay) {
    const LocalCalendar newYork("America/New_York");
    const double monday8am = 1'773'057'600;  // 2026-03-09 08:00 EDT
    EXPECT_DOUBLE_EQ(newYork.daysBefore(monday8am, 1), 1'772'971'200);  // 2026-03-08 08:00 EDT
    // The second step back is only 82'800 s, since 8 March has 23 hours. Subtracting 2 * 86'400
    // would land on 07:00 EST instead.
    EXPECT_DOUBLE_EQ(newYork.daysBefore(monday8am, 2), 1'772'888'400);  // 2026-03-07 08:00 EST
}

TEST(PetState, ReadsAStoredRecord) {
    const auto pet = decode(fixture("pet-state-stored.json"));
    ASSERT_TRUE(pet);
    EXPECT_DOUBLE_EQ(pet->food, 61.5);
    EXPECT_DOUBLE_EQ(pet->mood, 150) << "read as stored, no range checks";
    EXPECT_EQ(pet->coins, 240);
    EXPECT_DOUBLE_EQ(pet->updated, 787'000'300 + k2001);
    EXPECT_DOUBLE_EQ(pet->lastCare, 787'000'000.5 + k2001);
    // awaySince is optional, so comparing it with a plain number also demands that it is set. The
    // same goes for lastAttendDay, focus and activeSince below.
    EXPECT_EQ(pet->awaySince, 787'000'100 + k2001);
    EXPECT_TRUE(pet->adopted);
    EXPECT_EQ(pet->slots[1], "clock");
    EXPECT_EQ(pet->today.counts, (std::map<PetMissionKind, std::int64_t>{{PetMissionKind::feed, 2},
                                                                          {PetMissionKind::wash, 1}}));
    EXPECT_EQ(pet->today.done, (std::set<PetMissionKind>{PetMissionKind::feed, PetMissionKind::wash}));
    EXPECT_EQ(pet->today.bonus, 5);
    ASSERT_EQ(pet->diary.size(), 2u);
    EXPECT_EQ(pet->diary[0].text, "밥 2번. 코인 12개.");
    EXPECT_DOUBLE_EQ(pet->diary[1].date, 788'832'000 + k2001);
    EXPECT_EQ(pet->focusLog, (std::map<std::int64_t, std::int64_t>{{20'450, 2}, {20'452, 1}}));
    EXPECT_EQ(pet->lastAttendDay, 20'455);
    EXPECT_EQ(pet->focus, (PetFocus{PetFocus::Mode::rest, 787'001'000 + k2001}));
    EXPECT_EQ(pet->activeSince, 787'000'200 + k2001);
    EXPECT_TRUE(pet->hungryNoted);
}

TEST(PetState, WritesTheStoredForm) {
    PetState pet(1'700'000'000.25, seoul());
    pet.today.counts = {{PetMissionKind::pet, 1}, {PetMissionKind::feed, 2}};
    pet.focusLog = {{19'000, 3}};
    // Parsed again before comparing, so spacing and the order of object members don't matter,
    // while the order inside arrays still does.
    const auto json = nlohmann::json::parse(pet.json());
    EXPECT_DOUBLE_EQ(json["updated"].get<double>(), 1'700'000'000.25 - k2001);
    // Counts are stored as one flat list of name and number in turn, in the order of the map's
    // keys: feed comes first although pet was given first. The focus log, keyed by day number, is
    // an object whose keys are texts.
    EXPECT_EQ(json["today"]["counts"], nlohmann::json::parse(R"(["feed", 2, "pet", 1])"));
    EXPECT_EQ(json["focusLog"], nlohmann::json::parse(R"({"19000": 3})"));
    EXPECT_EQ(json["slots"], nlohmann::json::parse(R"([null, null, null, "bed", null, null])"));
    for (const char* empty : {"awaySince", "lastAttendDay", "focus", "activeSince"}) {
        EXPECT_FALSE(json.contains(empty)) << empty;
    }
    // A member added to the stored form changes this number, so a new one can't slip in without
    // the test being looked at.
    EXPECT_EQ(json.size(), 21u) << "the 25 members less the four empty ones";
}

TEST(PetState, EveryMemberSurvivesARoundTrip) {
    auto pet = *decode(fixture("pet-state-stored.json"));
    // The long fraction makes the comparison depend on the written precision: the date must
    // survive both the shift by k2001 and the trip through text exactly.
    pet.updated += 0.123456789;
    EXPECT_EQ(decode(pet.json()), pet);
    const PetState fresh(1'700'000'000, seoul());
    EXPECT_EQ(decode(fresh.json()), fresh);
}

TEST(PetState, OnlyARecordWithoutAValidUpdateFailsToRead) {
    // The outermost value must be an object, and "updated" must be there as a number. A record
    // with other good members but no update time is refused too.
    const char* cases[] = {
        "", "not json", "[]", "42", R"({"food": 3})", R"({"updated": "yesterday"})", R"({"updated": null})",
    };
    for (const char* text : cases) EXPECT_FALSE(decode(text)) << text;
}

TEST(PetState, ABadMemberKeepsTheNewPetsValue) {
    const auto fresh = *decodeWith("");
    // Two defaults are derived from the record rather than fixed: the last care equals the update
    // time, and today is the local day of that time.
    EXPECT_DOUBLE_EQ(fresh.lastCare, fresh.updated);
    EXPECT_EQ(fresh.today.day, PetState::dayNumber(fresh.updated, seoul()));

    struct Case {
        const char* members;
        std::function<bool(const PetState&)> holds;
    };
    // Whole numbers may be written as 3.0 but not 2.5, and 2^64 - 1 is too large for coins. In
    // owned, slots, focusLog and done, one bad element drops the whole member. A short slots list
    // leaves the remaining slots empty, even the bed's, and surplus entries are ignored. Counts
    // are read as an object or as a flat list: unknown missions are skipped, a repeated one takes
    // its last number, and a bad number in the list keeps only the pairs before it. A bad day
    // discards all of today, a missing day reads as 0.
    const Case cases[] = {
        {R"("food": "full", "mood": 12)", [](const PetState& p) { return p.food == 80 && p.mood == 12; }},
        {R"("level": 2.5, "xp": 3.0)", [](const PetState& p) { return p.level == 1 && p.xp == 3; }},
        {R"("coins": 18446744073709551615)", [](const PetState& p) { return p.coins == 0; }},
        {R"("adopted": 1)", [](const PetState& p) { return !p.adopted; }},
        {R"("awaySince": "now")", [](const PetState& p) { return !p.awaySince; }},
        {R"("owned": ["bed", 3])", [](const PetState& p) { return p.owned.size() == 3; }},
        {R"("slots": ["a"])", [](const PetState& p) { return p.slots[0] == "a" && !p.slots[3] && !p.slots[5]; }},
        {R"("slots": [])", [](const PetState& p) { return !p.slots[3]; }},
        {R"("slots": ["a", "b", "c", "d", "e", "f", "g", "h"])",
         [](const PetState& p) { return p.slots[5] == "f"; }},
        {R"("slots": ["a", 1])", [](const PetState& p) { return p.slots[3] == "bed"; }},
        {R"("focusLog": {"12": 1, "x": 2})", [](const PetState& p) { return p.focusLog.empty(); }},
        {R"("focus": {"mode": "work"})", [](const PetState& p) { return !p.focus; }},
        {R"("focus": {"mode": "nap", "endsAt": 1})", [](const PetState& p) { return !p.focus; }},
        {R"("lastAttendDay": "monday")", [](const PetState& p) { return !p.lastAttendDay; }},
        {R"("today": {"day": 77, "counts": {"feed": 2, "dance": 1}})",
         [](const PetState& p) { return p.today.day == 77 && p.today.counts.size() == 1 &&
                                        p.today.counts.at(PetMissionKind::feed) == 2; }},
        {R"("today": {"day": 77, "counts": ["feed", 2, "pet", "x", "wash", 1]})",
         [](const PetState& p) { return p.today.counts.size() == 1 && p.today.counts.at(PetMissionKind::feed) == 2; }},
        {R"("today": {"day": 77, "counts": ["dance", 4, "feed", 1, "feed", 3]})",
         [](const PetState& p) { return p.today.counts.size() == 1 && p.today.counts.at(PetMissionKind::feed) == 3; }},
        {R"("today": {"day": 77, "counts": {"feed": "two"}})", [](const PetState& p) { return p.today.counts.empty(); }},
        {R"("today": {"day": 77, "done": ["feed", "dance"], "coins": "x", "bonus": 4})",
         [](const PetState& p) { return p.today.done == std::set<PetMissionKind>{PetMissionKind::feed} &&
                                        p.today.coins == 0 && p.today.bonus == 4; }},
        {R"("today": {"day": 77, "done": ["feed", 3]})", [](const PetState& p) { return p.today.done.empty(); }},
        {R"("today": {"day": "x", "coins": 9})",
         [](const PetState& p) { return p.today.day == PetState::dayNumber(p.updated, seoul()) && p.today.coins == 0; }},
        {R"("today": {"coins": 9})", [](const PetState& p) { return p.today.day == 0 && p.today.coins == 9; }},
    };
    for (const auto& c : cases) {
        const auto pet = decodeWith(c.members);
        // A damaged member must never cost the record, so each case has to decode before its value
        // is checked.
        ASSERT_TRUE(pet) << c.members;
        EXPECT_TRUE(c.holds(*pet)) << c.members;
    }
}

// One damaged diary entry must not cost the other days of the diary.
TEST(PetState, AMalformedDiaryEntryIsLeftOutAlone) {
    // The second entry has no text and the third has a day that is no number. Both go, while their
    // neighbours keep their order and the coins beside the diary are still read.
    const auto pet = decodeWith(R"("coins": 7, "diary": [
        {"day": 3, "date": 10, "text": "first"},
        {"day": 2, "date": 9},
        {"day": "one", "date": 8, "text": "third"},
        {"day": 1, "date": 7, "text": "fourth"}])");
    ASSERT_TRUE(pet);
    ASSERT_EQ(pet->diary.size(), 2u);
    EXPECT_EQ(pet->diary[0].text, "first");
    EXPECT_EQ(pet->diary[1].text, "fourth");
    EXPECT_EQ(pet->coins, 7);
}

TEST(PetState, TitlesOfMissionsStagesAndGauges) {
    EXPECT_EQ(title(PetMissionKind::breaks), "쉬는 시간 3번 갖기");
    EXPECT_EQ(title(PetMissionKind::speedTest), "인터넷 속도 1번 재기");
    EXPECT_EQ(title(PetStage::flowers), "꽃 화관");
    EXPECT_EQ(title(PetGauge::energy), "기운");
    // The event's name is the bare kind; the mission and the 10 passed with it don't appear.
    EXPECT_EQ(PetEvent::missionDone(PetMissionKind::feed, 10).name(), "missionDone");
}
