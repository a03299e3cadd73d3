#include "Kettlemoor/Drift/Day/DayContent.hpp"

#include <regex>

#include <unicode/uchar.h>

#include "Kettlemoor/Drift/Day/DayText.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

using dayText::endsWith;
using dayText::startsWith;

enum class Group { video, photoSocial, shortVideo, socialNetwork, entertainment, news, cafe, blog, portal };

struct HostGroup {
    Group group;
    std::vector<std::string_view> entries;
};

// In the order the page rules try them.
const std::vector<HostGroup>& hostGroups() {
    static const std::vector<HostGroup> groups = {
        {Group::video, {"youtube.com", "youtu.be"}},
        {Group::photoSocial, {"instagram.com"}},
        {Group::shortVideo, {"tiktok.com"}},
        {Group::socialNetwork, {"facebook.com"}},
        {Group::entertainment,
         {"entertain.naver.com", "sports.naver.com", "sports.news.naver.com", "sports.daum.net", "entertain.daum.net"}},
        {Group::news, {"news.naver.com", "n.news.naver.com", "media.naver.com", "news.daum.net", "v.daum.net"}},
        {Group::cafe, {"cafe.naver.com", "cafe.daum.net"}},
        {Group::blog, {"blog.naver.com", "tistory.com", "velog.io", "post.naver.com"}},
        {Group::portal, {"naver.com", "daum.net"}},
    };
    return groups;
}

constexpr std::string_view videoShortLink = "youtu.be";
constexpr std::string_view portalSearchHosts[] = {"search.naver.com", "search.daum.net"};
constexpr std::string_view searchEngine = "google.com";

bool onEntry(std::string_view host, std::string_view entry) {
    return host == entry || (host.size() > entry.size() && endsWith(host, entry) && host[host.size() - entry.size() - 1] == '.');
}

std::optional<Group> groupOf(std::string_view host) {
    for (const auto& [group, entries] : hostGroups())
        for (const auto entry : entries)
            if (onEntry(host, entry)) return group;
    return std::nullopt;
}

bool beginsAny(std::string_view path, std::initializer_list<std::string_view> prefixes) {
    for (const auto prefix : prefixes)
        if (startsWith(path, prefix)) return true;
    return false;
}

}  // namespace

const std::array<std::string_view, 30> DayContent::learnWords = {
    "강의",    "강좌",     "수업",   "튜토리얼", "인강",     "공부",        "특강",   "강연",    "세미나",     "웨비나",
    "교육",    "개발",     "코딩",   "프로그래밍", "디자인", "입문",        "기초",   "lecture", "tutorial",   "course",
    "how to",  "howto",    "learn",  "coding",   "programming", "design", "webinar", "conference", "wwdc", "class"};

std::string DayContent::clean(std::string_view title) {
    std::string text = tessel::text::trimmed(title);
    static const std::regex count(R"(^\(\d+\+?\)\s*)");
    text = std::regex_replace(text, count, "", std::regex_constants::format_first_only);
    static const std::string_view suffixes[] = {
        " - YouTube", " | Instagram", " : 네이버 블로그", " : 네이버 카페", " | TikTok", " - Google 검색", " : 네이버 검색",
    };
    for (const auto suffix : suffixes)
        if (endsWith(text, suffix)) text.erase(text.size() - suffix.size());
    return tessel::text::prefix(text, titleLength);
}

bool DayContent::titled(std::string_view host) { return groupOf(host).has_value(); }

std::vector<std::string> DayContent::profileWords(std::string_view profile) {
    std::vector<std::string> words;
    std::u32string word;
    const auto flush = [&] {
        if (word.size() >= 2) words.push_back(tessel::text::encodeUTF8(word));
        word.clear();
    };
    for (const char32_t c : tessel::text::codePoints(tessel::text::lowered(profile))) {
        if (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK))
            word += c;
        else
            flush();
    }
    flush();
    return words;
}

bool DayContent::learning(const std::optional<std::string>& title, std::string_view profile) {
    if (!title) return false;
    const std::string lower = tessel::text::lowered(*title);
    if (lower.empty()) return false;
    for (const auto word : learnWords)
        if (lower.find(word) != std::string::npos) return true;
    for (const auto& word : profileWords(profile))
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

std::optional<DriftLabel> DayContent::rule(std::string_view host, std::string_view path,
                                           const std::optional<std::string>& title, std::string_view profile,
                                           bool videoDrift) {
    const std::string p = tessel::text::lowered(path);
    const bool learns = learning(title, profile);
    const auto work = DriftRuleBook::workKinds(profile);
    const bool videoWork = work.contains(DriftRuleBook::Kind::video);
    const bool socialWork = work.contains(DriftRuleBook::Kind::social);
    const auto driftUnlessSocialWork = [&]() -> std::optional<DriftLabel> {
        if (socialWork) return std::nullopt;
        return DriftLabel::drift;
    };
    const auto focusOr = [&](std::optional<DriftLabel> otherwise) -> std::optional<DriftLabel> {
        return learns ? std::optional(DriftLabel::focus) : otherwise;
    };

    if (const auto group = groupOf(host); group && *group != Group::portal) {
        switch (*group) {
            case Group::video:
                if (startsWith(p, "/shorts")) return videoWork ? std::nullopt : std::optional(DriftLabel::drift);
                if (host == videoShortLink || beginsAny(p, {"/watch", "/live/", "/embed/", "/playlist"})) {
                    if (learns) return DriftLabel::focus;
                    if (videoWork) return std::nullopt;
                    return videoDrift ? DriftLabel::drift : DriftLabel::neutral;
                }
                if (startsWith(p, "/results")) return focusOr(DriftLabel::neutral);
                return std::nullopt;
            case Group::photoSocial:
                return startsWith(p, "/reel") ? driftUnlessSocialWork() : std::nullopt;
            case Group::shortVideo:
                return driftUnlessSocialWork();
            case Group::socialNetwork:
                return beginsAny(p, {"/reel", "/watch"}) ? driftUnlessSocialWork() : std::nullopt;
            case Group::entertainment:
                return DriftLabel::drift;
            case Group::news:
                return focusOr(DriftLabel::neutral);
            case Group::cafe:
                return focusOr(DriftLabel::drift);
            case Group::blog:
                return focusOr(std::nullopt);
            case Group::portal:
                break;
        }
    }
    for (const auto search : portalSearchHosts)
        if (host == search) return focusOr(DriftLabel::neutral);
    if (host == searchEngine) return startsWith(p, "/search") ? focusOr(DriftLabel::neutral) : std::nullopt;
    return std::nullopt;
}

}  // namespace kettlemoor
