#include "Kettlemoor/Drift/DriftRuleBook.hpp"

#include <algorithm>

#include <unicode/uchar.h>

#include "Kettlemoor/Drift/Day/DayContent.hpp"
#include "Kettlemoor/Drift/DriftURL.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

using Kind = DriftRuleBook::Kind;
using Browser = DriftRuleBook::Browser;

constexpr std::pair<Browser, std::string_view> browserIds[] = {
    {Browser::safari, "com.apple.Safari"},   {Browser::chrome, "com.google.Chrome"},
    {Browser::edge, "com.microsoft.edgemac"}, {Browser::brave, "com.brave.Browser"},
    {Browser::arc, "company.thebrowser.Browser"}, {Browser::whale, "com.naver.Whale"},
    {Browser::vivaldi, "com.vivaldi.Vivaldi"}, {Browser::firefox, "org.mozilla.firefox"},
    {Browser::chromium, "org.chromium.Chromium"},
};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::set<std::string> tokens(std::string_view lowerText) {
    std::set<std::string> result;
    std::u32string current;
    const auto flush = [&] {
        if (!current.empty()) result.insert(tessel::text::encodeUTF8(current));
        current.clear();
    };
    for (const char32_t c : tessel::text::codePoints(lowerText)) {
        if (u_isalnum(static_cast<UChar32>(c))) {
            current.push_back(c);
        } else {
            flush();
        }
    }
    flush();
    return result;
}

bool shortASCII(std::string_view word) {
    return word.size() <= 3 && std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool listed(const std::vector<std::string>& entries, const DriftSample& sample, const std::optional<std::string>& host) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        return host ? DriftRuleBook::matches(entry, *host) : entry == sample.app;
    });
}

std::optional<std::string> sampleHost(const DriftSample& sample) {
    return sample.url ? DriftRuleBook::host(*sample.url) : std::nullopt;
}

}  // namespace

std::string_view DriftRuleBook::rawValue(Browser browser) {
    for (const auto& [b, id] : browserIds) {
        if (b == browser) return id;
    }
    return {};
}

std::optional<DriftRuleBook::Browser> DriftRuleBook::browser(std::string_view appId) {
    for (const auto& [b, id] : browserIds) {
        if (id == appId) return b;
    }
    return std::nullopt;
}

std::string_view DriftRuleBook::rawValue(Kind kind) {
    switch (kind) {
        case Kind::video: return "video";
        case Kind::social: return "social";
        case Kind::shopping: return "shopping";
        case Kind::community: return "community";
        case Kind::game: return "game";
        case Kind::webtoon: return "webtoon";
    }
    return {};
}

const std::map<Kind, std::vector<std::string>>& DriftRuleBook::driftSites() {
    static const std::map<Kind, std::vector<std::string>> sites = {
        {Kind::video,
         {"youtube.com", "youtu.be", "netflix.com", "tving.com", "wavve.com", "coupangplay.com", "disneyplus.com",
          "twitch.tv", "chzzk.naver.com", "sooplive.co.kr", "afreecatv.com", "laftel.net", "watcha.com"}},
        {Kind::social,
         {"instagram.com", "facebook.com", "x.com", "twitter.com", "threads.net", "tiktok.com", "pinterest.com"}},
        {Kind::shopping,
         {"coupang.com", "11st.co.kr", "gmarket.co.kr", "auction.co.kr", "musinsa.com", "aliexpress.com", "temu.com",
          "amazon.com", "ebay.com", "29cm.co.kr", "ohou.se", "kream.co.kr", "shopping.naver.com"}},
        {Kind::community,
         {"reddit.com", "dcinside.com", "fmkorea.com", "theqoo.net", "ruliweb.com", "clien.net", "instiz.net",
          "ppomppu.co.kr", "pann.nate.com", "9gag.com", "inven.co.kr"}},
        {Kind::game, {"store.steampowered.com", "steamcommunity.com", "op.gg", "poki.com", "chess.com"}},
        {Kind::webtoon, {"comic.naver.com", "webtoon.kakao.com", "page.kakao.com", "webtoons.com"}},
    };
    return sites;
}

const std::map<Kind, std::vector<std::string>>& DriftRuleBook::driftApps() {
    static const std::map<Kind, std::vector<std::string>> apps = {
        {Kind::video, {"com.apple.TV", "com.netflix.Netflix", "com.google.ios.youtube"}},
        {Kind::game,
         {"com.valvesoftware.steam", "net.battle.app", "com.epicgames.EpicGamesLauncher",
          "com.riotgames.LeagueofLegends.LeagueClientUx", "com.riotgames.RiotGames.RiotClient", "com.apple.Chess"}},
        {Kind::social, {"com.tiktok.TikTok"}},
    };
    return apps;
}

const std::map<Kind, std::vector<std::string>>& DriftRuleBook::kindWords() {
    static const std::map<Kind, std::vector<std::string>> words = {
        {Kind::video, {"영상", "유튜브", "youtube", "편집", "크리에이터", "pd", "video", "creator", "editor"}},
        {Kind::social, {"마케팅", "마케터", "sns", "소셜", "인스타", "marketing", "marketer", "social"}},
        {Kind::shopping, {"md", "쇼핑", "커머스", "구매", "바이어", "셀러", "commerce", "buyer", "seller"}},
        {Kind::community, {"커뮤니티", "모더레이터", "community", "moderator"}},
        {Kind::game, {"게임", "game", "qa"}},
        {Kind::webtoon, {"웹툰", "만화", "작가", "webtoon", "comic"}},
    };
    return words;
}

const std::set<std::string>& DriftRuleBook::focusApps() {
    static const std::set<std::string> apps = {
        "com.apple.dt.Xcode",       "com.microsoft.VSCode",     "com.todesktop.230313mzl4w4u92",
        "com.apple.Terminal",       "com.googlecode.iterm2",    "dev.warp.Warp-Stable",
        "com.mitchellh.ghostty",    "com.cmuxterm.app",         "com.microsoft.Word",
        "com.microsoft.Excel",      "com.microsoft.Powerpoint", "com.apple.iWork.Pages",
        "com.apple.iWork.Numbers",  "com.apple.iWork.Keynote",  "com.figma.Desktop",
        "notion.id",                "md.obsidian",              "com.jetbrains.intellij",
        "com.sublimetext.4",        "com.apple.TextEdit",       "com.adobe.Photoshop",
        "com.adobe.illustrator",    "com.anthropic.claudefordesktop",
        // This desktop's terminals, editors and office and drawing programs.
        "org.gnome.Terminal", "org.gnome.Console", "org.kde.konsole", "kitty", "Alacritty", "com.gexperts.Tilix",
        "xfce4-terminal", "org.wezfurlong.wezterm", "xterm", "com.vscodium.codium", "com.jetbrains.PyCharm-Community",
        "com.jetbrains.PyCharm-Professional", "com.jetbrains.CLion", "com.jetbrains.GoLand", "com.jetbrains.WebStorm",
        "com.jetbrains.PhpStorm", "com.jetbrains.Rider", "com.jetbrains.RubyMine", "com.jetbrains.DataGrip",
        "com.jetbrains.RustRover", "com.google.AndroidStudio", "org.libreoffice.LibreOffice",
        "org.onlyoffice.desktopeditors", "org.gnome.TextEditor", "org.gnome.gedit", "org.kde.kate", "org.kde.kwrite",
        "emacs", "gvim", "org.gnome.Builder", "dev.zed.Zed", "org.gimp.GIMP", "org.inkscape.Inkscape", "org.kde.krita",
    };
    return apps;
}

const std::vector<std::string>& DriftRuleBook::focusSites() {
    static const std::vector<std::string> sites = {
        "github.com",  "gitlab.com",  "docs.google.com", "sheets.google.com", "slides.google.com", "notion.so",
        "figma.com",   "stackoverflow.com", "developer.apple.com", "claude.ai", "chatgpt.com", "linear.app",
        "atlassian.net", "jira.com",  "localhost",       "vercel.com",        "overleaf.com",      "miro.com",
    };
    return sites;
}

const std::set<std::string>& DriftRuleBook::neverClose() {
    static const std::set<std::string> apps = {
        "com.apple.systempreferences", "com.apple.ActivityMonitor", "com.apple.installer",
        "com.apple.DiskUtility",       "com.apple.keychainaccess",  "com.apple.SoftwareUpdate",
        "com.apple.archiveutility",    "com.apple.loginwindow",     "com.apple.SecurityAgent",
        "com.apple.MigrateAssistant",  "com.apple.BootCampAssistant", "com.apple.Passwords",
        "com.apple.backup.launcher",   "com.apple.AppStore",        "com.apple.Console",
        "com.apple.ScriptEditor2",     "com.1password.1password",   "com.agilebits.onepassword7",
        "com.bitwarden.desktop",       "com.apple.dt.Instruments",    "org.keepassxc.KeePassXC",
    };
    return apps;
}

const std::set<std::string>& DriftRuleBook::meetingApps() {
    static const std::set<std::string> apps = {"us.zoom.xos", "com.cisco.webexmeetingsapp", "Cisco-Systems.Spark",
                                               "com.apple.ScreenSharing"};
    return apps;
}

const std::set<std::string>& DriftRuleBook::callApps() {
    static const std::set<std::string> apps = {
        "us.zoom.xos",        "com.microsoft.teams", "com.microsoft.teams2", "com.cisco.webexmeetingsapp",
        "Cisco-Systems.Spark", "com.apple.FaceTime", "com.hnc.Discord",      "com.apple.ScreenSharing",
    };
    return apps;
}

std::optional<std::string> DriftRuleBook::host(std::string_view url) {
    const auto parsed = DriftURL::parse(url);
    if (!parsed || !parsed->host || parsed->host->empty()) return std::nullopt;
    auto h = tessel::text::lowered(*parsed->host);
    if (startsWith(h, "www.")) {
        h.erase(0, 4);
    } else if (startsWith(h, "m.")) {
        h.erase(0, 2);
    }
    return h;
}

bool DriftRuleBook::matches(std::string_view site, std::string_view host) {
    if (host == site) return true;
    return host.size() > site.size() && host.substr(host.size() - site.size()) == site &&
           host[host.size() - site.size() - 1] == '.';
}

std::string DriftRuleBook::normalized(std::string_view text) {
    const auto t = tessel::text::trimmed(text);
    if (contains(t, "://")) {
        if (auto h = host(t)) return *h;
    } else if (contains(t, "/")) {
        if (auto h = host("https://" + t)) return *h;
        // The prefixed text yields no host either: it is judged by the steps below, as typed.
    }
    static constexpr std::string_view bundlePrefixes[] = {"com.", "net.", "org.", "io.",      "dev.", "app.",
                                                          "us.",  "tv.",  "company.", "md.", "notion.", "Cisco-"};
    for (const auto prefix : bundlePrefixes) {
        if (startsWith(t, prefix)) return t;
    }
    if (contains(t, ".")) {
        auto site = tessel::text::lowered(t);
        if (startsWith(site, "www.")) site.erase(0, 4);
        return site;
    }
    return t;
}

std::optional<DriftLabel> DriftRuleBook::label(const std::vector<DriftLabel>& labels) {
    if (labels.empty()) return std::nullopt;
    const auto n = labels.size();
    const auto count = [&](DriftLabel l) { return static_cast<std::size_t>(std::count(labels.begin(), labels.end(), l)); };
    if (2 * count(DriftLabel::drift) >= n) return DriftLabel::drift;
    if (2 * count(DriftLabel::focus) >= n) return DriftLabel::focus;
    return DriftLabel::neutral;
}

std::optional<DriftRuleBook::Kind> DriftRuleBook::defaultKind(const DriftSample& sample) {
    if (const auto h = sampleHost(sample)) {
        for (const auto kind : allKinds) {
            const auto& sites = driftSites().at(kind);
            if (std::any_of(sites.begin(), sites.end(), [&](const auto& site) { return matches(site, *h); })) return kind;
        }
        return std::nullopt;
    }
    for (const auto kind : allKinds) {
        const auto found = driftApps().find(kind);
        if (found == driftApps().end()) continue;
        if (std::find(found->second.begin(), found->second.end(), sample.app) != found->second.end()) return kind;
    }
    return std::nullopt;
}

std::set<DriftRuleBook::Kind> DriftRuleBook::workKinds(std::string_view profile) {
    std::set<Kind> result;
    if (profile.empty()) return result;
    const auto lower = tessel::text::lowered(profile);
    const auto words = tokens(lower);
    for (const auto kind : allKinds) {
        for (const auto& word : kindWords().at(kind)) {
            const bool found = shortASCII(word) ? words.contains(word) : contains(lower, word);
            if (found) {
                result.insert(kind);
                break;
            }
        }
    }
    return result;
}

std::optional<DriftLabel> DriftRuleBook::rule(const DriftSample& sample, const DriftLists& lists, std::string_view profile,
                                              const std::vector<DayMemo::Rule>& memo, bool videoDrift) {
    if (const auto fromMemo = DayMemo::match(sample, memo)) return fromMemo;
    const auto h = sampleHost(sample);
    if (listed(lists.focus, sample, h)) return DriftLabel::focus;
    if (listed(lists.drift, sample, h)) return DriftLabel::drift;
    std::optional<Kind> kind;
    if (h) {
        const auto parsed = DriftURL::parse(*sample.url);
        const std::string path = parsed ? parsed->path : std::string();
        if (const auto page = DayContent::rule(*h, path, sample.title, profile, videoDrift)) return page;
        kind = defaultKind(sample);
        if (!kind) {
            const auto& sites = focusSites();
            if (std::any_of(sites.begin(), sites.end(), [&](const auto& site) { return matches(site, *h); })) {
                return DriftLabel::focus;
            }
            return std::nullopt;
        }
    } else {
        kind = defaultKind(sample);
        if (!kind) {
            if (focusApps().contains(sample.app)) return DriftLabel::focus;
            if (browser(sample.app)) return DriftLabel::neutral;
            return std::nullopt;
        }
    }
    return workKinds(profile).contains(*kind) ? DriftLabel::neutral : DriftLabel::drift;
}

std::string DriftRuleBook::aiPrompt(const DriftSample& sample, std::string_view profile) {
    std::string prompt = "업무: " + (profile.empty() ? std::string("알 수 없음") : tessel::text::prefix(profile, 80));
    prompt += "\n앱: " + sample.appName;
    if (const auto h = sampleHost(sample)) prompt += "\n사이트: " + *h;
    if (sample.title && !sample.title->empty()) prompt += "\n제목: " + tessel::text::prefix(*sample.title, 80);
    prompt += "\n이 화면이 업무에 집중, 중립, 딴짓 중 무엇인지 한 단어로만 답해.";
    return prompt;
}

std::optional<DriftLabel> DriftRuleBook::parseAI(std::string_view reply) {
    const auto lower = tessel::text::lowered(reply);
    struct Words {
        DriftLabel label;
        std::string_view a, b;
    };
    static constexpr Words lists[] = {{DriftLabel::drift, "딴짓", "drift"},
                                      {DriftLabel::focus, "집중", "focus"},
                                      {DriftLabel::neutral, "중립", "neutral"}};
    std::optional<DriftLabel> found;
    for (const auto& words : lists) {
        if (!contains(lower, words.a) && !contains(lower, words.b)) continue;
        if (found) return std::nullopt;
        found = words.label;
    }
    return found;
}

}  // namespace kettlemoor
