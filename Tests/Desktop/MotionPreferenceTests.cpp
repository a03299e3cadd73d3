/*
 * Checks that the text of the desktop's animation switch is read the other way round, as a wish
 * for reduced motion, with or without a key before the value, and that other text gives no answer.
 */
#include "Desktop/MotionPreference.hpp"

#include <gtest/gtest.h>

using desktop::MotionPreference;

TEST(MotionPreference, ReadsTheDesktopsAnimationSwitch) {
    struct Case {
        const char* text;
        std::optional<bool> reduce;
    };
    const Case cases[] = {
        {"true\n", false},
        {"false\n", true},
        {"enable-animations: false\n", true},
        {"enable-animations: true", false},
        {"", std::nullopt},
        {"No such schema “org.gnome.desktop.interface”", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MotionPreference::reduceFromAnimationsText(QString::fromUtf8(c.text)), c.reduce) << c.text;
}
