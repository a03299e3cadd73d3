/*
 * Checks when an InboxBatcher hands out the items it holds, with the time passed in as a plain
 * number of seconds. Each take first drops what is too old, then returns either the whole batch or
 * nothing, depending on mute and on the time since lastSaid. A take that returns items empties
 * held and moves lastSaid; one that returns nothing leaves lastSaid alone.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Mail/InboxBatcher.hpp"

using namespace kettlemoor;

namespace {

constexpr double kNow = 1'800'000'000;

InboxItem item(std::string who, double date) {
    return InboxItem{InboxItem::Kind::message, std::move(who), std::nullopt, date, std::nullopt, std::nullopt};
}

std::vector<std::string> names(const std::vector<InboxItem>& items) {
    std::vector<std::string> who;
    for (const auto& i : items) who.push_back(i.who);
    return who;
}

}  // namespace

TEST(InboxBatcher, DropsItemsOlderThanHalfAnHour) {
    InboxBatcher batcher;
    // The limit includes its edge: an item exactly 30 minutes old stays and one of 31 minutes
    // goes. The first take is muted, which shows that old items are dropped even then.
    batcher.held = {item("old", kNow - 31 * 60), item("edge", kNow - 30 * 60), item("new", kNow - 5)};
    EXPECT_EQ(names(batcher.take(kNow, true)), std::vector<std::string>{});
    EXPECT_EQ(names(batcher.held), (std::vector<std::string>{"edge", "new"}));
    EXPECT_FALSE(batcher.lastSaid);

    EXPECT_EQ(names(batcher.take(kNow, false)), (std::vector<std::string>{"edge", "new"}));
    EXPECT_TRUE(batcher.held.empty());
    EXPECT_EQ(batcher.lastSaid, kNow);
}

TEST(InboxBatcher, LetsAKindOutAtMostOnceAMinute) {
    struct Step {
        double at;              // seconds after the first take
        const char* arriving;   // an item added just before the take, if any
        std::vector<std::string> taken;
    };
    struct Case {
        const char* name;
        std::optional<double> lastSaid;  // relative to now
        std::vector<Step> steps;
    };
    // An empty take does not start the minute, so "a" goes out one second later. A lastSaid in the
    // future does not block the batch: "a" goes out at 0, lastSaid becomes that moment, and "b"
    // waits. With lastSaid at -10, the minute is over at 50.
    const Case cases[] = {
        {"59 then 60 seconds",
         std::nullopt,
         {{0, "a", {"a"}}, {59, "b", {}}, {60, "c", {"b", "c"}}}},
        {"nothing held", std::nullopt, {{0, nullptr, {}}, {1, "a", {"a"}}}},
        {"last said in the future", 3600, {{0, "a", {"a"}}, {1, "b", {}}}},
        {"said a moment ago", -10, {{0, "a", {}}, {50, nullptr, {"a"}}}},
    };
    for (const auto& c : cases) {
        InboxBatcher batcher;
        if (c.lastSaid) batcher.lastSaid = kNow + *c.lastSaid;
        for (const auto& step : c.steps) {
            if (step.arriving) batcher.held.push_back(item(step.arriving, kNow + step.at));
            EXPECT_EQ(names(batcher.take(kNow + step.at, false)), step.taken) << c.name << " at " << step.at;
        }
    }
}

TEST(InboxBatcher, MuteHoldsEverythingUntilItEnds) {
    InboxBatcher batcher;
    batcher.lastSaid = kNow - 600;
    batcher.held = {item("a", kNow)};
    EXPECT_TRUE(batcher.take(kNow, true).empty());
    EXPECT_TRUE(batcher.take(kNow + 120, true).empty());
    // Muted takes must not touch lastSaid, or the first take after the mute could be held back.
    EXPECT_EQ(batcher.lastSaid, kNow - 600);
    EXPECT_EQ(names(batcher.take(kNow + 121, false)), std::vector<std::string>{"a"});
    EXPECT_EQ(batcher.lastSaid, kNow + 121);
}
