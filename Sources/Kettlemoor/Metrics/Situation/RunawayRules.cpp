/*
 * Picks out processes that have kept the processor busy for long and that no rule protects, and
 * words the findings for the user. candidates first filters the histories by length and average
 * use, then asks exclusion about each remaining process. exclusion checks the process itself, then
 * its ancestors, and finally its arguments. All facts about processes come in through the Context,
 * whose two function members let the caller decide how arguments and system programs are looked
 * up. The rows, paths and histories should therefore stem from the same reading.
 */
#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

// Both limits must hold. At an even 30 seconds between samples, six points span only 150 seconds,
// so the seventh point is the first to reach 180.
constexpr std::size_t minimumPoints = 6;
constexpr double minimumSpan = 180;
constexpr double minimumCores = 0.5;

std::string lastComponent(const std::string& path) {
    // A path without a slash is returned whole, so bare program names work too.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

const std::set<std::string>& RunawayRules::shells() {
    static const std::set<std::string> names{"zsh", "bash", "fish", "sh",   "dash", "ksh",
                                             "tcsh", "csh", "login", "nu", "tmux", "screen"};
    return names;
}

const std::set<std::string>& RunawayRules::terminals() {
    static const std::set<std::string> names{
        "gnome-terminal-server", "kgx",  "ptyxis", "konsole", "xterm",  "uxterm",   "kitty",   "alacritty",
        "wezterm-gui",           "foot", "tilix",  "terminator", "xfce4-terminal", "mate-terminal", "lxterminal",
        "qterminal",             "urxvt", "rxvt",  "st",      "sakura", "guake",    "tilda",   "ghostty",
        "warp-terminal",         "tabby", "hyper", "cool-retro-term", "yakuake", "blackbox"};
    return names;
}

// Only the file name counts and it must match exactly, so a shell is recognised in whatever folder
// it is installed.
bool RunawayRules::isShellOrTerminal(const std::string& path) {
    const std::string name = lastComponent(path);
    return shells().contains(name) || terminals().contains(name);
}

bool RunawayRules::isClaudeCode(const std::string& path) {
    const std::string name = lastComponent(path);
    // The folder fragments match anywhere in the path, so an executable with a different file name
    // still counts when it lies in one of these folders.
    return name == "claude" || name == "claude.exe" || contains(path, "/@anthropic-ai/claude-code/") ||
           contains(path, "/.local/share/claude/");
}

bool RunawayRules::isSystemProgram(const std::string& path) {
    // The closing slashes matter: without them "/lib" would also match "/library/tool".
    constexpr std::array<std::string_view, 6> prefixes{"/usr/", "/bin/", "/sbin/", "/lib/", "/lib64/", "/lib32/"};
    if (std::none_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return path.starts_with(p); })) {
        return false;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    // Mode 0755 passes, while 0775 fails because the group may write.
    return info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Returns the first reason that applies, or nothing when the process may be offered. The order of
// the tests therefore decides which reason a report shows.
std::optional<std::string> RunawayRules::exclusion(std::int32_t pid, const Context& ctx) {
    const auto record = ctx.rows.find(pid);
    const auto path = ctx.paths.find(pid);
    // Must come first, because the tests below dereference both iterators.
    if (record == ctx.rows.end() || path == ctx.paths.end()) return "정보를 읽을 수 없음";
    if (pid < 2 || pid == ctx.own) return "우리 앱";
    if (record->second.uid != ctx.uid) return "다른 사용자";
    if (ctx.isSystemProgram(path->second)) return "시스템 프로그램";
    if (ctx.apps.contains(pid)) return "앱 본체(앱 목록에서 다룸)";
    if (isShellOrTerminal(path->second)) return "셸·터미널";
    if (isClaudeCode(path->second)) return "Claude Code";
    if (ctx.appParts.contains(pid)) return "앱의 일부(앱 목록에서 다룸)";
    if (ctx.services.contains(pid)) return "로그인·백그라운드 항목";

    // Climbs from the parent towards the init process, so a protected ancestor at any height
    // protects the process: a script started by a build tool that was started from bash is found
    // two steps up. The visited set ends the walk should the recorded parent ids form a loop,
    // which is possible when ids are reused while rows are being collected.
    std::set<std::int32_t> visited;
    for (std::int32_t p = record->second.ppid; p >= 2 && visited.insert(p).second;) {
        if (p == ctx.own) return "우리 앱이 띄움";
        if (ctx.apps.contains(p) || ctx.appParts.contains(p)) return "앱이 띄움(앱 목록에서 다룸)";
        if (ctx.services.contains(p)) return "로그인·백그라운드 항목이 띄움";
        const auto parentPath = ctx.paths.find(p);
        if (parentPath != ctx.paths.end() && isShellOrTerminal(parentPath->second)) return "터미널에서 실행함";
        if (parentPath != ctx.paths.end() && isClaudeCode(parentPath->second)) return "Claude Code가 띄움";
        const auto parent = ctx.rows.find(p);
        // Without this row the rest of the ancestry is unknown and might hold a protected program,
        // so the process is left alone.
        if (parent == ctx.rows.end()) return "부모 프로세스를 읽을 수 없음";
        p = parent->second.ppid;
    }
    // Arguments are fetched last, so the lookup is spared for processes already excluded. Only an
    // argument that is exactly "--daemon" counts.
    const auto args = ctx.args(pid);
    if (std::find(args.begin(), args.end(), "--daemon") != args.end()) return "상주 서비스(--daemon)";
    return std::nullopt;
}

std::vector<RunawayCandidate> RunawayRules::candidates(const Histories& histories, double now, const Context& ctx) {
    std::vector<RunawayCandidate> list;
    for (const auto& [key, history] : histories) {
        if (history.points.size() < minimumPoints) continue;
        const auto& first = history.points.front();
        const auto& last = history.points.back();
        const double span = last.t - first.t;
        if (!(last.t > first.t) || span < minimumSpan) continue;
        // The points hold accumulated processor seconds, so only the two ends matter: from 30 to
        // 150 seconds of use within 240 seconds gives 0.5 cores, which just qualifies.
        const double average = (last.cpu - first.cpu) / span;
        if (average < minimumCores) continue;
        const auto record = ctx.rows.find(key.pid);
        // Process ids are reused. A different start time means the row belongs to a newer process
        // than the history, which must not be offered in its place.
        if (record == ctx.rows.end() || record->second.start != key.start) continue;
        const auto path = ctx.paths.find(key.pid);
        if (path == ctx.paths.end()) continue;
        if (exclusion(key.pid, ctx)) continue;
        // The history keeps only its latest points, so its span stops growing. The time since the
        // process became hot can reach further back, and the longer of the two is reported: a span
        // of 270 seconds with 1200 seconds hot gives 1200.
        const double hot = history.hotSince ? now - *history.hotSince : 0;
        list.push_back(RunawayCandidate{
            .pid = key.pid,
            .start = key.start,
            .name = record->second.name,
            .path = path->second,
            .cpu = average,
            .duration = std::max(span, hot),
            .orphan = ctx.reapers.contains(record->second.ppid),
        });
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.cpu > b.cpu; });
    return list;
}

std::string RunawayRules::pathHint(const std::string& path, const std::string& home) {
    std::string shortened = path;
    // The added slash keeps a home of "/home/ann" from matching "/home/annex/tool".
    if (!home.empty() && path.starts_with(home + "/")) shortened = "~" + path.substr(home.size());
    // The pieces are views into shortened, which must stay unchanged until the result is built.
    std::vector<std::string_view> pieces;
    std::string_view rest = shortened;
    while (true) {
        const auto slash = rest.find('/');
        pieces.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    // A leading slash yields an empty first piece, so "/usr/bin/node" has four pieces and stays
    // whole. "~/a/b/bin/node" has five and becomes "~/…/bin/node", and "/opt/a/b/c" becomes
    // "/…/b/c".
    if (pieces.size() <= 4) return shortened;
    return fmt::format("{}/…/{}/{}", pieces.front(), pieces[pieces.size() - 2], pieces.back());
}

std::string RunawayRules::why(const RunawayCandidate& candidate) {
    // Part minutes are cut off, so 270 seconds reads as 4. The percentage counts one core as 100,
    // so a process using two cores shows 200.
    const auto minutes = static_cast<std::int64_t>(candidate.duration / 60);
    const std::string first = tessel::L("%@째 CPU %.0f%%", Fmt::duration(minutes), candidate.cpu * 100);
    return first + (candidate.orphan ? tessel::L(" · 혼자 도는 중, 켜 둔 서비스일 수도") : tessel::L(" · 백그라운드에서 계속 돌아요"));
}

}  // namespace kettlemoor
