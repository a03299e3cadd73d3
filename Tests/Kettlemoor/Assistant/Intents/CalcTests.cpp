/*
 * Feeds typed questions to the calculator and compares the worked line, the bare result and the
 * number format with fixed text. Calc::solve gives expression and result together, or nothing when
 * the text is no sum or has no showable answer, while Calc::result gives just the part after the
 * equals sign.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Intents/Calc.hpp"

namespace kettlemoor {
namespace {

TEST(Calc, SolvesWithPrecedenceUnitsAndPercentages) {
    struct Case {
        std::string text;
        std::optional<std::string> worked;
    };
    const Case cases[] = {
        {"3 더하기 4는?", "3 + 4 = 7"},
        {"12x3", "12 × 3 = 36"},
        {"1,200 * 3", "1200 × 3 = 3,600"},
        {"1,234,567 + 1", "1234567 + 1 = 1,234,568"},
        {"2 + 3 * 4", "2 + 3 × 4 = 14"},
        {"10 - 6 / 3 * 2 계산", "10 - 6 ÷ 3 × 2 = 6"},
        {"10-3=?", "10 - 3 = 7"},
        {"1/3 계산", "1 ÷ 3 = 0.3333"},
        {"3만원의 15%는?", "30,000의 15% = 4,500"},
        {"15% of 200", "200의 15% = 30"},
        // Amounts of several unit groups are one number.
        {"3만 5천 더하기 2만", "35000 + 20000 = 55,000"},
        {"1억 2천만 빼기 2천만 얼마야", "120000000 - 20000000 = 100,000,000"},
        {"2024-05-01", std::nullopt},
        {"3/0 계산해 줘", std::nullopt},
        {"오늘 날씨 어때", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Calc::solve(c.text), c.worked) << c.text;
    EXPECT_EQ(Calc::result("3 더하기 4는?"), "7");
}

TEST(Calc, RefusesValuesTooLargeToShowAndStaysQuickOnHostileInput) {
    const std::string huge(400, '9');
    // 400 nines already exceed the largest double, about 1.8e308. In the next check 1e308 still
    // fits, and the overflow comes from multiplying by 10.
    EXPECT_EQ(Calc::solve(huge + " * " + huge), std::nullopt);
    EXPECT_EQ(Calc::solve("1" + std::string(308, '0') + " * 10"), std::nullopt);

    std::string hostile;
    // Builds 20,000 grouped numbers with no operator between them and a dangling plus at the end.
    // No time is measured, so slow parsing shows up as a test that drags.
    for (int i = 0; i < 20000; ++i) hostile += "1,000 ";
    hostile += "+";
    EXPECT_EQ(Calc::solve(hostile), std::nullopt);
    std::string longSum;
    for (int i = 0; i < 2000; ++i) longSum += "1 + ";
    longSum += "1";
    EXPECT_EQ(Calc::result(longSum), "2,001");
}

TEST(Calc, FormatsLikeTheAnswerShowsNumbers) {
    struct Case {
        double value;
        const char* text;
    };
    // At most four decimals are kept and trailing zeros dropped: 0.00004 rounds to 0, and negative
    // zero loses its sign.
    const Case cases[] = {{0, "0"}, {-0.0, "0"}, {1234567, "1,234,567"}, {-1234.5, "-1,234.5"}, {0.33333, "0.3333"},
                          {2.5, "2.5"},  {100, "100"},  {0.00004, "0"}};
    for (const auto& c : cases) EXPECT_EQ(Calc::format(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace kettlemoor
