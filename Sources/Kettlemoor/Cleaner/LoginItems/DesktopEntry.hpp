#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// The [Desktop Entry] group of a .desktop file: what the application and autostart lists read.
class DesktopEntry {
public:
    // Nothing when the file is not a regular file (links are not followed), is over 64 KiB or
    // has no [Desktop Entry] group.
    static std::optional<DesktopEntry> read(const std::string& path);
    static std::optional<DesktopEntry> parse(std::string_view text);

    std::optional<std::string> value(std::string_view key) const;
    // Name[ko_KR], Name[ko], then Name, after the user's language (LC_ALL, LC_MESSAGES, LANG).
    std::optional<std::string> localized(std::string_view key) const;
    bool flag(std::string_view key) const;  // "true"
    // Exec split into arguments, field codes (%f, %U…) left out.
    std::vector<std::string> command() const;
    // A command line split at blanks outside double or single quotes, backslash escapes undone;
    // the rules of desktop entries and of systemd's ExecStart agree on these.
    static std::vector<std::string> words(std::string_view line);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace kettlemoor
