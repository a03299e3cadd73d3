/*
 * Pins how the limiter sorts messages into kinds and counts each kind in its own time window. The
 * caller passes the time with each message, so the tests run on made-up seconds and need no clock.
 * A window opens at a message, takes a fixed number of them and refuses the rest until its length
 * has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/Social/Core/SocialRateLimit.hpp"

using namespace kettlemoor;
using Message = SocialMessage;
using Limit = SocialRateLimit;

TEST(SocialRateLimit, EachCaseCountsAgainstItsKind) {
    using K = Message::Kind;
    struct Case { K message; Limit::Kind kind; };
    const Case cases[] = {
        {K::hello, Limit::Kind::look},      {K::look, Limit::Kind::look},        {K::chat, Limit::Kind::chat},
        {K::play, Limit::Kind::play},       {K::voice, Limit::Kind::voice},      {K::emote, Limit::Kind::emote},
        {K::doodle, Limit::Kind::doodle},   {K::hit, Limit::Kind::hit},          {K::ko, Limit::Kind::hit},
        {K::photo, Limit::Kind::photo},     {K::status, Limit::Kind::other},     {K::invite, Limit::Kind::other},
        {K::inviteAnswer, Limit::Kind::other}, {K::starTaken, Limit::Kind::other}, {K::remoteAnswer, Limit::Kind::other},
        {K::note, Limit::Kind::other},      {K::draw, Limit::Kind::other},       {K::playEnd, Limit::Kind::other},
        {K::voiceEnd, Limit::Kind::other},  {K::remoteAsk, Limit::Kind::other},  {K::bye, Limit::Kind::other},
        {K::chatSeen, Limit::Kind::other},
    };
    // A message kind added without a row in the table above fails here.
    EXPECT_EQ(std::size(cases), Message::kindCount);
    for (const auto& c : cases) EXPECT_EQ(Limit::kind(c.message), c.kind) << Message::name(c.message);
}

TEST(SocialRateLimit, EachKindAllowsItsCountPerWindow) {
    struct Case { SocialMessage message; int allowed; double window; };
    const Case cases[] = {
        {Message::Look{}, 2, 4},      {Message::Chat{"hi"}, 1, 1}, {Message::Play{}, 30, 1},
        {Message::Voice{}, 60, 1},    {Message::Emote{}, 3, 10},   {Message::Doodle{}, 2, 10},
        {Message::Ko{}, 8, 10},       {Message::Photo{}, 68, 2},   {Message::Bye{}, 10, 1},
    };
    for (const auto& c : cases) {
        Limit limit;
        const double start = 100;
        int passed = 0;
        // The calls are 1 ms apart, so even the longest run, 73 photos, spans 72 ms and stays
        // inside the shortest window of 1 second.
        for (int i = 0; i < c.allowed + 5; ++i) passed += limit.allow(c.message, start + i * 1e-3);
        EXPECT_EQ(passed, c.allowed) << c.message.name();
        // The end of a window is exclusive: with start 100 and a 4 second window, a look is
        // refused at 103.999 and allowed at 104.
        EXPECT_FALSE(limit.allow(c.message, start + c.window - 1e-3)) << c.message.name();
        EXPECT_TRUE(limit.allow(c.message, start + c.window)) << c.message.name();
    }
}

TEST(SocialRateLimit, WindowsOpenAtTheFirstMessageAfterTheLastRanOut) {
    struct Step { SocialMessage message; double at; bool allowed; };
    struct Case { const char* what; std::vector<Step> steps; };
    const Message::Chat chat{"hi"};
    const Message::Hello hello{};
    const Message::Look look{};
    const Case cases[] = {
        {"two chats within a second, a third a second after the first",
         {{chat, 0, true}, {chat, 0.5, false}, {chat, 1.0, true}}},
        {"hello and look share one allowance", {{hello, 0, true}, {hello, 1, true}, {look, 3.9, false}, {look, 4, true}}},
        {"refused messages count but do not stretch the window",
         {{chat, 10, true}, {chat, 10.5, false}, {chat, 10.99, false}, {chat, 11.2, true}, {chat, 12.1, false},
          {chat, 12.2, true}}},
        {"kinds keep their own windows", {{chat, 0, true}, {Message::Emote{}, 0, true}, {Message::Bye{}, 0, true},
                                          {chat, 0.1, false}}},
    };
    // In the third case the chat at 10 opens a window up to 11. Had the refusal at 10.99 moved
    // that end, 11.2 would be refused. Instead 11.2 opens the next window, which refuses 12.1 and
    // ends at 12.2.
    for (const auto& c : cases) {
        // Each case starts its times afresh, so it needs a limiter with no windows open.
        Limit limit;
        for (const auto& step : c.steps) {
            EXPECT_EQ(limit.allow(step.message, step.at), step.allowed) << c.what << " at " << step.at;
        }
    }
}

TEST(SocialRateLimit, RefusedMessagesAreStoredInTheWindow) {
    Limit limit;
    // A kind has no window at all until its first message.
    EXPECT_EQ(limit.window(Limit::Kind::chat), std::nullopt);
    limit.allow(Message::Chat{}, 5);
    limit.allow(Message::Chat{}, 5.5);
    limit.allow(Message::Chat{}, 5.9);
    // The start stays at the first message while the count includes the two refused ones, so it
    // may exceed the allowance of 1.
    EXPECT_EQ(limit.window(Limit::Kind::chat), (Limit::Window{.start = 5, .count = 3}));
}
