/*
 * Pins down how a page is judged from its host, path and title. Title cleaning, the splitting of
 * the profile into words and the learning check are tested alone, then the rule that weighs them
 * with the host and path. A rule may return no verdict, which differs from neutral: neutral is a
 * decision, no verdict leaves the page open. The last test covers which hosts keep titles when the
 * user corrects a label.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Drift/Day/DayContent.hpp"

using namespace kettlemoor;

TEST(DayContent, CleanRemovesCountsAndSiteSuffixes) {
    // Only digits with an optional plus count as an unread count, so "(x)" stays. A site suffix
    // goes only from the end of a title: one that begins with "- YouTube" is left alone, as are
    // hashtags.
    const std::pair<const char*, const char*> cases[] = {
        {"  (12) 새 소식 - YouTube ", "새 소식"},
        {"(99+) Inbox", "Inbox"},
        {"(x) Inbox", "(x) Inbox"},
        {"고양이 #shorts - YouTube", "고양이 #shorts"},
        {"일기 : 네이버 블로그", "일기"},
        {"swift - Google 검색", "swift"},
        {"- YouTube 뒤가 아님", "- YouTube 뒤가 아님"},
    };
    for (const auto& [title, cleaned] : cases) EXPECT_EQ(DayContent::clean(title), cleaned) << title;
    // The cut at 80 comes on top of the cleaning; ASCII letters make bytes and characters the same
    // here.
    EXPECT_EQ(DayContent::clean(std::string(100, 'a')), std::string(80, 'a'));
}

TEST(DayContent, LearningByWordListOrProfileWords) {
    // Spaces, commas, slashes and ampersands all separate words. Words of one character, here "앱"
    // and "a", are dropped, because they would match far too many titles. Latin letters are
    // lowercased and the order is kept.
    EXPECT_EQ(DayContent::profileWords("앱 개발자, iOS/Swift & a"), (std::vector<std::string>{"개발자", "ios", "swift"}));
    struct Case {
        std::optional<std::string> title;
        const char* profile;
        bool learning;
    };
    // An absent or empty title is not learning, whatever the profile says. The rows with an empty
    // profile rest on the built-in word list alone, while the Kotlin row matches the profile word
    // "kotlin" regardless of case.
    const Case cases[] = {
        {std::nullopt, "swift", false},  {"", "swift", false},
        {"SwiftUI 튜토리얼 3강", "", true}, {"A Classic Movie", "", true},
        {"고양이 점프", "", false},         {"Kotlin Multiplatform 소식", "kotlin 개발", true},
        {"WWDC keynote", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(DayContent::learning(c.title, c.profile), c.learning) << c.title.value_or("(none)");
}

TEST(DayContent, PageRules) {
    using L = DriftLabel;
    struct Case {
        const char* host;
        const char* path;
        std::optional<std::string> title;
        const char* profile;
        // Decides what an ordinary YouTube video counts as: drift when true, neutral when false.
        // The second and third rows differ in this flag alone.
        bool videoDrift;
        std::optional<L> verdict;
    };
    // Order matters among the rules. A learning title turns a watch page into focus, but Shorts
    // and the sports host stay drift even under "강의". A profile about YouTube video work withdraws
    // the drift verdict from both watch and Shorts pages, leaving them open. Hosts are told apart
    // by subdomain: google.com/search is judged, maps.google.com/search is not. Paths match in any
    // case, as "/Shorts/abc" shows.
    const Case cases[] = {
        {"youtube.com", "/watch", "SwiftUI 강의", "", true, L::focus},
        {"youtube.com", "/watch", "고양이", "", true, L::drift},
        {"youtube.com", "/watch", "고양이", "", false, L::neutral},
        {"youtu.be", "/abc", "고양이", "", true, L::drift},
        {"youtube.com", "/Shorts/abc", "강의", "", true, L::drift},
        {"youtube.com", "/shorts/abc", "고양이", "유튜브 영상 편집자", true, std::nullopt},
        {"youtube.com", "/watch", "고양이", "유튜브 영상 편집자", true, std::nullopt},
        {"youtube.com", "/results", "고양이", "", true, L::neutral},
        {"youtube.com", "/feed", "고양이", "", true, std::nullopt},
        {"instagram.com", "/reel/1", "Instagram", "", true, L::drift},
        {"instagram.com", "/p/1", "Instagram", "", true, std::nullopt},
        {"tiktok.com", "/", "", "", true, L::drift},
        {"facebook.com", "/watch", "", "", true, L::drift},
        {"facebook.com", "/groups", "", "", true, std::nullopt},
        {"sports.news.naver.com", "/", "강의", "", true, L::drift},
        {"n.news.naver.com", "/article/1", "환율 소식", "", true, L::neutral},
        {"n.news.naver.com", "/article/1", "코딩 교육 확대", "", true, L::focus},
        {"cafe.naver.com", "/x", "잡담", "", true, L::drift},
        {"blog.naver.com", "/x", "잡담", "", true, std::nullopt},
        {"blog.naver.com", "/x", "Swift 공부", "", true, L::focus},
        {"search.naver.com", "/search.naver", "날씨", "", true, L::neutral},
        {"google.com", "/search", "swift tutorial", "", true, L::focus},
        {"google.com", "/maps", "", "", true, std::nullopt},
        {"maps.google.com", "/search", "", "", true, std::nullopt},
        {"naver.com", "/", "", "", true, std::nullopt},
        {"github.com", "/pulls", "", "", true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayContent::rule(c.host, c.path, c.title, c.profile, c.videoDrift), c.verdict) << c.host << c.path;
}

TEST(DayContent, TitledHostsKeepTheirTitlesInCorrections) {
    // Subdomains count at any depth, but the match must begin at a dot, so "notyoutube.com" is
    // refused although it ends in a listed name.
    const std::pair<const char*, bool> cases[] = {
        {"youtube.com", true}, {"m.blog.naver.com", true}, {"naver.com", true},
        {"github.com", false}, {"com.apple.dt.Xcode", false}, {"notyoutube.com", false},
    };
    for (const auto& [host, titled] : cases) EXPECT_EQ(DayContent::titled(host), titled) << host;
}
