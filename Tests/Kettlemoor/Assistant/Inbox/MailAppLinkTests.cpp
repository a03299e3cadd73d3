#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/MailAppLink.hpp"

namespace kettlemoor {
namespace {

using MailLink::Item;

std::string record(const std::string& id, const std::string& sender, const std::string& subject) {
    return std::string(1, MailLink::recordSep) + id + MailLink::fieldSep + sender + MailLink::fieldSep + subject;
}

TEST(MailLinkItems, ReadsTheScriptsAnswerAndSkipsMessagesItCannotRead) {
    const std::string unit(1, MailLink::fieldSep);
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::vector<Item>> expected;
    };
    const Case cases[] = {
        {"no unread mail", "OK\n", std::vector<Item>{}},
        {"empty output", "", std::nullopt},
        {"an error text", "execution error: Mail got an error (-600)", std::nullopt},
        {"a lower-case ok", "ok" + record("1", "a@b.c", "s"), std::nullopt},
        {"two messages",
         "OK" + record("17", "\"홍길동\" <hong@example.com>", "회의 안내") + record("-3", "bob@example.com", "") + "\n",
         std::vector<Item>{{17, "홍길동", "회의 안내"}, {-3, "bob", ""}}},
        {"a subject over lines and with a unit separator inside",
         "OK" + record("5", "Kim <kim@x.kr>", "  첫 줄\r\n둘째\n셋째" + unit + "넷째\t "),
         std::vector<Item>{{5, "Kim", "첫 줄 둘째 셋째 넷째"}}},
        {"a message without the subject field", "OK" + std::string(1, MailLink::recordSep) + "9" + unit + "x@y.z",
         std::vector<Item>{{9, "x", ""}}},
        {"ids that are no numbers are skipped",
         "OK" + record("12a", "a@b.c", "s") + record(" 4", "a@b.c", "s") + record("", "a@b.c", "s") +
             std::string(1, MailLink::recordSep) + "8" + record("+-1", "a@b.c", "s") + record("+2", "c@d.e", "t"),
         std::vector<Item>{{2, "c", "t"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(MailLink::items(c.text), c.expected) << c.name;
}

TEST(MailLinkItems, SenderNamesComeBeforeTheAddressOrFromItsLocalPart) {
    struct Case {
        const char* field;
        const char* name;
    };
    const Case cases[] = {
        {"Hong Gildong <hong@example.com>", "Hong Gildong"},
        {"  \"김 철수\" <kim@example.com>\t", "김 철수"},
        {"<only@example.com>", "only"},
        {"plain@example.com", "plain"},
        {"no address at all", "no address at all"},
        {"@@", "@@"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MailLink::name(c.field), c.name) << "'" << c.field << "'";
}

TEST(MailLinkPoll, WithoutAMailApplicationThePollIsUnavailableAtOnce) {
    std::optional<MailLink::Poll> answer;
    MailLink::poll([&](MailLink::Poll poll) { answer = poll; });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, MailLink::Poll::Kind::unavailable);
    EXPECT_TRUE(answer->items.empty());
}

}  // namespace
}  // namespace kettlemoor
