/*
 * Checks how a SeasonState becomes JSON text and is read back. Text that is not a JSON object
 * decodes to no state at all, whereas damage inside an object costs just the damaged part, which
 * takes its default or is cut to its limit. A board is kept whole or dropped whole.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Seasons/SeasonState.hpp"

namespace kettlemoor {
namespace {

// An absent board or bubble leaves its key out instead of writing null, while a zero such as
// boardsDone is still written.
TEST(SeasonState, EncodesEveryFieldAndLeavesOutAnAbsentBoardAndBubble) {
    SeasonState state;
    state.tickets = 3;
    state.day = "2026-12-01";
    state.owned = {"s-bell"};
    // Parsing the text before comparing keeps the test free of key order and spacing.
    const auto bare = nlohmann::json::parse(state.encode());
    EXPECT_FALSE(bare.contains("board"));
    EXPECT_FALSE(bare.contains("bubble"));
    EXPECT_EQ(bare["tickets"], 3);
    EXPECT_EQ(bare["boardsDone"], 0);

    state.board = SeasonBoard{"first-snow-2026", {std::nullopt, "s-bell", "bubble-pine", std::nullopt}, {1, 3}};
    state.bubble = "bubble-pine";
    const auto full = nlohmann::json::parse(state.encode());
    EXPECT_EQ(full["board"], nlohmann::json::parse(
                                 R"({"season":"first-snow-2026","cells":[null,"s-bell","bubble-pine",null],"opened":[1,3]})"));
    EXPECT_EQ(full["bubble"], "bubble-pine");
    // The round trip runs on the full state, so the null coin cells and the torn indexes have to
    // survive it as well.
    EXPECT_EQ(SeasonState::decode(state.encode()), state);
}

TEST(SeasonState, DecodingDropsOnlyTheDamagedParts) {
    struct Case {
        const char* name;
        const char* json;
        SeasonState want;
    };
    // Four owned entries shrink to two: the unknown one goes, the repeated one counts once, and
    // the rest come out sorted.
    SeasonState sorted;
    sorted.owned = {"bubble-snow", "s-bell"};
    SeasonState capped;
    capped.tickets = 20;
    capped.day = "2026-12-01";
    // An unknown bubble name is kept as it stands, unlike an unknown item on a board, which drops
    // the board but leaves the tickets.
    SeasonState keptWithoutBoard;
    keptWithoutBoard.tickets = 2;
    keptWithoutBoard.bubble = "no-such-bubble";
    // boardsDone is the one field of that row with the right type. The text "3" is not converted
    // to a number, so tickets stays at its default.
    SeasonState wrongTypes;
    wrongTypes.boardsDone = 7;

    const Case cases[] = {
        {"owned filtered, once each, sorted", R"({"owned":["s-bell","gold-crown","s-bell","bubble-snow"]})", sorted},
        {"too many tickets", R"({"tickets":25,"day":"2026-12-01"})", capped},
        {"board of three cells",
         R"({"tickets":2,"bubble":"no-such-bubble","board":{"season":"s","cells":[null,"s-bell",null],"opened":[]}})",
         keptWithoutBoard},
        {"board with an unknown item",
         R"({"tickets":2,"bubble":"no-such-bubble","board":{"season":"s","cells":[null,"x",null,null],"opened":[]}})",
         keptWithoutBoard},
        {"board with a repeated index",
         R"({"tickets":2,"bubble":"no-such-bubble","board":{"season":"s","cells":[null,null,null,null],"opened":[1,1]}})",
         keptWithoutBoard},
        {"board with an index off the board",
         R"({"tickets":2,"bubble":"no-such-bubble","board":{"season":"s","cells":[null,null,null,null],"opened":[4]}})",
         keptWithoutBoard},
        {"board missing a key",
         R"({"tickets":2,"bubble":"no-such-bubble","board":{"season":"s","cells":[null,null,null,null]}})",
         keptWithoutBoard},
        {"wrong types take their defaults",
         R"({"tickets":"3","day":5,"bought":null,"owned":"s-bell","boardsDone":7,"bubble":1,"board":[]})", wrongTypes},
        {"empty object", "{}", SeasonState{}},
    };
    for (const auto& c : cases) EXPECT_EQ(SeasonState::decode(c.json), c.want) << c.name;

    for (const char* broken : {"", "not json", "[1,2]", "\"text\"", "{\"tickets\":"}) {
        EXPECT_EQ(SeasonState::decode(broken), std::nullopt) << broken;
    }
}

}  // namespace
}  // namespace kettlemoor
