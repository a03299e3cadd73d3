#include <gtest/gtest.h>

#include "Kettlemoor/App/SocialQA/SocialQAOptions.hpp"

using namespace kettlemoor;

TEST(SocialQAOptions, ReadsEachValueAfterTheFirstOccurrenceOfItsOption) {
    struct Case {
        std::vector<std::string> arguments;
        SocialQAOptions expected;
    };
    const std::vector<Case> cases{
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-host", "/tmp/code", "--qa-pair-only"},
         {.host = "/tmp/code", .join = {}, .pairOnly = true, .relay = {}, .meet = {}, .first = false}},
        {{"Kettlemoor", "--qa-join", "/tmp/one", "--qa-join", "/tmp/two"},
         {.host = {}, .join = "/tmp/one", .pairOnly = false, .relay = {}, .meet = {}, .first = false}},
        // An option given last has no value.
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-host"},
         {.host = {}, .join = {}, .pairOnly = false, .relay = {}, .meet = {}, .first = false}},
        {{"Kettlemoor", "--qa-relay", "https://relay.test/api", "--qa-meet", "ABCD-1234", "--qa-first"},
         {.host = {}, .join = {}, .pairOnly = false, .relay = "https://relay.test/api", .meet = "ABCD-1234", .first = true}},
        // The options are independent: host, join and meet in one copy.
        {{"Kettlemoor", "--qa-host", "h", "--qa-join", "j", "--qa-meet", "m"},
         {.host = "h", .join = "j", .pairOnly = false, .relay = {}, .meet = "m", .first = false}},
    };
    for (const auto& c : cases) {
        const auto read = SocialQAOptions::read(Arguments(c.arguments));
        const auto& e = c.expected;
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(read.host, e.host);
        EXPECT_EQ(read.join, e.join);
        EXPECT_EQ(read.pairOnly, e.pairOnly);
        EXPECT_EQ(read.relay, e.relay);
        EXPECT_EQ(read.meet, e.meet);
        EXPECT_EQ(read.first, e.first);
    }
}
