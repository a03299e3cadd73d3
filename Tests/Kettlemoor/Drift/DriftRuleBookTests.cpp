/*
 * Pins the rule book's decisions with tables of cases. Addresses are reduced to hosts and typed
 * entries to list keys; a look is then judged from the memo, the lists, the built-in tables and
 * the profile text. An empty result means that no rule decided, which is not the same as neutral,
 * and the tests keep the two apart. The last test covers the question put to an AI and the reading
 * of its reply.
 */
#include <gtest/gtest.h>

#include "DriftTestSupport.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"

namespace kettlemoor {
namespace {

using drifttest::look;
using Kind = DriftRuleBook::Kind;

TEST(DriftRuleBook, HostIsTheLowerCaseSiteWithoutOneLeadingWwwOrM) {
    struct Case {
        std::string url;
        std::optional<std::string> host;
    };
    const Case cases[] = {
        {"https://www.m.example.com/x", "m.example.com"},
        {"https://m.youtube.com/watch?v=1", "youtube.com"},
        {"HTTPS://WWW.GitHub.COM/a", "github.com"},
        {"https://user:pw@Site.org:8080/p", "site.org"},
        {"example.com/path", std::nullopt},
        {"https://exa mple.com/", std::nullopt},
        {"https://example.com/a b", std::nullopt},
        {"https://example.com:80x/", std::nullopt},
        {"https:///nohost", std::nullopt},
        {"about:blank", std::nullopt},
        {"https://%zz.com/", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DriftRuleBook::host(c.url), c.host) << c.url;
}

TEST(DriftRuleBook, NormalizedKeepsSitesAsHostsAndApplicationIdsAsTyped) {
    struct Case {
        std::string text;
        std::string entry;
    };
    // A bare m.Naver.com loses its capitals but keeps the m, whereas host() takes the m off a full
    // address. Application ids contain dots as well, yet keep their capitals, so lowercasing every
    // dotted text would break them.
    const Case cases[] = {
        {"  https://www.YouTube.com/watch?v=abc#t  ", "youtube.com"},
        {"www.youtube.com/shorts/x", "youtube.com"},
        {"m.Naver.com", "m.naver.com"},
        {"WWW.Reddit.com", "reddit.com"},
        {"com.apple.Terminal", "com.apple.Terminal"},
        {"Cisco-Systems.Spark", "Cisco-Systems.Spark"},
        {"  Slack\n", "Slack"},
        {"my site/a b", "my site/a b"},    // no host even with a scheme added: judged as typed
        {"https://", "https://"},
        {"\n \t", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DriftRuleBook::normalized(c.text), c.entry) << c.text;
}

TEST(DriftRuleBook, LabelOfAGroupLetsDriftWinTies) {
    using L = DriftLabel;
    struct Case {
        std::vector<L> labels;
        std::optional<L> label;
    };
    // The most frequent label wins, so three neutral looks beat two focus looks. Ties are settled
    // by rank: drift beats the others and focus beats neutral, as the one-to-one case shows. No
    // looks give no label.
    const Case cases[] = {
        {{}, std::nullopt},
        {{L::drift, L::drift, L::drift, L::neutral, L::neutral, L::neutral}, L::drift},
        {{L::focus, L::focus, L::neutral, L::neutral, L::neutral}, L::neutral},
        {{L::drift, L::drift, L::focus, L::focus}, L::drift},
        {{L::focus, L::neutral}, L::focus},
    };
    for (const auto& c : cases) EXPECT_EQ(DriftRuleBook::label(c.labels), c.label) << c.labels.size() << " looks";
}

TEST(DriftRuleBook, DefaultKindLooksAtTheSiteElseTheApplication) {
    // A subdomain counts as its site: clips.twitch.tv is video.
    EXPECT_EQ(DriftRuleBook::defaultKind(look("com.google.Chrome", "https://clips.twitch.tv/x")), Kind::video);
    EXPECT_EQ(DriftRuleBook::defaultKind(look("com.google.Chrome", "https://unknown.example/")), std::nullopt);
    EXPECT_EQ(DriftRuleBook::defaultKind(look("com.valvesoftware.steam")), Kind::game);
    // A look with a site never falls back to the application tables.
    EXPECT_EQ(DriftRuleBook::defaultKind(look("com.valvesoftware.steam", "https://unknown.example/")), std::nullopt);
    // The name ends in the letters of twitch.tv but is another site, so a match by suffix has to
    // begin at a dot.
    EXPECT_FALSE(DriftRuleBook::defaultKind(look("notatwitch.tv", "https://notatwitch.tv/")).has_value());
}

TEST(DriftRuleBook, WorkKindsMatchShortAsciiWordsOnlyAsWholeTokens) {
    struct Case {
        std::string profile;
        std::set<Kind> kinds;
    };
    // The letters "qa" also sit inside "aqua", so a plain substring search would give the farmer
    // the game kind. One profile may yield several kinds, as the last case does, and an empty one
    // yields none.
    const Case cases[] = {
        {"", {}},
        {"PD 겸 영상 편집", {Kind::video}},
        {"qa engineer", {Kind::game}},
        {"aqua farmer", {}},
        {"마케팅팀 막내", {Kind::social}},
        {"MD/바이어", {Kind::shopping}},
        {"webtoon 작가, community moderator", {Kind::community, Kind::webtoon}},
    };
    for (const auto& c : cases) EXPECT_EQ(DriftRuleBook::workKinds(c.profile), c.kinds) << c.profile;
}

TEST(DriftRuleBook, RuleOrderIsMemoListsBuiltInTablesThenFocusTables) {
    using L = DriftLabel;
    // github.com gets a different label from each source: focus from the built-in table, drift
    // from this list and neutral from the memo below. The result therefore tells which source
    // decided.
    DriftLists onDrift;
    onDrift.add("github.com", L::drift);
    DriftLists onFocus;
    onFocus.add("netflix.com", L::focus);
    // Listing the browser itself counts while no site is known. Once the look has a site, the site
    // decides, so github.com stays focus although Chrome is listed as drift.
    DriftLists browserListed;
    browserListed.add("com.google.Chrome", L::drift);
    const std::vector<DayMemo::Rule> memo = {{"github.com", std::nullopt, std::nullopt, L::neutral}};
    struct Case {
        const char* name;
        DriftSample sample;
        DriftLists lists;
        std::vector<DayMemo::Rule> memo;
        std::string profile;
        std::optional<L> label;
    };
    // The netflix.com cases show the exceptions to a drift site: a focus list entry turns it into
    // focus, and a profile that names video work turns it into neutral. A browser without a tab is
    // neutral, while an unknown site or application gets no label at all.
    const Case cases[] = {
        {"focus site", look("com.google.Chrome", "https://github.com/o/r"), {}, {}, "", L::focus},
        {"lists before built-in", look("com.google.Chrome", "https://github.com/o/r"), onDrift, {}, "", L::drift},
        {"memo before lists", look("com.google.Chrome", "https://github.com/o/r"), onDrift, memo, "", L::neutral},
        {"focus list over drift site", look("com.google.Chrome", "https://www.netflix.com/browse"), onFocus, {}, "",
         L::focus},
        {"drift site", look("com.google.Chrome", "https://www.netflix.com/browse"), {}, {}, "", L::drift},
        {"video work", look("com.google.Chrome", "https://www.netflix.com/browse"), {}, {}, "영상 편집자", L::neutral},
        {"unknown site", look("com.google.Chrome", "https://unknown.example/"), {}, {}, "", std::nullopt},
        {"browser without a tab", look("com.google.Chrome"), {}, {}, "", L::neutral},
        {"browser id listed, no site", look("com.google.Chrome"), browserListed, {}, "", L::drift},
        {"browser id listed, with a site", look("com.google.Chrome", "https://github.com/"), browserListed, {}, "",
         L::focus},
        {"focus application", look("com.microsoft.VSCode"), {}, {}, "", L::focus},
        {"unknown application", look("org.example.Thing"), {}, {}, "", std::nullopt},
        {"game application", look("com.valvesoftware.steam"), {}, {}, "", L::drift},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DriftRuleBook::rule(c.sample, c.lists, c.profile, c.memo, true), c.label) << c.name;
    }
}

TEST(DriftRuleBook, AIPromptAndAnswers) {
    // An empty profile is written as unknown, and the site and title lines are left out when the
    // look has neither.
    EXPECT_EQ(DriftRuleBook::aiPrompt(look("org.example.Notes"), ""),
              "업무: 알 수 없음\n앱: org.example.Notes name\n이 화면이 업무에 집중, 중립, 딴짓 중 무엇인지 한 단어로만 답해.");
    auto sample = look("com.google.Chrome", "https://www.reddit.com/r/x");
    // Title and profile are both longer than the 80 characters the prompt keeps: 100 and 90 are
    // each cut to 80. Of the address, just the host goes into the prompt, without the path.
    sample.title = std::string(100, 'a');
    EXPECT_EQ(DriftRuleBook::aiPrompt(sample, std::string(90, 'p')),
              "업무: " + std::string(80, 'p') + "\n앱: com.google.Chrome name\n사이트: reddit.com\n제목: " +
                  std::string(80, 'a') + "\n이 화면이 업무에 집중, 중립, 딴짓 중 무엇인지 한 단어로만 답해.");

    struct Case {
        std::string reply;
        std::optional<DriftLabel> label;
    };
    // Capitals and a closing full stop don't matter. A reply that names two labels is no answer,
    // so it isn't settled by whichever word comes first.
    const Case cases[] = {
        {"집중", DriftLabel::focus}, {"Focus.", DriftLabel::focus},       {"neutral", DriftLabel::neutral},
        {"딴짓", DriftLabel::drift}, {"집중 아니면 딴짓", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DriftRuleBook::parseAI(c.reply), c.label) << c.reply;
}

}  // namespace
}  // namespace kettlemoor
