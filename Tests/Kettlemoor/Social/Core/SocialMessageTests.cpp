/*
 * Holds the JSON form of the social messages in both directions: what encode writes, what decode
 * accepts and how it fails. everyCase supplies a sample of each kind for the round trip, and wire
 * parses encoded text so that comparisons ignore member order. A failed decode carries an error
 * text and keepsLink, which tells the link whether to skip the frame or to close. The last tests
 * bound nesting and reading time, so that a deep or long frame cannot exhaust the stack or stall
 * the reader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "Support/InputGrowth.hpp"
#include "Support/NestedJson.hpp"

using namespace kettlemoor;
using Message = SocialMessage;
using Kind = SocialMessage::Kind;

namespace {

// Mixes outfit parts that are set with parts left empty, and a negative nudge with a positive one,
// so the round trip covers absent members and signs too.
FriendLook dressedCat() {
    FriendLook look;
    look.character = tessel::SpriteCharacter::cat;
    look.id = "tabby";
    look.colors = std::map<std::string, tessel::RGBColor>{{"coat", {200, 120, 40}}, {"eyes", {10, 200, 90}}};
    look.outfit = Outfit{.head = "beret", .eyes = std::nullopt, .neck = "scarf", .shirt = std::nullopt,
                         .nudges = std::map<std::string, Outfit::Nudge>{{"head", {-2, 3}}}};
    look.seat = "beanbag";
    return look;
}

// One message of every case, in case order, with payloads that use their whole range.
std::vector<SocialMessage> everyCase() {
    // The position is part of the test: the round trip casts the index to Kind, so a new kind's
    // sample belongs at its enum position. Binary strings are given with their length, as the
    // voice sample of 7 bytes starts with a zero that would otherwise end it. The invite seed is
    // the largest 64-bit value and the voice seq the largest 32-bit one, so a narrower or signed
    // reader fails.
    return {
        Message::Hello{.nickname = "보리", .look = dressedCat(), .status = OfficeStatus::focus, .version = 3},
        Message::Look{dressedCat()},
        Message::Status{OfficeStatus::pretendOff},
        Message::Chat{.text = "점심 먹었어? \"quoted\"\n", .id = "0C1D7B1E-8F1A-4F57-9B9C-2A3D4E5F6A7B"},
        Message::Invite{.game = NetGame::starDuel, .seed = std::numeric_limits<std::uint64_t>::max()},
        Message::InviteAnswer{true},
        Message::Play{PlayNetState{.x = 12.5, .y = -3.25, .vx = 0.1, .vy = -9.8, .onGround = true, .crouching = false,
                                   .facingLeft = true, .stars = 7}},
        Message::StarTaken{-4},
        Message::PlayEnd{},
        Message::Voice{.seq = 4'294'967'295u, .pcm = std::string("\x00\xff\x10 pcm", 7)},
        Message::VoiceEnd{},
        Message::RemoteAsk{},
        Message::RemoteAnswer{.accept = true, .screenSharingOn = false},
        Message::Bye{},
        Message::Emote{EmoteKind::toss},
        Message::Note{FriendNote{.day = "2026-12-19", .line = "오늘도 화이팅", .fortune = 1, .lunch = "국수"}},
        Message::Doodle{kettlemoor::Doodle{{std::string("\x01\x02\x3f\x3f", 4), std::string("\x00\x00", 2)}}},
        Message::Draw{DrawShare{.id = "draw-0001", .game = DrawGame::ladder, .title = "점심", .items = {"김밥", "라면"},
                                .seed = 18'446'744'073'709'551'000u}},
        Message::Hit{3},
        Message::Ko{8},
        Message::Photo{PhotoPart{.id = 4'000'000'000u, .index = 0, .count = 1, .total = 3, .thumb = 1, .data = std::string("a\0c", 3)}},
        Message::ChatSeen{"0C1D7B1E-8F1A-4F57-9B9C-2A3D4E5F6A7B"},
    };
}

// Uses EXPECT because the ASSERT macros need a function that returns void. On failure it returns a
// null value, so the caller's comparison fails as well instead of an empty optional being
// dereferenced.
nlohmann::json wire(const SocialMessage& message) {
    const auto encoded = message.encode();
    EXPECT_TRUE(encoded) << message.name();
    return encoded ? nlohmann::json::parse(*encoded) : nlohmann::json();
}

}  // namespace

TEST(SocialMessage, EveryCaseReadsBackAsWritten) {
    const auto messages = everyCase();
    // Fails as soon as a kind is added without a sample, before the loop could pass over the gap.
    ASSERT_EQ(messages.size(), Message::kindCount);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto& message = messages[i];
        EXPECT_EQ(message.kind(), static_cast<Kind>(i)) << message.name();
        const auto encoded = message.encode();
        ASSERT_TRUE(encoded) << message.name();
        const auto json = nlohmann::json::parse(*encoded);
        ASSERT_EQ(json.size(), 1u) << *encoded;
        EXPECT_EQ(json.begin().key(), message.name());
        // Holds for kinds without a payload too: bye is written as an empty object, not as null or
        // true.
        EXPECT_TRUE(json.begin()->is_object()) << *encoded;

        const auto decoded = Message::decode(*encoded);
        ASSERT_TRUE(decoded) << message.name() << ": " << decoded.error;
        EXPECT_EQ(*decoded.message, message) << *encoded;
    }
}

TEST(SocialMessage, CaseNamesAreTheWireNames) {
    // Listed in enum order, since the loop checks the names in both directions by index. A renamed
    // or moved entry would stop two copies of the program from understanding each other.
    const std::vector<std::string> names = {"hello", "look", "status", "chat", "invite", "inviteAnswer", "play",
                                            "starTaken", "playEnd", "voice", "voiceEnd", "remoteAsk", "remoteAnswer",
                                            "bye", "emote", "note", "doodle", "draw", "hit", "ko", "photo", "chatSeen"};
    ASSERT_EQ(names.size(), Message::kindCount);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Message::name(static_cast<Kind>(i)), names[i]);
        EXPECT_EQ(Message::kindNamed(names[i]), static_cast<Kind>(i));
    }
    // Lookup is case-sensitive and answers an unknown name with no value.
    EXPECT_EQ(Message::kindNamed("Bye"), std::nullopt);
}

TEST(SocialMessage, WritesTwoLevelsWithUnnamedValuesUnderUnderscoreZero) {
    struct Case { SocialMessage message; const char* json; };
    // An empty chat id is left out, as the first two cases show, and a default look writes only
    // its character. Binary data goes out as padded Base64: the two bytes "ab" become "YWI=".
    const Case cases[] = {
        {Message::Chat{"hi"}, R"({"chat":{"_0":"hi"}})"},
        {Message::Chat{.text = "hi", .id = "L1"}, R"({"chat":{"_0":"hi","id":"L1"}})"},
        {Message::ChatSeen{"L1"}, R"({"chatSeen":{"_0":"L1"}})"},
        {Message::Bye{}, R"({"bye":{}})"},
        {Message::PlayEnd{}, R"({"playEnd":{}})"},
        {Message::Status{OfficeStatus::meal}, R"({"status":{"_0":"meal"}})"},
        {Message::Invite{NetGame::play, 5}, R"({"invite":{"_0":"play","seed":5}})"},
        {Message::InviteAnswer{false}, R"({"inviteAnswer":{"accept":false}})"},
        {Message::StarTaken{2}, R"({"starTaken":{"_0":2}})"},
        {Message::Voice{7, "ab"}, R"({"voice":{"seq":7,"pcm":"YWI="}})"},
        {Message::RemoteAnswer{true, true}, R"({"remoteAnswer":{"accept":true,"screenSharingOn":true}})"},
        {Message::Emote{EmoteKind::poop}, R"({"emote":{"_0":"poop"}})"},
        {Message::Hit{11}, R"({"hit":{"item":11}})"},
        {Message::Ko{5}, R"({"ko":{"seconds":5}})"},
        {Message::Look{FriendLook{}}, R"({"look":{"_0":{"character":"dog"}}})"},
        {Message::Hello{"a", FriendLook{}, OfficeStatus::working, 3},
         R"({"hello":{"nickname":"a","look":{"character":"dog"},"status":"working","version":3}})"},
    };
    // Both sides are parsed, so member order and spacing do not count here; the next test looks at
    // the raw text.
    for (const auto& c : cases) EXPECT_EQ(wire(c.message), nlohmann::json::parse(c.json)) << c.json;
}

TEST(SocialMessage, WritesCompactUtf8AndTheSeedWithAllItsDigits) {
    const auto hello = Message(Message::Hello{"보리", FriendLook{}, OfficeStatus::working, 3}).encode();
    ASSERT_TRUE(hello);
    EXPECT_NE(hello->find("\"보리\""), std::string::npos) << *hello;
    // This check works only because no value in the message contains a space itself.
    EXPECT_EQ(hello->find(' '), std::string::npos) << *hello;

    // The largest 64-bit value. A double holds whole numbers exactly only up to 2^53, so a seed
    // that passed through one would come out as 2^64 or with an exponent.
    const auto invite = Message(Message::Invite{NetGame::play, 18'446'744'073'709'551'615u}).encode();
    ASSERT_TRUE(invite);
    EXPECT_NE(invite->find("18446744073709551615"), std::string::npos) << *invite;
}

TEST(SocialMessage, APlayerStateThatIsNotFiniteIsNotWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One bad field per state, so a check that forgets one of the four is caught. JSON has no NaN
    // or infinity, and nlohmann::json would write null in their place, which is no number for the
    // reader.
    const PlayNetState states[] = {{.x = nan}, {.y = inf}, {.vx = -inf}, {.vy = nan}};
    for (const auto& state : states) EXPECT_EQ(Message(Message::Play{state}).encode(), std::nullopt);
}

TEST(SocialMessage, AnUnwritableTextIsNotWritten) {
    // The bytes ff and fe never occur in UTF-8, and nlohmann::json throws on such text by default.
    // encode has to answer with no value instead of letting an exception out.
    EXPECT_EQ(Message(Message::Chat{"\xff\xfe"}).encode(), std::nullopt);
}

TEST(SocialMessage, ReadsOnlyOneCaseMemberAndTellsTheLinkWhatToDo) {
    const std::string hello = R"({"nickname":"a","look":{"character":"dog"},"status":"working","version":3})";
    // kind: what reads; none: a failure. keeps: a failure after which the link stays up.
    struct Case { const char* what; std::string body; std::optional<Kind> kind; bool keeps; bool wrongCount; };
    // Only members that name a kind are counted: chat beside "later" reads, chat beside bye does
    // not. A single unknown member fails the count but keeps the link, so a peer that knows more
    // kinds can stay connected; an empty object or two unknown members end it. A known kind whose
    // value is no object keeps the link, while anything that is not a JSON object closes it.
    const Case cases[] = {
        {"bye", R"({"bye":{}})", Kind::bye, false, false},
        {"bye with other members", R"({"bye":{"why":"moving"}})", Kind::bye, false, false},
        {"chat beside a member that is no case", R"({"chat":{"_0":"hi"},"later":1})", Kind::chat, false, false},
        {"bye null", R"({"bye":null})", std::nullopt, true, false},
        {"bye true", R"({"bye":true})", std::nullopt, true, false},
        {"bye a string", R"({"bye":"x"})", std::nullopt, true, false},
        {"hello and look", R"({"hello":)" + hello + R"(,"look":{"_0":{"character":"dog"}}})", std::nullopt, false, true},
        {"chat and bye", R"({"chat":{"_0":"hi"},"bye":{}})", std::nullopt, false, true},
        {"a case from a newer version", R"({"wave":{"_0":1}})", std::nullopt, true, true},
        {"names are case-sensitive", R"({"Bye":{}})", std::nullopt, true, true},
        {"two unknown members", R"({"wave":{},"nod":{}})", std::nullopt, false, true},
        {"the empty object", "{}", std::nullopt, false, true},
        {"an array", R"([{"bye":{}}])", std::nullopt, false, false},
        {"a string", R"("bye")", std::nullopt, false, false},
        {"not JSON", "bye", std::nullopt, false, false},
        {"an empty body", "", std::nullopt, false, false},
        {"trailing garbage", R"({"bye":{}}x)", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        const auto decoded = Message::decode(c.body);
        if (c.kind) {
            ASSERT_TRUE(decoded) << c.what << ": " << decoded.error;
            EXPECT_EQ(decoded.message->kind(), *c.kind) << c.what;
            EXPECT_TRUE(decoded.error.empty()) << c.what;
        } else {
            EXPECT_FALSE(decoded) << c.what;
            EXPECT_FALSE(decoded.error.empty()) << c.what;
            // keepsLink is compared only after a failure, as it has no meaning for a message that
            // was read.
            EXPECT_EQ(decoded.keepsLink, c.keeps) << c.what;
            // Compared in both directions: a case not marked wrongCount must fail with some other
            // text.
            EXPECT_EQ(decoded.error == "Invalid number of keys found, expected one.", c.wrongCount) << c.what;
        }
    }
}

TEST(SocialMessage, PayloadMembersAreReadStrictly) {
    struct Case { const char* what; std::string body; };
    // Each body has one known kind with an object as its value, so only the payload is at fault.
    // Numbers must have the right type and range: 18446744073709551616 is 2^64, 4294967296 is 2^32
    // and 9223372036854775808 is 2^63, each one past the largest value allowed. Base64 must be
    // exact: "YQ" lacks its two padding signs, and a line break is refused as well. Booleans are
    // not taken from numbers or strings.
    const Case failing[] = {
        {"invite without seed", R"({"invite":{"_0":"play"}})"},
        {"invite with a game that is no game", R"({"invite":{"_0":"chess","seed":1}})"},
        {"seed negative", R"({"invite":{"_0":"play","seed":-1}})"},
        {"seed a float", R"({"invite":{"_0":"play","seed":1.0}})"},
        {"seed past 64 bits", R"({"invite":{"_0":"play","seed":18446744073709551616}})"},
        {"seed a boolean", R"({"invite":{"_0":"play","seed":true}})"},
        {"seed a string", R"({"invite":{"_0":"play","seed":"1"}})"},
        {"voice seq -1", R"({"voice":{"seq":-1,"pcm":""}})"},
        {"voice seq 2^32", R"({"voice":{"seq":4294967296,"pcm":""}})"},
        {"voice pcm not Base64", R"({"voice":{"seq":1,"pcm":"%%%%"}})"},
        {"voice pcm without padding", R"({"voice":{"seq":1,"pcm":"YQ"}})"},
        {"voice pcm with a line break", R"({"voice":{"seq":1,"pcm":"YWJj\nZGVm"}})"},
        {"voice pcm a number", R"({"voice":{"seq":1,"pcm":5}})"},
        {"status that is no office status", R"({"status":{"_0":"Working"}})"},
        {"starTaken 3.5", R"({"starTaken":{"_0":3.5}})"},
        {"starTaken a numeric string", R"({"starTaken":{"_0":"3"}})"},
        {"hit past 64 signed bits", R"({"hit":{"item":9223372036854775808}})"},
        {"ko a boolean", R"({"ko":{"seconds":false}})"},
        {"inviteAnswer the number 1", R"({"inviteAnswer":{"accept":1}})"},
        {"inviteAnswer a string", R"({"inviteAnswer":{"accept":"true"}})"},
        {"remoteAnswer without screenSharingOn", R"({"remoteAnswer":{"accept":true}})"},
        {"chat without _0", R"({"chat":{}})"},
        {"chat null", R"({"chat":{"_0":null}})"},
        {"chat a number", R"({"chat":{"_0":1}})"},
        {"emote that is no emote", R"({"emote":{"_0":"wave"}})"},
        {"hello without version", R"({"hello":{"nickname":"a","look":{"character":"dog"},"status":"working"}})"},
        {"hello whose look names no character kind",
         R"({"hello":{"nickname":"a","look":{"character":"robot"},"status":"working","version":3}})"},
        {"look whose profile misses a field", std::string(R"({"look":{"_0":{"character":"dog","profile":{"name":"x"}}}})")},
        {"play whose stars is 2.5",
         R"({"play":{"_0":{"x":0,"y":0,"vx":0,"vy":0,"onGround":true,"crouching":false,"facingLeft":false,"stars":2.5}}})"},
        {"note without day", R"({"note":{"_0":{"fortune":0}}})"},
        {"doodle with a stroke that is no Base64", R"({"doodle":{"_0":{"strokes":["!"]}}})"},
        {"draw with an unknown game",
         R"({"draw":{"_0":{"id":"draw-0001","game":"dice","items":["a","b"],"seed":1}}})"},
        {"photo without data", R"({"photo":{"_0":{"id":1,"index":0,"count":1,"total":1,"thumb":1}}})"},
    };
    for (const auto& c : failing) {
        const auto decoded = Message::decode(c.body);
        EXPECT_FALSE(decoded) << c.what;
        EXPECT_TRUE(decoded.keepsLink) << c.what;  // a single known case that this copy cannot read
    }
}

TEST(SocialMessage, ReadsWholeNumbersAndTheFullSeedExactly) {
    // The same value that encode has to write in full; read through a double it would become 2^64
    // and no longer fit.
    const auto seed = Message::decode(R"({"invite":{"_0":"starDuel","seed":18446744073709551615}})");
    ASSERT_TRUE(seed) << seed.error;
    EXPECT_EQ(seed.message->as<Message::Invite>()->seed, 18'446'744'073'709'551'615u);

    // A whole number written as 3.0 is accepted for a star, although the strict cases above refuse
    // 1.0 for a seed. The two integer members follow different rules, and a shared reader would
    // break one of them.
    const auto star = Message::decode(R"({"starTaken":{"_0":3.0}})");
    ASSERT_TRUE(star) << star.error;
    EXPECT_EQ(star.message->as<Message::StarTaken>()->star, 3);

    const auto status = Message::decode(R"({"status":{"_0":"pretendOff"}})");
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ(status.message->as<Message::Status>()->status, OfficeStatus::pretendOff);

    // Whole numbers such as 1 and -3 are read into double fields. The exact comparison is sound
    // because these values, and 0.5 too, have an exact binary form.
    const auto play = Message::decode(
        R"({"play":{"_0":{"x":1,"y":2,"vx":-3,"vy":0.5,"onGround":false,"crouching":true,"facingLeft":false,"stars":4}}})");
    ASSERT_TRUE(play) << play.error;
    EXPECT_EQ(play.message->as<Message::Play>()->state,
              (PlayNetState{.x = 1.0, .y = 2.0, .vx = -3.0, .vy = 0.5, .onGround = false, .crouching = true,
                            .facingLeft = false, .stars = 4}));
}

namespace {

// A draw whose share carries a member nested so that the whole frame is `depth` levels deep.
std::string drawNested(std::size_t depth) {
    // Three objects enclose the member x: the frame, draw and _0. With the limit of 64 that leaves
    // 61 arrays. A depth below 3 would wrap around, as the type is unsigned. Draw does not use x,
    // so the depth must count even in members that are otherwise ignored.
    return R"({"draw":{"_0":{"id":"draw-0001","game":"ladder","items":["a","b"],"seed":1,"x":)" +
           testsupport::nestedArrays(depth - 3) + "}}}";
}

}  // namespace

TEST(SocialMessage, ReadsFramesNestedUpToTheLimitAndRefusesDeeperOnes) {
    struct Case { const char* what; std::size_t depth; bool reads; };
    // The first two cases fix the limit to the level. The huge ones would overflow the stack of a
    // reader that recursed before checking the depth.
    const Case cases[] = {
        {"to the limit", tessel::jsondepth::limit, true},
        {"one past the limit", tessel::jsondepth::limit + 1, false},
        {"100,000 levels", 100'000, false},
        {"1,000,000 levels", 1'000'000, false},
    };
    for (const auto& c : cases) {
        const auto decoded = Message::decode(drawNested(c.depth));
        EXPECT_EQ(decoded.message.has_value(), c.reads) << c.what << ": " << decoded.error;
        if (c.reads) continue;
        EXPECT_EQ(decoded.error, "nested deeper than 64 levels") << c.what;
        // The frame holds a single known kind, yet it ends the link, unlike the payload failures
        // above: the depth is refused before the kind matters.
        EXPECT_FALSE(decoded.keepsLink) << c.what;
    }
}

TEST(SocialMessage, ReadsAFrameInTimeThatFollowsItsLength) {
    struct Shape { const char* what; std::function<std::string(std::size_t)> frame; std::size_t n; };
    // Each shape strains another part of the reader: many values, many escapes, and many deep
    // values side by side. In two of them the bulk sits in a member that bye ignores, which still
    // has to be parsed in full.
    const Shape shapes[] = {
        {"a long array beside a bye",
         [](std::size_t n) {
             std::string values = "0";
             for (std::size_t i = 1; i < n; ++i) values += "," + std::to_string(i);
             return R"({"bye":{"x":[)" + values + "]}}";
         },
         50'000},
        {"a chat of escapes",
         [](std::size_t n) {
             // Each round adds 10 characters that decode to 4 bytes: a line feed, a two-byte
             // letter and a quote. At 20,000 rounds the text is 200,000 characters, more than a
             // frame may carry, so decode itself does not apply the frame limit.
             std::string text;
             for (std::size_t i = 0; i < n; ++i) text += R"(\n\u00e9\")";
             return R"({"chat":{"_0":")" + text + R"("}})";
         },
         20'000},
        {"a member of values nested to the limit beside a bye",
         [](std::size_t n) {
             // The frame object, the bye object and the array x make three levels, so each value
             // reaches the limit exactly; one level more and the frame would be refused.
             std::string values = testsupport::nestedArrays(tessel::jsondepth::limit - 3);
             for (std::size_t i = 1; i < n; ++i) values += "," + testsupport::nestedArrays(tessel::jsondepth::limit - 3);
             return R"({"bye":{"x":[)" + values + "]}}";
         },
         1'000},
    };
    for (const auto& shape : shapes) {
        const double growth = testsupport::growthOverFourTimes(shape.n, [&](std::size_t n) {
            // The read has to succeed, since an early refusal would be quick and make the
            // measurement say nothing. Building the frame happens inside the lambda too, and its
            // cost also follows n.
            EXPECT_TRUE(Message::decode(shape.frame(n)).message.has_value()) << shape.what;
        });
        // Work that grew with the square of the length would take about sixteen times as long at
        // four times the size.
        EXPECT_LT(growth, testsupport::linearGrowthBound) << shape.what;
    }
}
