/*
 * Compares two readings of the program's state and words the differences as a failure message, and
 * supplies the readers for the environment and the working folder. An empty message means that
 * nothing changed.
 */
#include "Support/ProgramState/ProgramState.hpp"

#include <unistd.h>

#include <filesystem>
#include <system_error>

extern char** environ;

namespace testsupport {

// Walks both sorted maps in step, always handling the smaller name first. From {A=1, B=2} to {B=3,
// C=4} it reports A gone, B changed from 2 to 3, and C new.
std::vector<std::string> changesBetween(const ProgramState& before, const ProgramState& after) {
    std::vector<std::string> lines;
    auto was = before.begin();
    auto now = after.begin();
    while (was != before.end() || now != after.end()) {
        // Testing for the end of `after` first keeps the later branches from reading past it.
        if (now == after.end() || (was != before.end() && was->first < now->first)) {
            lines.push_back(was->first + " is gone (it was " + was->second + ")");
            ++was;
        } else if (was == before.end() || now->first < was->first) {
            lines.push_back(now->first + " is new: " + now->second);
            ++now;
        } else {
            if (was->second != now->second) lines.push_back(was->first + " was " + was->second + ", is " + now->second);
            ++was;
            ++now;
        }
    }
    return lines;
}

std::string leftChanged(const ProgramState& before, const ProgramState& after) {
    const std::vector<std::string> changes = changesBetween(before, after);
    if (changes.empty()) return {};
    std::string message = "The case left the program changed; put back what it changed before it ends:";
    for (const std::string& change : changes) message += "\n  " + change;
    return message;
}

void readEnvironment(ProgramState& into) {
    // The list itself may be null, for instance after clearenv().
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string line = *entry;
        // Only the first equals sign splits the entry, so a value may contain more.
        const auto equals = line.find('=');
        into["the environment variable " + line.substr(0, equals)] =
            equals == std::string::npos ? std::string("(no value)") : '"' + line.substr(equals + 1) + '"';
    }
}

void readWorkingFolder(ProgramState& into) {
    // With an error code, a deleted folder becomes text instead of an exception.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    into["the working folder"] = error ? "unreadable (" + error.message() + ")" : folder.string();
}

}  // namespace testsupport
