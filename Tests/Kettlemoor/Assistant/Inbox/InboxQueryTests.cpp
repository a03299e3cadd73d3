/*
 * Checks how a typed question becomes an inbox query and which items that query then picks. The
 * parsing tests go through parsed(), which reads the question against a Seoul calendar and a fixed
 * clock; the picking tests fill an InboxQuery by hand and compare sender names in order. No real
 * inbox is involved, so a changed wording rule or paging rule shows up here directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Drift/DriftTestSupport.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxQuery.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"

namespace kettlemoor {
namespace {

using Kind = InboxItem::Kind;
using Kinds = std::set<Kind>;
const Kinds all{Kind::message, Kind::mail, Kind::notification};

// A now of 0 stands for the default moment, 12 May 2026 15:30 in Seoul, so the epoch itself cannot
// be passed.
InboxQuery parsed(const char* question, std::optional<std::string> previous = std::nullopt, double now = 0) {
    const auto calendar = drifttest::seoulCalendar();
    return InboxQuery::parse(question, previous, now ? now : drifttest::seoul(2026, 5, 12, 15, 30), *calendar);
}

TEST(InboxQuery, ReadsKindsSendersAndAmounts) {
    struct Case {
        const char* question;
        // A follow-up takes from here what it leaves out: "엄마는?" after a question about texts
        // still means texts, while "문자는?" after one about mail switches to texts.
        std::optional<std::string> previous;
        Kinds kinds;
        int limit;
        int skip;
        std::vector<std::string> who;
        bool strict;
    };
    // A plain question asks for 3 items. A stated count is capped at 5 (10 gives 5, 2 stays 2),
    // and 0 falls back to 3. Asking for more skips the 3 already shown and takes up to 5, but
    // without a previous question it is read as a plain question over all kinds.
    const std::vector<Case> cases{
        {"문자 온 거 있어?", std::nullopt, {Kind::message}, 3, 0, {}, false},
        {"더 보여줘", "문자 온 거 있어?", {Kind::message}, 5, 3, {}, false},
        {"더 보여줘", std::nullopt, all, 3, 0, {}, false},
        {"엄마는?", "문자 온 거 있어?", {Kind::message}, 3, 0, {"엄마"}, false},
        {"문자는?", "메일 왔어?", {Kind::message}, 3, 0, {}, false},
        {"엄마가 보낸 카톡", std::nullopt, {Kind::notification}, 3, 0, {"엄마"}, true},
        {"카톡 온 거 있어?", std::nullopt, {Kind::notification}, 3, 0, {"카카오톡", "kakaotalk"}, true},
        {"최근 문자", std::nullopt, {Kind::message}, 3, 0, {}, false},
        {"문자 10개", std::nullopt, {Kind::message}, 5, 0, {}, false},
        {"문자 두 통", std::nullopt, {Kind::message}, 2, 0, {}, false},
        {"문자 0개", std::nullopt, {Kind::message}, 3, 0, {}, false},
        {"메일 전부 보여줘", std::nullopt, {Kind::mail}, 5, 0, {}, false},
        {"마지막 메일", std::nullopt, {Kind::mail}, 1, 0, {}, false},
        {"누가 연락했어?", std::nullopt, all, 5, 0, {}, false},
        // the compact comparison ignores the trailing space of "all "
        {"show me the smallest texts", std::nullopt, {Kind::message}, 5, 0, {}, false},
        {"민수 메일 더 보여줘", "메일 왔어?", {Kind::mail}, 5, 3, {"민수"}, false},
        {"", std::nullopt, all, 3, 0, {}, false},
    };
    for (const Case& c : cases) {
        const InboxQuery query = parsed(c.question, c.previous);
        // The fields are compared one by one, so the trace tells which question a failure belongs
        // to.
        SCOPED_TRACE(c.question);
        EXPECT_EQ(query.kinds, c.kinds);
        EXPECT_EQ(query.limit, c.limit);
        EXPECT_EQ(query.skip, c.skip);
        EXPECT_EQ(query.who, c.who);
        EXPECT_EQ(query.strictWho, c.strict);
    }
}

TEST(InboxQuery, AFollowUpKeepsTheSenderOnlyWhenTheSameKindsAreNamedAgain) {
    const InboxQuery again = parsed("문자 더 보여줘", std::string("엄마 문자 있어?"));
    EXPECT_EQ(again.who, std::vector<std::string>{"엄마"});
    EXPECT_EQ(again.skip, 3);
    // Switching from texts to mail drops 엄마; otherwise the mail would be filtered by a sender
    // named for the texts.
    const InboxQuery other = parsed("메일 더 보여줘", std::string("엄마 문자 있어?"));
    EXPECT_EQ(other.kinds, Kinds{Kind::mail});
    EXPECT_TRUE(other.who.empty());
}

TEST(InboxQuery, NamesTodayAndYesterdayByCalendarDays) {
    const double now = drifttest::seoul(2026, 5, 12, 15, 30);
    const double midnight = drifttest::seoul(2026, 5, 12, 0, 0);
    const InboxQuery today = parsed("오늘 온 메일", std::nullopt, now);
    ASSERT_TRUE(today.period);
    // Today runs from midnight to the moment of asking, not to the next midnight; yesterday ends
    // at that same midnight, so the two periods meet without a gap.
    EXPECT_EQ(*today.period, (InboxQuery::Period{midnight, now}));
    EXPECT_EQ(today.periodName, std::optional<std::string>("오늘"));
    const InboxQuery yesterday = parsed("어제 문자", std::nullopt, now);
    ASSERT_TRUE(yesterday.period);
    EXPECT_EQ(*yesterday.period, (InboxQuery::Period{drifttest::seoul(2026, 5, 11, 0, 0), midnight}));
    // When both days are named, today wins.
    EXPECT_TRUE(parsed("오늘이랑 어제 문자", std::nullopt, now).periodName == std::optional<std::string>("오늘"));
    EXPECT_TRUE(parsed("안 읽은 문자", std::nullopt, now).unread);
    EXPECT_TRUE(parsed("안읽은 문자", std::nullopt, now).unread);
}

InboxItem item(Kind kind, std::string who, double date, std::optional<std::string> preview = std::nullopt) {
    return InboxItem{kind, std::move(who), std::move(preview), date, std::nullopt, std::nullopt};
}

// Keeps order and duplicates, so comparing the result also checks the sorting.
std::vector<std::string> senders(const std::vector<InboxItem>& items) {
    std::vector<std::string> result;
    for (const auto& i : items) result.push_back(i.who);
    return result;
}

TEST(InboxQuery, PicksNewestFirstAndShowsTheLastOneInsteadOfAnnouncingMore) {
    std::vector<InboxItem> items;
    // The dates rise with the number, so s4 is the newest text. The mail added next is newer
    // still, but the query asks for texts and must leave it out.
    for (int i = 0; i < 5; ++i) items.push_back(item(Kind::message, "s" + std::to_string(i), 100.0 + i));
    items.push_back(item(Kind::mail, "mail", 200));

    InboxQuery query;
    query.kinds = {Kind::message};
    // The limit is 3, yet four matches are all shown: a single leftover takes its place in the
    // list instead of being announced. With five matches two would be left over, so the list stops
    // at 3 and more is set.
    std::vector<InboxItem> four(items.begin(), items.begin() + 4);
    const auto fourPicked = query.pick(four);
    EXPECT_EQ(senders(fourPicked.items), (std::vector<std::string>{"s3", "s2", "s1", "s0"}));
    EXPECT_FALSE(fourPicked.more);

    const auto fivePicked = query.pick(items);
    EXPECT_EQ(senders(fivePicked.items), (std::vector<std::string>{"s4", "s3", "s2"}));
    EXPECT_TRUE(fivePicked.more);

    // The second page skips s4, s3 and s2 and ends with the two that remain.
    query.skip = 3;
    query.limit = 5;
    const auto page = query.pick(items);
    EXPECT_EQ(senders(page.items), (std::vector<std::string>{"s1", "s0"}));
    EXPECT_FALSE(page.more);
}

TEST(InboxQuery, PicksBySenderStrictlyOrFallsBackToTheNewest) {
    const std::vector<InboxItem> items{
        item(Kind::message, "아빠", 10),
        item(Kind::notification, "카카오톡", 20, std::string("엄마: 밥 먹자")),
        item(Kind::message, "친구", 30),
    };
    InboxQuery query;
    query.who = {"엄마"};
    // 엄마 is no item's sender here; the match comes from the preview of the chat app's
    // notification.
    const auto byPreview = query.pick(items);
    EXPECT_EQ(senders(byPreview.items), std::vector<std::string>{"카카오톡"});
    EXPECT_TRUE(byPreview.byWho);

    query.who = {"민수"};
    // Nobody matches 민수, so the loose query gives everything, newest first, and a false byWho
    // tells the caller that the sender was not found.
    const auto loose = query.pick(items);
    EXPECT_EQ(senders(loose.items), (std::vector<std::string>{"친구", "카카오톡", "아빠"}));
    EXPECT_FALSE(loose.byWho);

    // With strictWho the same miss stays empty, and byWho stays true because nothing from other
    // senders was put in.
    query.strictWho = true;
    const auto strict = query.pick(items);
    EXPECT_TRUE(strict.items.empty());
    EXPECT_TRUE(strict.byWho);
}

TEST(InboxQuery, OnlyLowerCaseKindNamesParse) {
    EXPECT_EQ(InboxItem::kindNamed("mail"), Kind::mail);
    EXPECT_EQ(InboxItem::kindNamed("Mail"), std::nullopt);
    // raw() and kindNamed() must undo each other for every listed kind, so a new kind needs both.
    for (const Kind kind : InboxItem::kinds) EXPECT_EQ(InboxItem::kindNamed(InboxItem::raw(kind)), kind);
}

}  // namespace
}  // namespace kettlemoor
