/*
 * Tests the memo in which the user writes rules as text, one per line: a target, perhaps a quoted
 * title part, an arrow and a label. Parsing turns lines into rules, matching finds the label for a
 * sample, and a correction travels the other way, from label to line to memo. What the line writer
 * produces must read back as the same rule, so titles are stripped of characters the parser gives
 * meaning to. Adding a line replaces older ones for the same rule and holds the memo to its length
 * limit.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Drift/Day/DayMemo.hpp"
#include "TesselCore/Text/Text.hpp"

using namespace kettlemoor;

namespace {

using Rule = DayMemo::Rule;

DriftSample page(std::string url, std::optional<std::string> title = std::nullopt) {
    return {0, "com.google.Chrome", "Chrome", std::move(url), std::move(title)};
}

}  // namespace

TEST(DayMemo, ParseReadsOneRulePerValidLine) {
    struct Case {
        const char* line;
        std::optional<Rule> rule;
    };
    // The first seven lines give no rule: a comment, a second arrow of either kind, no arrow, two
    // labels, an unknown label, and a target that is nothing but bullets. Hosts are lowercased
    // while app names and bundle ids keep their case. A path is kept after a bare host, as in
    // "youtube.com/shorts", but a full URL is reduced to its host. Quotes inside a title become
    // single ones. If the title's quote is not closed, everything before the arrow is the target.
    const Case cases[] = {
        {"# alpha.example → 딴짓", std::nullopt},
        {"alpha.example → 딴짓 → 집중", std::nullopt},
        {"alpha.example -> 딴짓 → 집중", std::nullopt},
        {"alpha.example 딴짓", std::nullopt},
        {"alpha.example → 집중 딴짓", std::nullopt},
        {"alpha.example → 글쎄", std::nullopt},
        {" - · → 딴짓", std::nullopt},
        {"- YouTube.com/Shorts → 딴짓", Rule{"youtube.com", "/shorts", std::nullopt, DriftLabel::drift}},
        {"\talpha.example -> Focus please", Rule{"alpha.example", std::nullopt, std::nullopt, DriftLabel::focus}},
        {"https://www.Alpha.example/path/x → 중립", Rule{"alpha.example", std::nullopt, std::nullopt, DriftLabel::neutral}},
        {"youtube.com · 제목에 \"피그마 \"Auto\" 레이아웃\" → 집중",
         Rule{"youtube.com", std::nullopt, "피그마 'auto' 레이아웃", DriftLabel::focus}},
        {"· alpha.example Title has “Release Notes” → drift", Rule{"alpha.example", std::nullopt, "release notes", DriftLabel::drift}},
        {"alpha.example 제목에 'x → 딴짓", Rule{"alpha.example 제목에 'x", std::nullopt, std::nullopt, DriftLabel::drift}},
        {"com.apple.Terminal → 집중", Rule{"com.apple.Terminal", std::nullopt, std::nullopt, DriftLabel::focus}},
        {"Slack → 중립", Rule{"Slack", std::nullopt, std::nullopt, DriftLabel::neutral}},
    };
    for (const auto& c : cases) {
        const auto rules = DayMemo::parse(c.line);
        if (!c.rule) {
            EXPECT_TRUE(rules.empty()) << c.line;
            continue;
        }
        // Must stop the test on failure, since the next line reads the first rule.
        ASSERT_EQ(rules.size(), 1u) << c.line;
        EXPECT_EQ(rules[0], *c.rule) << c.line;
    }
}

TEST(DayMemo, ParseSplitsAtEveryKindOfNewline) {
    const auto rules = DayMemo::parse("a.example → 집중\r\nb.example → 딴짓\u2028c.example → 중립\n\n\rd.example → 집중");
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_EQ(rules[1].target, "b.example");
    EXPECT_EQ(rules[3].target, "d.example");
}

TEST(DayMemo, MatchPrefersTheLastSpecificRule) {
    // The title rule stands above the plain rule for the same host, so it can win only by being
    // more specific, not by coming later.
    const auto rules = DayMemo::parse(
        "alpha.example 제목에 \"x\" → 딴짓\n"
        "alpha.example → 집중\n"
        "video.example/shorts → 딴짓\n"
        "Slack → 중립\n");
    struct Case {
        const char* name;
        DriftSample sample;
        std::optional<DriftLabel> label;
    };
    // Hosts match whole or at a dot, so "balpha.example" is not covered by "alpha.example". Paths
    // match as prefixes and in any case. A look with a URL is tested against site rules only and
    // one without against app rules only; otherwise a rule for Slack would label pages in any
    // browser that reports that name.
    const Case cases[] = {
        {"title rule wins though earlier", page("https://alpha.example/a", "Box X"), DriftLabel::drift},
        {"plain rule otherwise", page("https://alpha.example/a", "Plain"), DriftLabel::focus},
        {"subdomain", page("https://news.alpha.example/"), DriftLabel::focus},
        {"not a suffix of the name", page("https://balpha.example/"), std::nullopt},
        {"path prefix", page("https://www.video.example/Shorts/abc"), DriftLabel::drift},
        {"other path", page("https://video.example/watch"), std::nullopt},
        {"app by name, any case", DriftSample{0, "com.tinyspeck.slackmacgap", "slack", {}, {}}, DriftLabel::neutral},
        {"app rule never matches a site look", DriftSample{0, "com.google.Chrome", "Slack", "https://chat.example/", {}},
         std::nullopt},
        {"site rule never matches an app look", DriftSample{0, "org.alpha.Desk", "Alpha", {}, {}}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DayMemo::match(c.sample, rules), c.label) << c.name;
}

TEST(DayMemo, CorrectionLinesReadBackAsTheirRule) {
    // The site suffix goes, double quotes turn single, and the arrow becomes a space between the
    // two already there, hence three. Left in, the arrow would be the line's second, and parsing
    // would drop the correction.
    const std::string titled = DayMemo::line("youtube.com", "피그마 \"오토\" → 레이아웃 - YouTube", DriftLabel::drift);
    EXPECT_EQ(titled, "youtube.com · 제목에 \"피그마 '오토'   레이아웃\" → 딴짓");
    const auto rules = DayMemo::parse(titled);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0], (Rule{"youtube.com", std::nullopt, "피그마 '오토'   레이아웃", DriftLabel::drift}));

    // github.com is not a host that keeps titles, so the correction covers the whole site. The
    // same happens below when a title is only a count and cleans to nothing.
    EXPECT_EQ(DayMemo::line("github.com", "Fix timeline", DriftLabel::focus), "github.com → 집중");
    EXPECT_EQ(DayMemo::line("com.apple.dt.Xcode", std::nullopt, DriftLabel::neutral), "com.apple.dt.Xcode → 중립");
    EXPECT_EQ(DayMemo::line("youtube.com", "(3) ", DriftLabel::focus), "youtube.com → 집중");
}

TEST(DayMemo, SafeTitleKeepsALineToItself) {
    EXPECT_EQ(DayMemo::safeTitle("a->b→c\nd\r\"e\""), "a b c d 'e'");
}

TEST(DayMemo, AddingDropsOnlyLinesOfTheSameRule) {
    const std::string memo =
        "# my rules\n"
        "alpha.example → 딴짓\n"
        "alpha.example · 제목에 \"x\" → 집중\n"
        "beta.example → 집중";
    // Rules are the same when target and title agree; the label is not compared, or a changed mind
    // would leave two contradicting lines. The titled rule for the same host is another rule and
    // stays, as does the comment. The new line goes last.
    EXPECT_EQ(DayMemo::adding("alpha.example → 집중", memo),
              "# my rules\nalpha.example · 제목에 \"x\" → 집중\nbeta.example → 집중\nalpha.example → 집중");
    EXPECT_EQ(DayMemo::adding("alpha.example · 제목에 \"x\" → 딴짓", memo),
              "# my rules\nalpha.example → 딴짓\nbeta.example → 집중\nalpha.example · 제목에 \"x\" → 딴짓");
    EXPECT_EQ(DayMemo::adding("a.example → 집중", ""), "a.example → 집중");
}

TEST(DayMemo, AddingDropsTheOldestWholeLinesPastTheLimit) {
    std::string memo;
    // Each line is 81 characters with its break. Numbering from 100 keeps all names equally wide
    // and beginning with "site1", which the check for a whole first line relies on.
    for (int i = 0; i < 50; ++i) memo += "site" + std::to_string(100 + i) + ".example" + std::string(60, 'x') + " → 집중\n";
    const std::string line = "new.example → 딴짓";
    const std::string result = DayMemo::adding(line, memo);
    EXPECT_LE(tessel::text::characterCount(result), DayMemo::maxLength);
    // The slack of 90 is just over one line of 81, so dropping a line more than needed would fail
    // here. Lengths count characters, not bytes, as Hangul takes three bytes each.
    EXPECT_GT(tessel::text::characterCount(result), DayMemo::maxLength - 90);
    EXPECT_EQ(result.rfind(line), result.size() - line.size());
    EXPECT_EQ(result.find("site1"), 0u);  // starts at a whole line

    // With nothing older to drop, a new line of more than 4100 characters comes back whole and is
    // not cut in the middle of a rule.
    const std::string huge(4100, 'y');
    EXPECT_EQ(DayMemo::adding(huge + " → 집중", ""), huge + " → 집중");
}
