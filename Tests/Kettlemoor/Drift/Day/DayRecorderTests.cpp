/*
 * Checks how one recording slot is closed into a block. A recorder gathers labelled looks and a
 * count of idle moments; closing weighs idle against looks, picks a label, then a representative
 * among the looks with that label, and finally clears itself for the next slot. The helpers fill
 * the recorder's fields directly, so each test starts from an exact mix of looks and needs no
 * clock.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Drift/Day/DayRecorder.hpp"

using namespace kettlemoor;

namespace {

constexpr double slot = 1741047300;

DriftSample site(std::string host, std::string title = {}) {
    DriftSample s{slot, "com.google.Chrome", "Chrome", "https://www." + host + "/page", std::nullopt};
    if (!title.empty()) s.title = std::move(title);
    return s;
}

// Without a URL the recorder has to fall back on the app, using its name for display and its id
// for grouping.
DriftSample app(std::string id, std::string name) { return {slot, std::move(id), std::move(name), std::nullopt, std::nullopt}; }

DayRecorder recorder(std::vector<std::pair<DriftLabel, DriftSample>> looks, int idle = 0) {
    DayRecorder r;
    r.start = slot;
    r.looks = std::move(looks);
    r.idle = idle;
    return r;
}

std::vector<std::pair<DriftLabel, DriftSample>> repeat(int n, DriftLabel label, const DriftSample& sample) {
    return std::vector<std::pair<DriftLabel, DriftSample>>(static_cast<std::size_t>(n), {label, sample});
}

}  // namespace

TEST(DayRecorder, NothingToCloseGivesNoBlockAndResets) {
    DayRecorder empty;
    EXPECT_FALSE(empty.close());
    // A start time alone is not worth a block, but closing must still clear it, or the next slot
    // would begin with the old start.
    DayRecorder started = recorder({});
    EXPECT_FALSE(started.close());
    EXPECT_FALSE(started.start);
}

TEST(DayRecorder, MostlyIdleIsAwayButKeepsTheLooksSeen) {
    struct Case {
        int idle, looks;
        bool away;
    };
    // Idle wins from half upwards: 9 against 9 is away, 8 against 10 is not. A single idle moment
    // without looks is away too.
    const Case cases[] = {{9, 9, true}, {8, 10, false}, {1, 0, true}, {0, 1, false}};
    for (const auto& c : cases) {
        DayRecorder r = recorder(repeat(c.looks, DriftLabel::focus, site("alpha.example")), c.idle);
        const auto block = r.close();
        ASSERT_TRUE(block) << c.idle << "/" << c.looks;
        EXPECT_EQ(!block->label.has_value(), c.away) << c.idle << "/" << c.looks;
        if (c.away) {
            EXPECT_EQ(block->top, "");
            EXPECT_EQ(block->key, "");
            EXPECT_EQ(block->app, "");
            EXPECT_FALSE(block->title);
        }
        // Time away loses its label and representative, but the looks that did happen are still
        // counted.
        if (c.looks > 0) {
            EXPECT_EQ(block->seen, (std::map<std::string, int>{{"alpha.example", c.looks}}));
        }
        EXPECT_FALSE(r.start);
        EXPECT_EQ(r.idle, 0);
        EXPECT_TRUE(r.looks.empty());
    }
}

TEST(DayRecorder, LabelByMajorityWithDriftFirst) {
    using L = DriftLabel;
    struct Case {
        std::vector<L> labels;
        L label;
    };
    // Drift with 2 of 4 looks wins the tie against focus. With one look each, no label reaches
    // half, and the block falls back to neutral.
    const Case cases[] = {
        {{L::drift, L::drift, L::focus, L::focus}, L::drift},
        {{L::focus, L::focus, L::neutral}, L::focus},
        {{L::focus, L::drift, L::neutral}, L::neutral},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<L, DriftSample>> looks;
        for (const auto label : c.labels) looks.push_back({label, app("org.example.Editor", "Editor")});
        DayRecorder r = recorder(looks);
        EXPECT_EQ(r.close()->label, c.label);
    }
}

TEST(DayRecorder, RepresentativeIsTheLatestLookOfTheMostSeenGroup) {
    auto looks = repeat(3, DriftLabel::focus, site("beta.example", "b"));
    auto alpha = repeat(2, DriftLabel::focus, site("alpha.example", "first"));
    alpha.push_back({DriftLabel::focus, site("alpha.example", "(3) last - YouTube")});
    // Alpha goes in behind the first beta look, so beta.example is both the first and the last of
    // the two to be seen. At 3 looks each, alpha.example still wins, so neither position settles
    // the tie. The title comes from alpha's latest look, after cleaning.
    looks.insert(looks.begin() + 1, alpha.begin(), alpha.end());
    looks.push_back({DriftLabel::drift, site("gamma.example")});  // not of the block's label
    DayRecorder r = recorder(looks);
    const auto block = r.close();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->top, "alpha.example");
    EXPECT_EQ(block->key, "alpha.example");
    EXPECT_EQ(block->app, "Chrome");
    EXPECT_EQ(block->title, "last");
    EXPECT_EQ(block->seen, (std::map<std::string, int>{{"alpha.example", 3}, {"beta.example", 3}, {"gamma.example", 1}}));
}

TEST(DayRecorder, AppsAreSeenByNameButGroupedByBundleId) {
    // Two apps share a display name. The seen map adds them up under it, 2 + 3 = 5, while the
    // bundle ids keep them apart in the vote, so the key is that of the app with three looks.
    auto looks = repeat(2, DriftLabel::focus, app("org.one.Notes", "Notes"));
    auto other = repeat(3, DriftLabel::focus, app("org.two.Notes", "Notes"));
    looks.insert(looks.end(), other.begin(), other.end());
    DayRecorder r = recorder(looks);
    const auto block = r.close();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->seen, (std::map<std::string, int>{{"Notes", 5}}));
    EXPECT_EQ(block->top, "Notes");
    EXPECT_EQ(block->app, "Notes");
    EXPECT_EQ(block->key, "org.two.Notes");
}

TEST(DayRecorder, TitlesAreCleanedAndCut) {
    const std::string seventyFive(75, 'x');
    // A title that is only a count becomes absent. The limit is 60 characters, shorter than the 80
    // that title cleaning allows. The Hangul row shows that characters are counted: at three bytes
    // each, 60 bytes would keep only 20 of them.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"(12) ", std::nullopt},
        {"  (99+) Inbox  ", "Inbox"},
        {seventyFive, std::string(60, 'x')},
        {"가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카",
         "가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라"},
    };
    for (const auto& [title, expected] : cases) {
        DayRecorder r = recorder({{DriftLabel::focus, site("alpha.example", title)}});
        EXPECT_EQ(r.close()->title, expected) << title;
    }
}
