/*
 * Tells whether a running process is using a package manager's cache. `words` reduces a process to
 * a few names, `uses` compares them with the word sets of one cache, and `blocker` turns the first
 * process that matches into a sentence for the user. An empty result from `blocker` means the
 * cache may be cleaned.
 */
#include "Kettlemoor/Cleaner/Clean/DevCacheRules.hpp"

#include <algorithm>
#include <regex>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using Kind = CleanTarget::Kind;

// The set also holds the pnpm and yarn names, so a running yarn blocks both the npm and the yarn
// cache, while npm leaves the yarn cache free.
const std::set<std::string> npmWords{"npm",  "npx",      "npm-cli.js", "npx-cli.js", "pnpm",    "pnpm.cjs",
                                     "pnpm.js", "pnpx", "yarn",       "yarn.js",    "yarn.cjs", "yarnpkg"};
const std::set<std::string> yarnWords{"yarn", "yarn.js", "yarn.cjs", "yarnpkg"};
const std::set<std::string> brewWords{"brew", "brew.sh", "brew.rb"};

// Homebrew's own Ruby code, on Linux under /home/linuxbrew/.linuxbrew/Homebrew/Library/Homebrew/.
constexpr std::string_view brewFolder = "/Library/Homebrew/";

std::string firstWord(const std::string& text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    // Without a second space find gives npos, and substr cuts the oversized length at the end of
    // the text. "  npm exec" gives "npm".
    return text.substr(start, text.find(' ', start) - start);
}

std::string lastComponent(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sharesWord(const std::set<std::string>& words, const std::set<std::string>& set) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) { return set.contains(word); });
}

// npx and "npm exec" fetch a package once and go; only a young run still writes the cache.
bool isOneOffRun(const ToolProc& tool, const std::set<std::string>& words) {
    const std::string& first = tool.args.empty() ? tool.name : tool.args.front();
    // The minimum keeps the iterator within the list when there are fewer than two arguments.
    const auto firstTwo = tool.args.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, tool.args.size()));
    const bool execInFirstTwo = std::find(tool.args.begin(), firstTwo, "exec") != firstTwo;
    return tool.name.starts_with("npm exec") || first.starts_with("npm exec") || words.contains("npx") ||
           words.contains("npx-cli.js") || execInFirstTwo;
}

}  // namespace

std::set<std::string> DevCacheRules::words(const ToolProc& tool) {
    // A process may carry its whole command line as one text; the first word of "npm install x" is
    // still "npm".
    std::set<std::string> words{firstWord(tool.name), firstWord(tool.args.empty() ? tool.name : tool.args.front()),
                                lastComponent(tool.path)};
    // Scripts run by an interpreter show up here: for "node /usr/lib/npm-cli.js" the name says
    // only "node", but the second argument gives "npm-cli.js".
    for (std::size_t i = 0; i < tool.args.size() && i < 3; ++i) words.insert(lastComponent(tool.args[i]));
    return words;
}

bool DevCacheRules::uses(const ToolProc& tool, Kind kind) {
    // Matches "pip", "pip3" and "pip3.11", but not "pipx" or "pipenv".
    static const std::regex pip("^pip[0-9.]*$");
    const auto w = words(tool);
    switch (kind) {
        // An ordinary npm run blocks at any age. A one-off run blocks at age 120 but no longer at
        // 3600, so a server started through npx does not hold the cache back for as long as it
        // lives.
        case Kind::npmCache: return sharesWord(w, npmWords) && (!isOneOffRun(tool, w) || tool.age < 300);
        // The path test catches a program inside Homebrew's own folder even when none of its words
        // names brew.
        case Kind::brewCache: return sharesWord(w, brewWords) || tool.path.find(brewFolder) != std::string::npos;
        case Kind::pipCache: {
            if (std::any_of(w.begin(), w.end(), [](const std::string& word) { return std::regex_match(word, pip); }))
                return true;
            // Looks for "python3 -m pip" at any position, beyond the three arguments that `words`
            // reads. Writing the bound as i + 1 also avoids wrapping below zero on an empty list.
            for (std::size_t i = 0; i + 1 < tool.args.size(); ++i) {
                if (tool.args[i] == "-m" && tool.args[i + 1] == "pip") return true;
            }
            return false;
        }
        case Kind::yarnCache: return sharesWord(w, yarnWords);
        default: return false;
    }
}

std::optional<std::string> DevCacheRules::blocker(Kind kind, const std::vector<ToolProc>& tools) {
    const auto user = std::find_if(tools.begin(), tools.end(), [&](const ToolProc& tool) { return uses(tool, kind); });
    if (user == tools.end()) return std::nullopt;
    // The first argument is preferred when it names npm, since the process name may be only that
    // of the interpreter: name "node" with "npm install" is shown as "npm".
    std::string label = !user->args.empty() && user->args.front().starts_with("npm") ? firstWord(user->args.front())
                                                                                        : firstWord(user->name);
    if (label.empty()) label = tessel::L("설치 도구");
    return tessel::L("%@ 실행 중이라 이번엔 건너뛰어요", label);
}

}  // namespace kettlemoor
