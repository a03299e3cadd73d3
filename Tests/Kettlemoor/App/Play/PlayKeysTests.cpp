#include <gtest/gtest.h>

#include <Qt>

#include "Kettlemoor/App/Play/PlayKeys.hpp"

namespace kettlemoor {
namespace {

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
        {"W alone jumps", false, Qt::Key_W, {.jump = true}, {}},
        {"down arrow with two", true, Qt::Key_Down, {.down = true}, {}},
        {"S is the second's", true, Qt::Key_S, {}, {.down = true}},
        {"W is the second's jump", true, Qt::Key_W, {}, {.jump = true}},
        {"up arrow stays the first's", true, Qt::Key_Up, {.jump = true}, {}},
    };
    for (const Case& c : cases) {
        PlayKeys keys(c.twoPlayers);
        EXPECT_TRUE(keys.press(c.key)) << c.name;
        EXPECT_EQ(keys.take(0), c.first) << c.name;
        EXPECT_EQ(keys.take(1), c.second) << c.name;
    }
}

TEST(PlayKeys, AJumpIsTakenOnceHeldKeysStayUntilReleasedAndEscAsksToEnd) {
    PlayKeys keys;
    EXPECT_FALSE(keys.press(Qt::Key_Q));
    EXPECT_FALSE(keys.busy());
    keys.press(Qt::Key_Up);
    keys.press(Qt::Key_Right);
    keys.press(Qt::Key_Shift);
    EXPECT_EQ(keys.take(0), (PlayInput{.right = true, .run = true, .jump = true}));
    keys.press(Qt::Key_Up, true);  // a held key's repeat
    EXPECT_EQ(keys.take(0), (PlayInput{.right = true, .run = true}));
    keys.release(Qt::Key_Right);
    keys.release(Qt::Key_Shift);
    EXPECT_EQ(keys.take(0), PlayInput{});
    EXPECT_FALSE(keys.busy());
    EXPECT_FALSE(keys.escaped());
    keys.press(Qt::Key_Escape);
    EXPECT_TRUE(keys.escaped());
}

}  // namespace
}  // namespace kettlemoor
