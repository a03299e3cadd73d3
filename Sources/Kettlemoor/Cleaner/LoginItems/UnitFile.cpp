/*
 * Parses the text of a systemd unit file into a flat list of section, key and value, and answers
 * lookups from it. read() loads the file and passes it to parse(), and value() builds on values(),
 * so both lookups follow the same rule for empty assignments.
 */
#include "Kettlemoor/Cleaner/LoginItems/UnitFile.hpp"

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"
#include "Platform/Files.hpp"

namespace kettlemoor {

// Only a FileError becomes an empty result; other exceptions pass through to the caller.
std::optional<UnitFile> UnitFile::read(const std::string& path) {
    try {
        return parse(platform::files::readFileNoFollow(path, 64 * 1024));
    } catch (const platform::files::FileError&) {
        return std::nullopt;
    }
}

UnitFile UnitFile::parse(std::string_view text) {
    UnitFile file;
    std::string section;
    std::string pending;  // a line continued with a trailing backslash
    systemfiles::forEachLine(text, [&](std::string_view raw) {
        auto line = systemfiles::trim(raw);
        // Blank lines and comments are skipped only outside a continued line; within one they are
        // part of the value.
        if (pending.empty() && (line.empty() || line.starts_with('#') || line.starts_with(';'))) return;
        if (pending.empty() && line.starts_with('[') && line.ends_with(']')) {
            section = std::string(line.substr(1, line.size() - 2));
            return;
        }
        if (line.ends_with('\\')) {
            pending += std::string(line.substr(0, line.size() - 1)) + " ";
            return;
        }
        const std::string whole = pending + std::string(line);
        pending.clear();
        // Splits at the first equals sign, so "ExecStart=env A=1" keeps "env A=1" as its value.
        const auto equals = whole.find('=');
        if (equals == std::string::npos) return;
        file.settings_.push_back({section, std::string(systemfiles::trim(std::string_view(whole).substr(0, equals))),
                                  std::string(systemfiles::trim(std::string_view(whole).substr(equals + 1)))});
    });
    return file;
}

std::vector<std::string> UnitFile::values(std::string_view section, std::string_view key) const {
    std::vector<std::string> found;
    for (const auto& s : settings_) {
        if (s.section == section && s.key == key) {
            if (s.value.empty()) {
                found.clear();  // an empty assignment resets the list
            } else {
                found.push_back(s.value);
            }
        }
    }
    return found;
}

// Inherits the reset done in values(): when the last assignment is empty, the result is nothing
// rather than the earlier value.
std::optional<std::string> UnitFile::value(std::string_view section, std::string_view key) const {
    auto all = values(section, key);
    if (all.empty()) return std::nullopt;
    return all.back();
}

}  // namespace kettlemoor
