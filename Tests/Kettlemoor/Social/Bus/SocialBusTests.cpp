/*
 * Exercises a SocialBus against in-memory settings and a manual clock. Each test builds a Hub,
 * which fills the store, constructs the bus over it, sets the time and installs callbacks that
 * record outgoing messages and meet notes. Friends are written straight into the bus's own lists;
 * then a call such as setTodayLine, shareNote or received is made, and the test checks the
 * recordings, the store or the cards and notes the bus returns.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

namespace {

// Seconds since 1970: 15:06:40 UTC on 15 June 2025. The local date depends on the machine's time
// zone, so expectations call WorkHours::day(kNow) instead of spelling out a day.
constexpr double kNow = 1'750'000'000;

// The first local midnight after a moment.
double midnightAfter(double moment) {
    const std::time_t seconds = static_cast<std::time_t>(moment);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    // mktime normalises a day that overflows: 30 June becomes 31 June here and comes back as 1
    // July.
    local.tm_mday += 1;
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // A negative flag makes mktime work out daylight saving for the new date. Keeping the flag of
    // the starting moment could shift the result by an hour when the clocks change in between.
    local.tm_isdst = -1;
    return double(std::mktime(&local));
}

// A hub over a memory store whose friend link and meet record what they are given.
struct Hub {
    // Members are constructed in declaration order. Lunch takes the store, and the bus takes the
    // store, lunch and queue, so these four must stay in an order that builds each one before it
    // is used.
    std::shared_ptr<platform::MemorySettingsStore> store;
    platform::ManualQueue queue;
    Lunch lunch;
    SocialBus bus;
    std::vector<std::pair<std::string, nlohmann::json>> sent;
    std::vector<FriendNote> toMeet;

    explicit Hub(const std::vector<LunchPick>& picks = {})
        : store(withHistory(picks)), lunch(store), bus(store, lunch, queue) {
        queue.clock().setNow(kNow);
        bus.setLink([this](const std::string& id, const std::string& json) {
            // A message that is not JSON makes parse throw, so sent holds only messages that
            // parsed.
            sent.emplace_back(id, nlohmann::json::parse(json));
            return true;
        });
        bus.setMeet({.note = [this](const FriendNote& note) { toMeet.push_back(note); return true; }, .doodle = {}});
    }

    static std::shared_ptr<platform::MemorySettingsStore> withHistory(const std::vector<LunchPick>& picks) {
        auto store = std::make_shared<platform::MemorySettingsStore>();
        // Without picks the key stays absent, which is a different start from a stored empty list.
        if (!picks.empty()) {
            const std::string json = nlohmann::json(picks).dump();
            store->set("lunch.history", platform::SettingsValue::Data(json.begin(), json.end()));
        }
        return store;
    }

    // Edits copies of the bus's lists and sets them back, with no exchange between peers. A
    // version of nullopt leaves no entry in versions at all, so a test can tell an unknown version
    // from a low one.
    void pair(const std::string& id, const std::string& nickname, bool online, std::optional<std::int64_t> version,
              OfficeStatus status = OfficeStatus::working) {
        auto list = bus.friends.get();
        list.push_back({id, nickname, {}, status, kNow});
        bus.friends.set(std::move(list));
        if (online) {
            auto ids = bus.online.get();
            ids.insert(id);
            bus.online.set(std::move(ids));
        }
        if (version) bus.versions[id] = *version;
    }

    // Keeps the order of sending and any repeats, so a comparison also catches a wrong order or a
    // message sent twice.
    std::vector<std::string> recipients() const {
        std::vector<std::string> ids;
        for (const auto& [id, message] : sent) ids.push_back(id);
        return ids;
    }
};

}  // namespace

TEST(SocialBusLine, ASavedLineLapsesAtLocalMidnight) {
    Hub hub;
    const double midnight = midnightAfter(kNow);
    // Saved 60 seconds before midnight and then read at two moments. The lapse is decided on
    // reading, from the time passed in, while the stored text stays as it was.
    hub.bus.setTodayLine("퇴근하고 싶다", midnight - 60);
    EXPECT_EQ(hub.bus.todayLine(midnight - 60), "퇴근하고 싶다");
    EXPECT_EQ(hub.bus.todayLine(midnight), "");
    EXPECT_EQ(hub.bus.myNote(midnight).line, std::nullopt);
    EXPECT_EQ(hub.bus.myNote(midnight).day, WorkHours::day(midnight));
    EXPECT_EQ(hub.store->string("social.line"), "퇴근하고 싶다") << "nothing is rewritten at midnight";
}

TEST(SocialBusLine, SetTodayLineCleansStoresAnnouncesAndShares) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    // Cleaning trims the ends, cuts 41 letters to 40, drops a line break without putting a space
    // in its place, and removes invisible characters such as U+202E and U+200B.
    const Case cases[] = {
        {"  오늘은 칼퇴  ", "오늘은 칼퇴"},
        {"     ", ""},
        {std::string(41, 'a'), std::string(40, 'a')},
        {"첫 줄\n둘째 줄", "첫 줄둘째 줄"},
        {"\u202E거꾸로\u200B", "거꾸로"},
    };
    for (const auto& c : cases) {
        Hub hub;
        // An online friend with version 3 qualifies for notes, so each call must produce exactly
        // one message.
        hub.pair("f1", "nabi", true, 3);
        int announced = 0;
        auto watch = hub.bus.willChange.connect([&] { ++announced; });
        hub.bus.setTodayLine(c.typed, kNow);
        EXPECT_EQ(hub.store->string("social.line"), c.stored) << c.typed;
        EXPECT_EQ(hub.store->string("social.lineDay"), WorkHours::day(kNow));
        // Two settings are written, the line and its day, yet listeners hear of the change once.
        EXPECT_EQ(announced, 1);
        ASSERT_EQ(hub.sent.size(), 1u) << c.typed;
        const auto& note = hub.sent[0].second.at("note").at("_0");
        EXPECT_EQ(note.contains("line"), !c.stored.empty()) << "an empty line travels as no line";
        ASSERT_EQ(hub.toMeet.size(), 1u);
        EXPECT_EQ(hub.toMeet[0].line, c.stored.empty() ? std::nullopt : std::optional(c.stored));
    }
}

TEST(SocialBusLine, AskLineSavesWhatIsTypedAndNothingWhenCancelled) {
    Hub hub;
    hub.bus.setTodayLine("처음", kNow);
    std::string shown;
    // The prompt captures this by reference, so assigning a new answer later changes what the next
    // question returns.
    std::optional<std::string> answer = std::nullopt;
    hub.bus.setLinePrompt([&](const std::string& current) {
        shown = current;
        return answer;
    });
    hub.bus.askLine();
    EXPECT_EQ(shown, "처음");
    EXPECT_EQ(hub.bus.todayLine(kNow), "처음");
    // The one note comes from the setTodayLine call at the start.
    EXPECT_EQ(hub.toMeet.size(), 1u) << "a cancelled question shares nothing";

    answer = std::string(" 바꾼 말 ");
    hub.bus.askLine();
    EXPECT_EQ(hub.bus.todayLine(kNow), "바꾼 말");
    EXPECT_EQ(hub.toMeet.size(), 2u);
}

TEST(SocialBusNote, MyNoteCarriesTheDaysRedrawAndOnlyTodaysLunch) {
    const LunchPick yesterday{{"국수", LunchCategory::korean}, kNow - 86'400};
    const LunchPick today{{"김치찌개", LunchCategory::korean}, kNow - 1};
    {
        Hub hub;
        EXPECT_EQ(hub.bus.myNote(kNow), (FriendNote{WorkHours::day(kNow), {}, 0, {}})) << "always a note";
    }
    {
        // Order in the history matters: the last entry is yesterday's, so the note has no lunch
        // even though today's pick is also in the list.
        Hub hub({today, yesterday});
        EXPECT_EQ(hub.bus.myNote(kNow).lunch, std::nullopt) << "the last pick was yesterday's";
    }
    {
        Hub hub({yesterday, today});
        // The draw is stored beside the day it belongs to; with today's day set, the note's
        // fortune becomes 1 instead of 0.
        hub.store->set("fortune.day", WorkHours::day(kNow));
        hub.store->set("fortune.draw", std::int64_t(1));
        hub.bus.setTodayLine("배고파", kNow);
        EXPECT_EQ(hub.bus.myNote(kNow), (FriendNote{WorkHours::day(kNow), "배고파", 1, "김치찌개"}));
    }
}

TEST(SocialBusNote, ShareNoteGoesToOnlineFriendsOfVersionTwoOrMoreInIdOrderAndToTheMeet) {
    Hub hub;
    // Only e and a qualify: b has version 1, c is offline and d has no known version. They are
    // added as e, then a, so the expected a, e shows that sending follows the ids and not the
    // friends list.
    hub.pair("e", "five", true, 2);
    hub.pair("a", "one", true, 3);
    hub.pair("b", "two", true, 1);
    hub.pair("c", "three", false, 2);
    hub.pair("d", "four", true, std::nullopt);
    hub.bus.shareNote();
    EXPECT_EQ(hub.recipients(), (std::vector<std::string>{"a", "e"}));
    // Line and lunch are left out when absent, but a fortune of 0 is still sent.
    const auto expected = nlohmann::json::parse(R"({"note":{"_0":{"day":")" + WorkHours::day(kNow) + R"(","fortune":0}}})");
    for (const auto& [id, message] : hub.sent) EXPECT_EQ(message, expected) << id;
    EXPECT_EQ(hub.toMeet.size(), 1u);

    hub.bus.setLink({});
    hub.bus.setMeet({});
    hub.bus.shareNote();  // no link and no meet: nothing goes out, nothing fails
    // Both messages are from the first shareNote; the second added none.
    EXPECT_EQ(hub.sent.size(), 2u);
}

TEST(SocialBusNote, ReceivedNotesAreCleanedAndABadOneRemovesTheFriendsEarlierNote) {
    Hub hub;
    // The ends are trimmed and the fortune of 9 is brought down to 1 before the note is stored.
    hub.bus.received(FriendNote{"2025-06-15", " 안녕 ", 9, "  국수  "}, "f1");
    hub.bus.received(FriendNote{"2025-06-15", {}, 0, {}}, "f2");
    EXPECT_EQ(hub.bus.notes.get().at("f1"), (FriendNote{"2025-06-15", "안녕", 1, "국수"}));
    // Slashes break the shape of a day, so the note is refused and f1 loses the one stored above.
    // The note of f2 must not be touched.
    hub.bus.received(FriendNote{"2025/06/16", "hi", 0, {}}, "f1");
    EXPECT_FALSE(hub.bus.notes.get().contains("f1"));
    EXPECT_TRUE(hub.bus.notes.get().contains("f2"));
}

TEST(SocialBusCard, CardsShowStatusOnlyWhileOnlineAndTheNoteAsReceived) {
    Hub hub;
    hub.pair("on", "nabi", true, 3, OfficeStatus::meal);
    // This friend has a stored status of meeting, but being offline hides it on the card.
    hub.pair("off", "콩이", false, std::nullopt, OfficeStatus::meeting);
    const FriendNote old{"2020-01-01", "옛날 말", 0, {}};
    hub.bus.received(old, "off");

    EXPECT_EQ(hub.bus.card("on"), (FriendCard{"nabi", OfficeStatus::meal, std::nullopt}));
    EXPECT_EQ(hub.bus.card("off"), (FriendCard{"콩이", std::nullopt, old})) << "the view decides what is current";
    EXPECT_EQ(hub.bus.card("stranger"), std::nullopt);
}

TEST(SocialBusDoodle, AcceptedDoodlesAreShownUnderTheSendersNickname) {
    Hub hub;
    hub.pair("f1", "nabi", true, 3);
    std::vector<std::pair<std::string, std::optional<std::string>>> shown;
    hub.bus.setDoodleShow([&](const Doodle&, const std::string& name, const std::optional<std::string>& seat) {
        shown.emplace_back(name, seat);
    });
    const Doodle good{{std::string("\x01\x02", 2)}};
    hub.bus.received(good, "f1");
    // A sender who is not in the friends list is still shown, under a fallback name and with the
    // id as the seat.
    hub.bus.received(good, "unknown");
    // Byte 0x40 is 64, one past the largest grid coordinate of 63, so this doodle is dropped; the
    // next has no strokes and is dropped too. Four calls therefore show two doodles.
    hub.bus.received(Doodle{{std::string("\x40\x02", 2)}}, "f1");
    hub.bus.received(Doodle{}, "f1");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::pair<std::string, std::optional<std::string>>{"nabi", "f1"}));
    EXPECT_EQ(shown[1], (std::pair<std::string, std::optional<std::string>>{"친구", "unknown"}));
}
