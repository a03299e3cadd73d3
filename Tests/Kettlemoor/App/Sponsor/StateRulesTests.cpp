/*
 * Checks the sponsor feature's stored state and the pure rules that work on it. The state tests
 * share one pair of helpers: storedState() is the JSON and expectedState() the same record in
 * memory, so decoding, encoding and damaged input are all measured against the same values. The
 * rule tests are tables of inputs and results for choosing a card, building its link, naming a day
 * and choosing a text colour. They pass in the cards, hosts, dates and calendar they need, so no
 * result depends on the clock or the time zone of the machine.
 */
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "Kettlemoor/App/Sponsor/SponsorRules.hpp"
#include "Kettlemoor/App/Sponsor/SponsorState.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using Date = SponsorState::Date;

// 2001-01-01 00:00:00 UTC, from which stored dates count.
constexpr double epoch2001 = 978'307'200;

// Must describe the same record as expectedState(). The values differ from the defaults, and the
// four counters in stats differ from each other, so a dropped or swapped field shows up. Dates
// appear both as whole numbers and with fractions because both forms have to be read.
json storedState() {
    return {{"on", false},
            {"frequency", "sometimes"},
            {"firstSeen", 100.5},
            {"introduced", true},
            {"day", "2026-12-01"},
            {"offersToday", 3},
            {"rewardsToday", 1},
            {"stoppedDay", "2026-11-30"},
            {"lastOfferAt", 200},
            {"ignoredStreak", 4},
            {"backoff", 2},
            {"lastShown", {{"tea", 300}, {"shop", 400.25}}},
            {"stats", {{"offers", 5}, {"opens", 6}, {"completes", 7}, {"clicks", 8}}}};
}

// Stored dates are seconds since 2001 while Date is built here from seconds since 1970, so each
// one gets epoch2001 added: 100.5 becomes 978307300.5.
SponsorState expectedState() {
    SponsorState state;
    state.on = false;
    state.frequency = SponsorFrequency::sometimes;
    state.firstSeen = Date{epoch2001 + 100.5};
    state.introduced = true;
    state.day = "2026-12-01";
    state.offersToday = 3;
    state.rewardsToday = 1;
    state.stoppedDay = "2026-11-30";
    state.lastOfferAt = Date{epoch2001 + 200};
    state.ignoredStreak = 4;
    state.backoff = 2;
    state.lastShown = {{"tea", Date{epoch2001 + 300}}, {"shop", Date{epoch2001 + 400.25}}};
    state.stats = {5, 6, 7, 8};
    return state;
}

TEST(SponsorState, DecodesEachKeyOnItsOwnSoOneBadFieldKeepsTheRest) {
    EXPECT_EQ(SponsorState::decoded(storedState().dump()), expectedState());

    using Edit = std::function<void(json&, SponsorState&)>;
    // Each edit damages one key in the JSON and sets the result expected for that field alone.
    // Out-of-range backoff is pulled to the nearest bound (9 to 5, -2 to 0), while a value of the
    // wrong type falls back to the default. The stats and lastShown groups fall back whole: one
    // bad entry clears the group.
    const std::pair<const char*, Edit> cases[] = {
        {"backoff 9 is clamped", [](json& j, SponsorState& s) { j["backoff"] = 9; s.backoff = 5; }},
        {"backoff -2 is clamped", [](json& j, SponsorState& s) { j["backoff"] = -2; s.backoff = 0; }},
        {"unknown frequency", [](json& j, SponsorState& s) { j["frequency"] = "often"; s.frequency = SponsorFrequency::normal; }},
        {"on as text", [](json& j, SponsorState& s) { j["on"] = "false"; s.on = true; }},
        {"stats without clicks", [](json& j, SponsorState& s) { j["stats"].erase("clicks"); s.stats = {}; }},
        {"stats counter as text", [](json& j, SponsorState& s) { j["stats"]["opens"] = "6"; s.stats = {}; }},
        {"day as number", [](json& j, SponsorState& s) { j["day"] = 20261201; s.day = ""; }},
        {"offersToday null", [](json& j, SponsorState& s) { j["offersToday"] = nullptr; s.offersToday = 0; }},
        {"ignoredStreak with a fraction", [](json& j, SponsorState& s) { j["ignoredStreak"] = 1.5; s.ignoredStreak = 0; }},
        {"introduced as 1", [](json& j, SponsorState& s) { j["introduced"] = 1; s.introduced = false; }},
        {"firstSeen as text", [](json& j, SponsorState& s) { j["firstSeen"] = "yesterday"; s.firstSeen.reset(); }},
        {"one bad lastShown date empties the map",
         [](json& j, SponsorState& s) { j["lastShown"]["shop"] = "soon"; s.lastShown.clear(); }},
        {"lastShown as array", [](json& j, SponsorState& s) { j["lastShown"] = json::array(); s.lastShown.clear(); }},
        {"unknown keys are ignored", [](json& j, SponsorState&) { j["extra"] = {1, 2}; }},
    };
    for (const auto& [name, edit] : cases) {
        // Fresh copies for each case keep one edit from leaking into the next.
        json stored = storedState();
        SponsorState expected = expectedState();
        edit(stored, expected);
        EXPECT_EQ(SponsorState::decoded(stored.dump()), expected) << name;
    }

    // An empty object is a valid state with all defaults. Text that is no JSON object gives
    // nullopt instead, so a caller can tell the two apart.
    EXPECT_EQ(SponsorState::decoded("{}"), SponsorState{});
    for (const char* notAnObject : {"", "not json", "[1,2]", "\"on\"", "7"}) {
        EXPECT_EQ(SponsorState::decoded(notAnObject), std::nullopt) << notAnObject;
    }
}

TEST(SponsorState, EncodesInFieldOrderWithDatesFrom2001AndWithoutEmptyDates) {
    const json fresh = json::parse(SponsorState{}.encoded());
    std::vector<std::string> keys;
    // The plain json type sorts its keys, so the written order can be seen only through
    // ordered_json. firstSeen and lastOfferAt are absent from the expected keys because unset
    // dates are left out.
    const auto ordered = nlohmann::ordered_json::parse(SponsorState{}.encoded());
    for (const auto& [key, value] : ordered.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"on", "frequency", "introduced", "day", "offersToday", "rewardsToday",
                                              "stoppedDay", "ignoredStreak", "backoff", "lastShown", "stats"}));
    EXPECT_EQ(fresh["on"], true);
    EXPECT_EQ(fresh["frequency"], "normal");
    EXPECT_EQ(fresh["lastShown"], json::object());
    EXPECT_EQ(fresh["stats"], json::parse(R"({"offers":0,"opens":0,"completes":0,"clicks":0})"));

    const SponsorState full = expectedState();
    const json written = json::parse(full.encoded());
    // This comparison ignores key order and treats 200 and 200.0 as equal, so it checks the values
    // and not their spelling.
    EXPECT_EQ(written, storedState());
    EXPECT_EQ(SponsorState::decoded(full.encoded()), full);
}

TEST(SponsorState, RollStartsANewDayOnlyWhenTheStoredDaySortsBefore) {
    struct Case {
        const char* stored;
        const char* today;
        bool rolls;
    };
    // Day keys are compared as text, which works because year, month and day have fixed widths.
    // The empty day of a fresh state sorts before any date and therefore rolls. A stored day later
    // than today keeps its counters, so turning the clock back does not earn a new allowance.
    const Case cases[] = {
        {"", "2026-12-01", true},
        {"2026-11-30", "2026-12-01", true},
        {"2026-12-01", "2026-12-01", false},
        {"2026-12-02", "2026-12-01", false},  // the clock went back
    };
    for (const auto& c : cases) {
        SponsorState state;
        state.day = c.stored;
        state.offersToday = 2;
        state.rewardsToday = 2;
        EXPECT_EQ(state.roll(c.today), c.rolls) << c.stored;
        EXPECT_EQ(state.day, c.rolls ? c.today : c.stored);
        EXPECT_EQ(state.rewardsToday, c.rolls ? 0 : 2);
        EXPECT_EQ(state.offersToday, c.rolls ? 0 : 2);
    }
}

// Fills in just the id and the address. The default address is on the host that the link test
// allows.
SponsorCard card(std::string id, std::string url = "https://tea.example/cup") {
    SponsorCard card;
    card.id = std::move(id);
    card.url = std::move(url);
    return card;
}

TEST(SponsorRules, PickBringsNeverShownCardsFirstThenTheOldest) {
    const std::vector<SponsorCard> cards{card("a"), card("b"), card("c")};
    using Shown = std::map<std::string, Date, std::less<>>;
    struct Case {
        const char* name;
        Shown shown;
        std::optional<std::string> expected;
    };
    // When all cards have been shown, the smallest date wins: with a at 30, b at 10 and c at 20
    // the pick is b. In the last case "gone" has the oldest date, 1, but it is not in the card
    // list and so must not affect the choice.
    const Case cases[] = {
        {"nothing shown", {}, "a"},
        {"only the second shown", {{"b", Date{10}}}, "a"},
        {"first two shown", {{"a", Date{10}}, {"b", Date{5}}}, "c"},
        {"all shown: the oldest", {{"a", Date{30}}, {"b", Date{10}}, {"c", Date{20}}}, "b"},
        {"a tie goes to the earlier card", {{"a", Date{30}}, {"b", Date{10}}, {"c", Date{10}}}, "b"},
        {"ids no longer listed change nothing",
         {{"a", Date{30}}, {"b", Date{20}}, {"c", Date{25}}, {"gone", Date{1}}}, "b"},
    };
    for (const auto& c : cases) {
        const auto picked = SponsorRules::pick(cards, c.shown);
        EXPECT_EQ(picked ? std::optional(picked->id) : std::nullopt, c.expected) << c.name;
    }
    EXPECT_EQ(SponsorRules::pick({}, {}), std::nullopt);
}

TEST(SponsorRules, LinkReplacesTrackingItemsAndKeepsTheRestAsWritten) {
    const std::vector<std::string> hosts{"tea.example"};
    struct Case {
        const char* url;
        std::optional<std::string> expected;
    };
    const std::string ours = "utm_source=bramblewick&utm_medium=sponsor_friend&utm_campaign=tea";
    // Tracking names are matched without regard to case and after percent-decoding, so UTM_SOURCE
    // and utm%5Fmedium are both removed. Other items keep their exact spelling, such as %2B and +,
    // and the new items go before the fragment. A host not in the list, plain http or an explicit
    // port 8443 gives no link.
    const Case cases[] = {
        {"https://tea.example/cup?x=1&UTM_SOURCE=old&utm_term=t", "https://tea.example/cup?x=1&" + ours},
        {"https://tea.example/cup", "https://tea.example/cup?" + ours},
        {"https://tea.example/cup?a=1%2B2&b=x+y#menu", "https://tea.example/cup?a=1%2B2&b=x+y&" + ours + "#menu"},
        {"https://tea.example/cup?utm%5Fmedium=mail&k", "https://tea.example/cup?k&" + ours},
        {"https://other.example/cup", std::nullopt},
        {"http://tea.example/cup", std::nullopt},
        {"https://tea.example:8443/cup", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SponsorRules::link(card("tea", c.url), hosts), c.expected) << c.url;
    }
}

TEST(SponsorRules, DayKeysFollowTheCalendarsOwnDays) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the time zone, so nothing here deletes it. ICU calls do
    // nothing when handed a failed status, which is why status has to start as U_ZERO_ERROR.
    icu::GregorianCalendar seoul(icu::TimeZone::createTimeZone("Asia/Seoul"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    using std::chrono::system_clock;
    // 2025-03-01 00:00:30 in Seoul is 2025-02-28 15:00:30 UTC.
    const auto justAfterMidnight = system_clock::from_time_t(1'740'754'830);
    // 23 hours later it is 23:00:30 on the same Seoul day, and one minute before the start it is
    // 23:59:30 on the day before. A key made from UTC would fail the first check, since it is
    // still 28 February there.
    const auto sameDayLater = justAfterMidnight + std::chrono::hours(23);
    const auto justBefore = justAfterMidnight - std::chrono::minutes(1);
    EXPECT_EQ(SponsorRules::day(justAfterMidnight, seoul), "2025-03-01");
    EXPECT_EQ(SponsorRules::day(sameDayLater, seoul), "2025-03-01");
    EXPECT_EQ(SponsorRules::day(justBefore, seoul), "2025-02-28");
}

TEST(SponsorRules, LuminanceChoosesAReadableTextColour) {
    struct Case {
        const char* color;
        double luminance;
        const char* text;
    };
    const Case cases[] = {
        {"#FFFFFF", 1, "#1E1E1E"},
        {"#000000", 0, "#FFFFFF"},                // contrast 21
        {"#808080", 0.2158605, "#1E1E1E"},        // contrast about 3.95
        {"not a colour", 0.2158605, "#1E1E1E"},   // read as the same mid grey
        {"#FFF59D", 0.8900, "#1E1E1E"},           // pale yellow
        {"#1E3A8A", 0.0514, "#FFFFFF"},
    };
    for (const auto& c : cases) {
        // The table holds rounded luminances, hence the tolerance.
        EXPECT_NEAR(SponsorRules::luminance(c.color), c.luminance, 1e-3) << c.color;
        EXPECT_EQ(SponsorRules::textColor(c.color), c.text) << c.color;
    }
    // White text on this grey has a contrast of 1.05 / (0.2159 + 0.05), about 3.95, and the table
    // expects dark text there.
    const double grey = SponsorRules::luminance("#808080");
    EXPECT_NEAR(1.05 / (grey + 0.05), 3.95, 0.01);
}

}  // namespace
}  // namespace kettlemoor
