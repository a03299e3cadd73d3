/*
 * Checks the JSON form of friends, player states and game names in both directions. Writing must
 * give the agreed member values, and reading must restore an equal record or throw a JSON
 * exception. Most refusal cases go through one helper that turns such an exception into false, so
 * tables can list good and bad texts side by side.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Core/SocialRecords.hpp"

using namespace kettlemoor;
using nlohmann::json;

namespace {

// Covers parsing and conversion together, so false may come from broken JSON as well as from a
// wrong member. An exception of another type is not caught and fails the test.
template <class Record>
bool reads(const std::string& text) {
    try {
        (void)json::parse(text).get<Record>();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

}  // namespace

TEST(SocialRecords, AFriendKeepsItsPairingTimeAsSecondsSince2001) {
    FriendLook look;
    look.character = tessel::SpriteCharacter::original;
    look.id = "marlo";
    // The fraction .375 is exact in binary, so moving the time between the two epochs loses
    // nothing and the records can be compared with ==.
    const SocialFriend friendRecord{.id = "4F1C-install", .nickname = "보리", .look = look,
                                    .status = OfficeStatus::meeting, .pairedAt = 1'766'102'400.375};

    const json written = friendRecord;
    // 978,307,200 is the Unix time at the start of 2001 in UTC, so the file holds 787,795,200.375
    // here.
    EXPECT_DOUBLE_EQ(written.at("pairedAt").get<double>(), 1'766'102'400.375 - 978'307'200);
    EXPECT_EQ(written.at("status"), "meeting");
    EXPECT_EQ(written.get<SocialFriend>(), friendRecord);
    // Going through text as well also covers how the number and the non-ASCII nickname are printed
    // and parsed.
    EXPECT_EQ(json::parse(written.dump()).get<SocialFriend>(), friendRecord);

    // An unknown member is ignored, a look with just its character is enough, and an integer 0 is
    // accepted as a time.
    const auto read = json::parse(R"({"id":"x","nickname":"n","look":{"character":"dog"},"status":"off",
                                      "pairedAt":0,"extra":[1]})")
                          .get<SocialFriend>();
    EXPECT_EQ(read.pairedAt, 978'307'200);
}

TEST(SocialRecords, AFriendWithAMissingOrMistypedMemberDoesNotRead) {
    const std::string look = R"("look":{"character":"dog"})";
    struct Case { const char* what; std::string text; bool reads; };
    // Each refused object differs from the complete row in one member, so a failure points at that
    // member's check.
    const Case cases[] = {
        {"complete", R"({"id":"a","nickname":"b",)" + look + R"(,"status":"working","pairedAt":1.5})", true},
        {"pretendOff is a status", R"({"id":"a","nickname":"b",)" + look + R"(,"status":"pretendOff","pairedAt":1})", true},
        {"without pairedAt", R"({"id":"a","nickname":"b",)" + look + R"(,"status":"working"})", false},
        {"pairedAt null", R"({"id":"a","nickname":"b",)" + look + R"(,"status":"working","pairedAt":null})", false},
        {"pairedAt a string", R"({"id":"a","nickname":"b",)" + look + R"(,"status":"working","pairedAt":"1"})", false},
        {"pairedAt a boolean", R"({"id":"a","nickname":"b",)" + look + R"(,"status":"working","pairedAt":true})", false},
        {"a status with a capital", R"({"id":"a","nickname":"b",)" + look + R"(,"status":"Working","pairedAt":1})", false},
        {"without look", R"({"id":"a","nickname":"b","status":"working","pairedAt":1})", false},
        {"an id that is a number", R"({"id":1,"nickname":"b",)" + look + R"(,"status":"working","pairedAt":1})", false},
        {"not an object", R"(["a","b"])", false},
    };
    for (const auto& c : cases) EXPECT_EQ(reads<SocialFriend>(c.text), c.reads) << c.what;
}

TEST(SocialRecords, PlayerStatesReadNumbersAndBooleansStrictly) {
    // The arguments are pasted in as raw JSON, so a string value must bring its own quotes.
    const auto state = [](const std::string& x, const std::string& onGround, const std::string& stars) {
        return R"({"x":)" + x + R"(,"y":0,"vx":0,"vy":0,"onGround":)" + onGround +
               R"(,"crouching":false,"facingLeft":false,"stars":)" + stars + "}";
    };
    struct Case { const char* what; std::string text; bool reads; };
    // A whole number written as 2.0 still counts as an integer, but 2.5 must be refused, not cut
    // to 2. The text 1e400 already fails in the parser, because no double can hold it.
    const Case cases[] = {
        {"an integral x", state("1", "true", "2"), true},
        {"stars 2.0", state("1.5", "true", "2.0"), true},
        {"stars 2.5", state("1", "true", "2.5"), false},
        {"x a boolean", state("true", "true", "2"), false},
        {"x a string", state("\"1\"", "true", "2"), false},
        {"x past the doubles", state("1e400", "true", "2"), false},
        {"onGround the number 1", state("1", "1", "2"), false},
        {"onGround null", state("1", "null", "2"), false},
        {"without stars", R"({"x":0,"y":0,"vx":0,"vy":0,"onGround":true,"crouching":false,"facingLeft":false})", false},
    };
    for (const auto& c : cases) EXPECT_EQ(reads<PlayNetState>(c.text), c.reads) << c.what;
    EXPECT_EQ(json::parse(state("1", "true", "2")).get<PlayNetState>().x, 1.0);
}

TEST(SocialRecords, PlayerStatesAndGamesReadBackAsWritten) {
    // 0.1 and -1e-7 have no exact binary form, so they come back equal only if enough digits are
    // written.
    const PlayNetState state{.x = 0.1, .y = -1e-7, .vx = 123456.789, .vy = -0.0, .onGround = false,
                             .crouching = true, .facingLeft = true, .stars = -9};
    EXPECT_EQ(json::parse(json(state).dump()).get<PlayNetState>(), state);

    EXPECT_EQ(json(NetGame::play), "play");
    EXPECT_EQ(json(NetGame::starDuel), "starDuel");
    EXPECT_EQ(json("starDuel").get<NetGame>(), NetGame::starDuel);
    // Game names are case-sensitive. The inner quotes make the text a JSON string.
    EXPECT_FALSE(reads<NetGame>(R"("StarDuel")"));
}
