/*
 * Checks how a draw travels as JSON and which shares are accepted. Encoding and decoding must undo
 * each other, and decoding refuses text of the wrong shape. The received check then holds a share
 * to limits on count, length, characters and size, while make cleans typed input so that its
 * result passes the same check. The limit tests start from one valid share and alter it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kettlemoor/Services/Draws/DrawShare.hpp"

using namespace kettlemoor;

namespace {

// Three entries leave room below the limit of twelve, so a case that appends a bad entry does not
// break the count limit as well.
DrawShare valid() {
    return {.id = "0F8E2C1A-3B4D-4E5F-8A9B-C0D1E2F3A4B5", .game = DrawGame::ladder, .title = "점심",
            .items = {"김밥", "라면", "우동"}, .seed = 42};
}

std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

}  // namespace

TEST(DrawShare, JsonRoundTripKeepsEveryFieldAndTheFullSeed) {
    auto share = valid();
    // This is 2^64 - 1. Passed through a double it would round to 2^64 and be lost, so the seed
    // has to stay an integer both ways.
    share.seed = 18446744073709551615ULL;
    const auto json = share.encoded();
    ASSERT_TRUE(json);
    EXPECT_NE(json->find("\"seed\":18446744073709551615"), std::string::npos) << *json;
    EXPECT_EQ(json->find(' '), std::string::npos) << "compact";
    EXPECT_EQ(DrawShare::decode(*json), share);

    share.title.reset();
    const auto untitled = share.encoded();
    EXPECT_EQ(untitled->find("title"), std::string::npos) << "no title, no key";
    EXPECT_EQ(DrawShare::decode(*untitled), share);
}

TEST(DrawShare, DecodeReadsAnyKeyOrderIgnoresUnknownKeysAndTakesNullAsNoTitle) {
    const auto share = DrawShare::decode(
        R"({"seed": 0, "extra": [1, {"x": 2}], "items": ["a", "b"], "title": null, "game": "lots", "id": "abcdefgh"})");
    ASSERT_TRUE(share);
    EXPECT_EQ(share->game, DrawGame::lots);
    EXPECT_EQ(share->seed, 0u);
    EXPECT_FALSE(share->title);
    EXPECT_EQ(share->items, (std::vector<std::string>{"a", "b"}));
}

TEST(DrawShare, DecodeRefusesAnythingThatIsNotExactlyAShare) {
    // Braces, game and seed are left out so that each case can add its own ending.
    const std::string base = R"("id":"abcdefgh","items":["a","b"])";
    // A seed must be written as a plain whole number from 0 to 2^64 - 1, so -1, 1.5, 1e3 and 2^64
    // are refused alike. The deep brackets must be turned down without exhausting the stack. The
    // padded text can fail only on its size, since an unknown key by itself is ignored.
    const std::string hostile[] = {
        "",
        "not json",
        "[]",
        "null",
        R"({"id":"abcdefgh","game":"dice","items":["a","b"],"seed":1})",
        R"({"id":"abcdefgh","items":["a","b"],"seed":1})",
        R"({"id":"abcdefgh","game":"lots","items":["a","b"]})",
        "{" + base + R"(,"game":"lots","seed":-1})",
        "{" + base + R"(,"game":"lots","seed":1.5})",
        "{" + base + R"(,"game":"lots","seed":1e3})",
        "{" + base + R"(,"game":"lots","seed":18446744073709551616})",
        "{" + base + R"(,"game":"lots","seed":"1"})",
        R"({"id":"abcdefgh","game":"lots","items":"a","seed":1})",
        R"({"id":"abcdefgh","game":"lots","items":["a",2],"seed":1})",
        R"({"id":7,"game":"lots","items":["a","b"],"seed":1})",
        "{" + base + R"(,"game":"lots","seed":1,"title":5})",
        "{" + base + R"(,"game":"lots","seed":1)",
        "{\"id\":\"abcdefgh\",\"game\":\"lots\",\"items\":[\"\xff\xfe\",\"b\"],\"seed\":1}",
        repeat("[", 30000) + repeat("]", 30000),
        "{" + base + R"(,"game":"lots","seed":1,"pad":")" + std::string(DrawShare::maxDecodedBytes, 'x') + "\"}",
    };
    for (const auto& json : hostile) EXPECT_FALSE(DrawShare::decode(json)) << json.substr(0, 80);
}

TEST(DrawShare, ReceivedRefusesSharesThatBreakTheLimits) {
    struct Case { const char* what; void (*change)(DrawShare&); };
    const Case cases[] = {
        {"13 entries", [](DrawShare& s) { s.items.assign(13, "x"); }},
        {"1 entry", [](DrawShare& s) { s.items = {"x"}; }},
        {"an empty entry", [](DrawShare& s) { s.items.push_back(""); }},
        {"an entry of 16 characters", [](DrawShare& s) { s.items.push_back("가나다라마바사아자차카타파하가나"); }},
        {"a trailing space", [](DrawShare& s) { s.items.push_back("라면 "); }},
        {"a zero-width space", [](DrawShare& s) { s.items.push_back("라\u200B면"); }},
        {"a direction override", [](DrawShare& s) { s.items.push_back("\u202Egnp.exe"); }},
        {"a line break", [](DrawShare& s) { s.items.push_back("a\nb"); }},
        {"bytes that are not UTF-8", [](DrawShare& s) { s.items.push_back("\xC3\x28"); }},
        {"a present empty title", [](DrawShare& s) { s.title = ""; }},
        {"a title of 16 characters", [](DrawShare& s) { s.title = "0123456789abcdef"; }},
        {"an id of 7 characters", [](DrawShare& s) { s.id = "ABCDEFG"; }},
        {"an id of 41 characters", [](DrawShare& s) { s.id = std::string(41, 'A'); }},
        {"an id with an underscore", [](DrawShare& s) { s.id = "ABCD_EFGH"; }},
        {"an id with a Korean letter", [](DrawShare& s) { s.id = "ABCDEFG가"; }},
        {"over 1,100 bytes", [](DrawShare& s) {
             // Flags survive cleaning: 15 of them are 120 bytes, twelve entries far over the limit.
             s.items.assign(12, repeat("🇰🇷", 15));
         }},
    };
    // The unaltered share has to pass first; otherwise the refusals below would say nothing about
    // the change each case makes.
    ASSERT_TRUE(DrawShare::received(valid()));
    for (const auto& c : cases) {
        auto share = valid();
        c.change(share);
        EXPECT_FALSE(DrawShare::received(share)) << c.what;
    }
    auto edge = valid();
    edge.id = std::string(8, '-');
    edge.items = {std::string(15, 'a'), "😀😀"};
    EXPECT_TRUE(DrawShare::received(edge)) << "8-character id, 15-character entry";
}

// Cleaning trims the ends, removes invisible characters and cuts to 15 characters; entries left
// empty are dropped, so the five inputs become three. In the later example the 15th of 16
// characters is a space, so the cut text shrinks to 14.
TEST(DrawShare, MakeCleansEntriesAndTitleUnderAFreshId) {
    const auto share = DrawShare::make(DrawGame::roulette, "  ",
                                       {" 김밥 ", "", "\u200B", "가나다라마바사아자차카타파하가나", "라\u2066면"}, 7);
    ASSERT_TRUE(share);
    EXPECT_EQ(share->items, (std::vector<std::string>{"김밥", "가나다라마바사아자차카타파하가", "라면"}));
    EXPECT_FALSE(share->title) << "an empty title is no title";
    EXPECT_EQ(share->id.size(), 36u);
    EXPECT_TRUE(DrawShare::received(*share));
    // The same seed still gives a new id, because the id does not derive from the draw.
    EXPECT_NE(DrawShare::make(DrawGame::roulette, "", {"a", "b"}, 7)->id, share->id);

    // The cut can leave a space at the end; the second pass removes it.
    EXPECT_EQ(DrawShare::cleaned("항목 10 이름이 조금 긴 편"), "항목 10 이름이 조금 긴");

    // Entries are counted after cleaning, so the blanks vanish and one entry is left, under the
    // minimum of two. Thirteen entries are refused outright, not cut down to twelve.
    EXPECT_FALSE(DrawShare::make(DrawGame::lots, "", {"a", " ", "\n"}, 1)) << "one usable entry";
    EXPECT_FALSE(DrawShare::make(DrawGame::lots, "", std::vector<std::string>(13, "a"), 1));
}
