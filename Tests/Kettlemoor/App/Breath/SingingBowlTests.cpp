#include "Kettlemoor/App/Breath/SingingBowl.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kettlemoor {
namespace {

TEST(SingingBowl, StrikeIsFiveSecondsOfBoundedSoundThatStartsAndEndsSilent) {
    const auto s = SingingBowl::samples(196, 5);
    ASSERT_EQ(s.size(), 220'500u);
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v >= -0.8f && v <= 0.8f; }));
    // It rings: somewhere past the fade-in it is clearly audible.
    EXPECT_GT(*std::max_element(s.begin(), s.begin() + 44'100), 0.3f);

    // From 4.7 s the fade-out scales the tone down linearly to nothing at 5 s.
    const auto at = [](double t) { return static_cast<std::size_t>(t * SingingBowl::sampleRate); };
    const auto peak = [&](double from, double to) {
        float m = 0;
        for (std::size_t i = at(from); i < at(to); ++i) m = std::max(m, std::abs(s[i]));
        return m;
    };
    EXPECT_GT(peak(4.60, 4.65), peak(4.85, 4.90));
    EXPECT_LT(peak(4.99, 5.0), 0.01f);
}

TEST(SingingBowl, NoSamplesForLessThanOneSample) {
    const double durations[] = {0, 0.5 / SingingBowl::sampleRate, -1, std::numeric_limits<double>::quiet_NaN()};
    for (const double d : durations) EXPECT_TRUE(SingingBowl::samples(196, d).empty()) << "seconds " << d;
    EXPECT_EQ(SingingBowl::samples(196, 1.5 / SingingBowl::sampleRate).size(), 1u);
}

}  // namespace
}  // namespace kettlemoor
