/*
 * Presses and releases keys on PlayKeys at times the tests choose, then compares what take()
 * returns for each player. No clock is involved: the quick-pair rules depend just on the seconds
 * passed to press(). Held directions stay in every take() until their release, while a jump is
 * handed out by one take() and is then gone, so the order of press, take and release matters in
 * each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include <Qt>

#include "Kettlemoor/App/Play/PlayKeys.hpp"

namespace kettlemoor {
namespace {

// Both players are taken after one press, so a case also fails when a key reaches the wrong
// player. With one player, A, D and W act for player 0. With two, W and S move to player 1 and the
// arrows stay with player 0. The up keys set jump and up together: jump is the single press, up
// the held state.
TEST(PlayKeys, ArrowsAndWasdWalkOnePlayerOrEachTheirOwn) {
    struct Case {
        const char* name;
        bool twoPlayers;
        int key;
        PlayInput first, second;
    };
    const Case cases[] = {
        {"left arrow", false, Qt::Key_Left, {.left = true}, {}},
        {"A alone", false, Qt::Key_A, {.left = true}, {}},
        {"D alone", false, Qt::Key_D, {.right = true}, {}},
        {"W alone jumps", false, Qt::Key_W, {.jump = true, .up = true}, {}},
        {"down arrow with two", true, Qt::Key_Down, {.down = true}, {}},
        {"S is the second's", true, Qt::Key_S, {}, {.down = true}},
        {"W is the second's jump", true, Qt::Key_W, {}, {.jump = true, .up = true}},
        {"up arrow stays the first's", true, Qt::Key_Up, {.jump = true, .up = true}, {}},
    };
    for (const Case& c : cases) {
        PlayKeys keys(c.twoPlayers);
        EXPECT_TRUE(keys.press(c.key, 0)) << c.name;
        EXPECT_EQ(keys.take(0), c.first) << c.name;
        EXPECT_EQ(keys.take(1), c.second) << c.name;
    }
}

// press() returns whether the key belongs to play; Q is refused and must not make the keys busy
// either.
TEST(PlayKeys, AJumpIsTakenOnceHeldKeysStayUntilReleasedAndEscAsksToEnd) {
    PlayKeys keys;
    EXPECT_FALSE(keys.press(Qt::Key_Q, 0));
    EXPECT_FALSE(keys.busy());
    keys.press(Qt::Key_Up, 0);
    keys.press(Qt::Key_Right, 0);
    keys.press(Qt::Key_Shift, 0);
    EXPECT_EQ(keys.take(0), (PlayInput{.right = true, .run = true, .jump = true, .up = true}));
    // A repeat must not raise jump again, or holding up would jump over and over. The up flag
    // stays, because the key is still down.
    keys.press(Qt::Key_Up, 0.1, true);  // a held key's repeat
    EXPECT_EQ(keys.take(0), (PlayInput{.right = true, .run = true, .up = true}));
    EXPECT_TRUE(keys.busy());
    keys.release(Qt::Key_Up);
    keys.release(Qt::Key_Right);
    keys.release(Qt::Key_Shift);
    EXPECT_EQ(keys.take(0), PlayInput{});
    EXPECT_FALSE(keys.busy());
    EXPECT_FALSE(keys.escaped());
    keys.press(Qt::Key_Escape, 0);
    EXPECT_TRUE(keys.escaped());
}

// Each key is pressed at its time and let go 0.05 s later unless it is the last.
struct Tap {
    int key;
    double at;
};

TEST(PlayKeys, QuickPairsOfUpOrOfOneWalkingKeyAreMarkedForTheirPlayer) {
    struct Case {
        const char* name;
        bool twoPlayers;
        std::vector<Tap> taps;
        std::size_t player;
        // Empty when the player taken has no jump at all, as in the walking cases.
        std::vector<bool> high;  // after each tap of up, whether its jump is high
        bool dash;               // whether the last key held dashes
    };
    // The first tap of each pair is at 0, so a second one at exactly this value tests that the
    // window includes its end, with no rounding in the difference.
    const double window = PlayKeys::doubleTap;
    const Case cases[] = {
        {"up twice quickly", false, {{Qt::Key_Up, 0}, {Qt::Key_Up, 0.2}}, 0, {false, true}, false},
        {"up twice at the window's end", false, {{Qt::Key_Up, 0}, {Qt::Key_Up, window}}, 0, {false, true}, false},
        {"up twice slowly", false, {{Qt::Key_Up, 0}, {Qt::Key_Up, window + 0.05}}, 0, {false, false}, false},
        {"a third quick up begins a new pair", false, {{Qt::Key_Up, 0}, {Qt::Key_Up, 0.1}, {Qt::Key_Up, 0.2}}, 0,
         {false, true, false}, false},
        {"W twice quickly for the second player", true, {{Qt::Key_W, 0}, {Qt::Key_W, 0.1}}, 1, {false, true}, false},
        {"up then W belong to two players", true, {{Qt::Key_Up, 0}, {Qt::Key_W, 0.1}}, 1, {false}, false},
        {"right twice quickly", false, {{Qt::Key_Right, 0}, {Qt::Key_Right, 0.2}}, 0, {}, true},
        {"D twice quickly for the second player", true, {{Qt::Key_D, 0}, {Qt::Key_D, 0.2}}, 1, {}, true},
        {"right twice slowly", false, {{Qt::Key_Right, 0}, {Qt::Key_Right, window + 0.05}}, 0, {}, false},
        {"left then right", false, {{Qt::Key_Left, 0}, {Qt::Key_Right, 0.1}}, 0, {}, false},
        {"a press between breaks the pair", false, {{Qt::Key_Right, 0}, {Qt::Key_Left, 0.1}, {Qt::Key_Right, 0.2}}, 0,
         {}, false},
    };
    for (const Case& c : cases) {
        PlayKeys keys(c.twoPlayers);
        std::vector<bool> high;
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            const Tap& tap = c.taps[i];
            keys.press(tap.key, tap.at);
            // Taking after every tap uses up that tap's jump, so each entry in high belongs to one
            // press. Up at 0, 0.1 and 0.2 gives false, true, false: the second press closes the
            // pair and the third starts afresh.
            const PlayInput input = keys.take(c.player);
            if (input.jump) high.push_back(input.highJump);
            // The last key stays down because a dash lasts just as long as its key is held, and it
            // is read after the loop.
            if (i + 1 < c.taps.size()) keys.release(tap.key);
        }
        EXPECT_EQ(high, c.high) << c.name;
        EXPECT_EQ(keys.take(c.player).dash, c.dash) << c.name;
    }
}

TEST(PlayKeys, ADashLastsUntilItsKeyIsLetGo) {
    PlayKeys keys;
    keys.press(Qt::Key_Left, 0);
    keys.release(Qt::Key_Left);
    keys.press(Qt::Key_Left, 0.1);
    keys.press(Qt::Key_Right, 0.3);  // both held: the dash stays with the left key
    EXPECT_EQ(keys.take(0), (PlayInput{.left = true, .right = true, .dash = true}));
    keys.release(Qt::Key_Right);
    EXPECT_TRUE(keys.take(0).dash);
    keys.release(Qt::Key_Left);
    EXPECT_EQ(keys.take(0), PlayInput{});
    // Right was pressed since the last left, so this press has no partner and merely walks. The
    // next one, 0.1 s later, has one.
    keys.press(Qt::Key_Left, 0.5);
    EXPECT_EQ(keys.take(0), PlayInput{.left = true});
    keys.press(Qt::Key_Left, 0.6);
    // No release comes before this, so clear() itself has to drop the held key along with its
    // dash.
    keys.clear();
    EXPECT_EQ(keys.take(0), PlayInput{});
}

}  // namespace
}  // namespace kettlemoor
