// Cleaner/LoginItems holds XDG autostart entries and systemd user units, switched off and back.
#include "Kettlemoor/Cleaner/LoginItems/DesktopEntry.hpp"

#include <cstdlib>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"
#include "Platform/Files.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t largestEntry = 64 * 1024;

// "ko_KR.UTF-8@euro" -> {"ko_KR", "ko"}
std::vector<std::string> userLanguages() {
    // The first variable that is set and not empty wins; an empty one counts as unset and the next
    // is tried.
    const char* chosen = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            chosen = value;
            break;
        }
    }
    if (!chosen) return {};
    std::string locale = chosen;
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> languages{locale};
    // The more specific name comes first, since localized takes the first match. A locale without
    // an underscore, such as "ko", gives one name only.
    if (const auto underscore = locale.find('_'); underscore != std::string::npos) languages.push_back(locale.substr(0, underscore));
    return languages;
}

}  // namespace

// A file that cannot be read and one without the group look the same to the caller, which can
// simply skip the entry.
std::optional<DesktopEntry> DesktopEntry::read(const std::string& path) {
    try {
        return parse(platform::files::readFileNoFollow(path, largestEntry));
    } catch (const platform::files::FileError&) {
        return std::nullopt;
    }
}

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text) {
    DesktopEntry entry;
    bool inGroup = false, found = false;
    systemfiles::forEachLine(text, [&](std::string_view line) {
        line = systemfiles::trim(line);
        if (line.empty() || line.starts_with('#')) return;
        if (line.starts_with('[')) {
            // Any other group header switches collecting off, so keys of an action group further
            // down cannot mix with the main ones.
            inGroup = line == "[Desktop Entry]";
            found = found || inGroup;
            return;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) return;
        const auto key = systemfiles::trim(line.substr(0, equals));
        // The first value of a repeated key stays. Only the first "=" splits the line: "Exec=env
        // A=1 app" gives the key "Exec" and the value "env A=1 app".
        entry.values_.try_emplace(std::string(key), std::string(systemfiles::trim(line.substr(equals + 1))));
    });
    if (!found) return std::nullopt;
    return entry;
}

std::optional<std::string> DesktopEntry::value(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> DesktopEntry::localized(std::string_view key) const {
    for (const auto& language : userLanguages()) {
        if (auto text = value(std::string(key) + "[" + language + "]")) return text;
    }
    return value(key);
}

// The comparison is exact: a missing key, "True" and "1" all count as false.
bool DesktopEntry::flag(std::string_view key) const { return value(key) == "true"; }

std::vector<std::string> DesktopEntry::command() const {
    // Without an Exec key the list is empty. Only a word that is a code by itself is dropped
    // below; "--file=%f" stays as it is.
    auto all = words(value("Exec").value_or(""));
    // A field code stands for files or URLs the launcher would pass; it runs nothing.
    std::erase_if(all, [](const std::string& word) { return word.size() == 2 && word[0] == '%'; });
    return all;
}

std::vector<std::string> DesktopEntry::words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    // Holds the quote character that is open, or 0 outside quotes, so the other kind of quote
    // inside is ordinary text.
    char quote = 0;
    // Tells an empty quoted argument from no argument at all: a "" b gives three words, while a
    // run of blanks adds none.
    bool started = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside single quotes a backslash is ordinary text, and so is one at the very end of the
        // line, which has nothing to escape.
        if (c == '\\' && i + 1 < line.size() && quote != '\'') {
            word += line[++i];
            started = true;
        } else if (quote ? c == quote : (c == '"' || c == '\'')) {
            quote = quote ? 0 : c;
            started = true;
        } else if (!quote && (c == ' ' || c == '\t')) {
            if (started) words.push_back(word);
            word.clear();
            started = false;
        } else {
            word += c;
            started = true;
        }
    }
    // The last word has no blank after it to push it; text after a quote that was never closed is
    // kept too.
    if (started) words.push_back(word);
    return words;
}

}  // namespace kettlemoor
