/*
 * Checks how events are sealed for the relay, how its replies are taken apart, and how long to
 * wait between polls. The helpers build on one another: line() and typing() make events, sealed()
 * encrypts them for a room and a member, and item() wraps the result as an entry of a reply.
 * MeetWire::take opens the entries and sorts them into lines heard, ids of the reader's own lines
 * and typing marks, along with the cursor for the next poll. MeetWire::rest reads quota answers,
 * and MeetRelay::nextPoll sets the normal pace.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Social/Meet/MeetRelay.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"

using namespace kettlemoor;
using Kind = MeetEvent::Kind;
using nlohmann::json;

namespace {

// Derived once: each derivation runs 100,000 rounds.
const MeetKeys& roomKeys() {
    static const MeetKeys keys("ABCDEFGHJKMNP");
    return keys;
}
const MeetKeys& otherKeys() {
    static const MeetKeys keys("ABCDEFGHJKMNQ");
    return keys;
}

const std::string kMe = MeetKeys::memberID("0123456789abcdef0123456789abcdef");
const std::string kFriend = MeetKeys::memberID("fedcba9876543210fedcba9876543210");

MeetEvent line(std::string text, std::optional<std::string> id = std::nullopt) {
    MeetEvent event;
    event.kind = Kind::line;
    event.name = "nabi";
    event.text = std::move(text);
    event.id = std::move(id);
    return event;
}

MeetEvent typing() {
    MeetEvent event;
    event.kind = Kind::typing;
    event.name = "nabi";
    return event;
}

std::string sealed(const MeetEvent& event, const std::string& member, const MeetKeys& keys = roomKeys()) {
    return *MeetWire::seal(event, keys, member);
}

// The member in m is also the one sealed for, so the item opens; a forged sender has to be written
// out by hand, as in a live list further down.
json item(std::int64_t s, const std::string& member, const MeetEvent& event) {
    return {{"s", s}, {"m", member}, {"d", sealed(event, member)}};
}

std::vector<std::string> texts(const MeetWire::Taken& taken) {
    std::vector<std::string> all;
    for (const auto& heard : taken.events) all.push_back(heard.event.text.value_or(""));
    return all;
}

}  // namespace

TEST(MeetSeal, OpensOnlyForTheSameRoomAndSender) {
    const MeetEvent event = line("안녕");
    const std::string once = sealed(event, kFriend), twice = sealed(event, kFriend);
    EXPECT_NE(once, twice) << "a fresh nonce each time";
    EXPECT_EQ(MeetWire::open(once, roomKeys(), kFriend), event);
    EXPECT_EQ(MeetWire::open(twice, roomKeys(), kFriend), event);
    EXPECT_EQ(MeetWire::open(once, roomKeys(), kMe), std::nullopt) << "another member id";
    EXPECT_EQ(MeetWire::open(once, otherKeys(), kFriend), std::nullopt) << "another room";

    std::string box = *updatecrypto::decodeBase64(once);
    // Samples the start, the inside and the end of the box. Flipping the lowest bit of one byte
    // must be enough to make open refuse, and the fresh copy in each round keeps the changes from
    // adding up.
    for (const std::size_t at : {std::size_t{0}, std::size_t{12}, box.size() - 1}) {
        std::string tampered = box;
        tampered[at] = static_cast<char>(tampered[at] ^ 1);
        EXPECT_EQ(MeetWire::open(updatecrypto::encodeBase64(tampered), roomKeys(), kFriend), std::nullopt) << "byte " << at;
    }
    EXPECT_EQ(MeetWire::open(updatecrypto::encodeBase64(box.substr(0, 27)), roomKeys(), kFriend), std::nullopt) << "too short";
}

TEST(MeetSeal, BoundsThePlaintextAndTheSealedText) {
    // The encoded size with an empty text. Each a adds one byte, so maxPlaintext - base of them
    // reach the limit exactly, which still seals, and one more doesn't.
    const std::size_t base = line("").encoded()->size();
    EXPECT_TRUE(MeetWire::seal(line(std::string(MeetWire::maxPlaintext - base, 'a')), roomKeys(), kFriend));
    EXPECT_FALSE(MeetWire::seal(line(std::string(MeetWire::maxPlaintext - base + 1, 'a')), roomKeys(), kFriend));

    const std::string text = sealed(line("hi"), kFriend);
    EXPECT_FALSE(MeetWire::open(text + std::string(MeetWire::maxSealed + 1 - text.size(), '='), roomKeys(), kFriend));
    EXPECT_FALSE(MeetWire::open(text.substr(0, 8) + "\n" + text.substr(8), roomKeys(), kFriend)) << "a line break";
    // seal accepts a blank line; it is open that cleans the event and finds nothing left.
    EXPECT_EQ(MeetWire::open(sealed(line(" \n "), kFriend), roomKeys(), kFriend), std::nullopt) << "cleaned away";
}


TEST(MeetTake, TakesTheNewStoredEventsInSequenceOrder) {
    const json reply = {
        {"seq", 12},
        {"members", 3},
        {"events", {item(9, kFriend, line("9")), item(12, kFriend, line("12")), item(11, kFriend, line("11")),
                    item(13, kFriend, line("13"))}},
    };
    // The cursor is 10 and the reply's seq 12: event 9 was taken before, 13 lies beyond seq, and
    // 12 and 11 come out sorted. With v and wait left out, relay is 1 and wait 0.
    const auto taken = MeetWire::take(reply.dump(), kMe, 10, roomKeys());
    ASSERT_TRUE(taken);
    EXPECT_EQ(texts(*taken), (std::vector<std::string>{"11", "12"}));
    EXPECT_EQ(taken->seq, 12);
    EXPECT_EQ(taken->members, 3);
    EXPECT_EQ(taken->relay, 1);
    EXPECT_EQ(taken->wait, 0);

    // Here seq 3 is below the cursor 40, so the old cursor no longer applies; comparing against it
    // would skip events 1 to 3.
    const json reset = {{"seq", 3}, {"members", 1},
                        {"events", {item(1, kFriend, line("1")), item(2, kFriend, line("2")), item(3, kFriend, line("3"))}}};
    EXPECT_EQ(texts(*MeetWire::take(reset.dump(), kMe, 40, roomKeys())), (std::vector<std::string>{"1", "2", "3"}))
        << "a relay that started again";
}

TEST(MeetTake, LooksAtTheFirstFiftyAndLeavesTheRestForTheNextPoll) {
    json events = json::array();
    for (int s = 1; s <= 60; ++s) events.push_back(item(s, kFriend, line(std::to_string(s))));
    const json reply = {{"seq", 60}, {"members", 2}, {"events", events}};
    const auto taken = MeetWire::take(reply.dump(), kMe, 0, roomKeys());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->events.size(), 50u);
    EXPECT_EQ(taken->events.back().event.text, "50");
    EXPECT_EQ(taken->seq, 50) << "the cursor stops at the last event taken, so 51 to 60 come next";
}

TEST(MeetTake, SeparatesOwnLinesAndTypingAndClampsTheNumbers) {
    const std::string own = "5F0E2A4C-1B2D-4E6F-8A9B-0C1D2E3F4A5B";
    // 30 members come out as 12, v 0 as 1 and a wait of 1000 as 300. Of the five live entries one
    // survives: the second repeats its member, the third is the reader's own, the fourth was
    // sealed for a member other than its m, and the fifth holds a line instead of typing.
    const json reply = {
        {"seq", 2},
        {"members", 30},
        {"v", 0},
        {"wait", 1000},
        {"events", {item(1, kMe, line("mine", own)), item(2, kFriend, line("theirs"))}},
        {"live",
         {{{"m", kFriend}, {"d", sealed(typing(), kFriend)}, {"a", 9000}},
          {{"m", kFriend}, {"d", sealed(typing(), kFriend)}, {"a", 100}},
          {{"m", kMe}, {"d", sealed(typing(), kMe)}, {"a", 0}},
          {{"m", kFriend + "x"}, {"d", sealed(typing(), kFriend)}, {"a", -5}},
          {{"m", std::string(32, '0')}, {"d", sealed(line("not typing"), std::string(32, '0'))}, {"a", 1}}}},
    };
    const auto taken = MeetWire::take(reply.dump(), kMe, 0, roomKeys());
    ASSERT_TRUE(taken);
    EXPECT_EQ(texts(*taken), (std::vector<std::string>{"theirs"}));
    EXPECT_EQ(taken->mine, (std::vector<std::string>{own}));
    EXPECT_EQ(taken->typing, (std::vector<MeetWire::Typing>{{kFriend, 5.5}})) << "one entry, age clamped; a forged m fails";
    EXPECT_EQ(taken->members, 12);
    EXPECT_EQ(taken->relay, 1);
    EXPECT_EQ(taken->wait, 300);

    const json young = {{"seq", 0}, {"members", 1}, {"events", json::array()}, {"v", 2},
                        {"live", {{{"m", kFriend}, {"d", sealed(typing(), kFriend)}, {"a", -5}}}}};
    EXPECT_EQ(MeetWire::take(young.dump(), kMe, 0, roomKeys())->typing, (std::vector<MeetWire::Typing>{{kFriend, 0}}));
}

TEST(MeetTake, RefusesUnreadableReplies) {
    struct Case { const char* what; std::string body; };
    // One malformed item refuses the whole reply, unlike an item that merely fails to open, which
    // is left out. The last body is valid JSON followed by maxReply spaces, so its size is what
    // refuses it.
    const Case cases[] = {
        {"no events", R"({"seq":1,"members":1})"},
        {"negative seq", R"({"seq":-1,"members":1,"events":[]})"},
        {"an item without d", R"({"seq":1,"members":1,"events":[{"s":1,"m":"a"}]})"},
        {"live of the wrong type", R"({"seq":1,"members":1,"events":[],"live":{}})"},
        {"not JSON", "<html>"},
        {"too large", R"({"seq":1,"members":1,"events":[]})" + std::string(MeetWire::maxReply, ' ')},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetWire::take(c.body, kMe, 0, roomKeys()), std::nullopt) << c.what;
    // A null live list counts as none, and unknown keys are ignored.
    EXPECT_TRUE(MeetWire::take(R"({"seq":1,"members":1,"events":[],"live":null,"extra":true})", kMe, 0, roomKeys()));
}

TEST(MeetRest, RestsOnlyAfterAQuotaAnswer) {
    struct Case { const char* what; std::optional<std::string> body; std::optional<int> status; double low; double high; };
    // retry is held between 1 and 86,400, and up to 120 may come on top: 0.2 becomes 1 to 121, and
    // 30 becomes 30 to 150. A result anywhere in that band passes.
    const Case cases[] = {
        {"retry 0.2", R"({"error":"quota","retry":0.2})", 429, 1, 121},
        {"retry 200,000", R"({"error":"quota","retry":200000})", 503, 86'400, 86'520},
        {"retry 30", R"({"error":"quota","retry":30})", 429, 30, 150},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 20; ++i) {
            const auto rest = MeetWire::rest(c.body, c.status);
            ASSERT_TRUE(rest) << c.what;
            EXPECT_GE(*rest, c.low) << c.what;
            EXPECT_LE(*rest, c.high) << c.what;
        }
    }
    // A rest needs the full set: the error quota, a numeric retry, status 429 or 503, and a body
    // within maxQuotaReply. Each row breaks one of these.
    const std::pair<std::optional<std::string>, std::optional<int>> none[] = {
        {R"({"error":"busy","retry":5})", 429}, {R"({"error":"quota","retry":"5"})", 429},
        {R"({"error":"quota","retry":5})", 500}, {std::nullopt, 429}, {R"({"error":"quota","retry":5})", std::nullopt},
        {R"({"error":"quota","retry":5})" + std::string(MeetWire::maxQuotaReply, ' '), 429},
    };
    for (const auto& [body, status] : none) EXPECT_EQ(MeetWire::rest(body, status), std::nullopt) << body.value_or("-");
}

TEST(MeetRelay, NextPollFollowsTheRoomAndNeverComesBeforeTheWait) {
    // The pace varies within a range, so it is sampled 50 times. 20 to 30 takes both a watched
    // room and a second member; five members unwatched still get the slow range.
    for (int i = 0; i < 50; ++i) {
        const double fast = MeetRelay::nextPoll(true, 2, 0), slow = MeetRelay::nextPoll(true, 1, 0),
                     unwatched = MeetRelay::nextPoll(false, 5, 0);
        EXPECT_TRUE(fast >= 20 && fast <= 30) << fast;
        EXPECT_TRUE(slow >= 120 && slow <= 300) << slow;
        EXPECT_TRUE(unwatched >= 120 && unwatched <= 300) << unwatched;
    }
    // 500 exceeds the whole fast range, so it is returned as it is; 1e9 is cut to maxWait, and a
    // negative wait counts as none.
    EXPECT_EQ(MeetRelay::nextPoll(true, 2, 500), 500);
    EXPECT_EQ(MeetRelay::nextPoll(true, 2, 1e9), MeetRelay::maxWait);
    const double negative = MeetRelay::nextPoll(true, 2, -10);
    EXPECT_TRUE(negative >= 20 && negative <= 30);
}
