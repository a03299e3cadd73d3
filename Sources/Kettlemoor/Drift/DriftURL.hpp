#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// The parts of a URL the guard reads, parsed strictly: text with characters a URL cannot hold
// (spaces, quotes, angle brackets, a bad percent escape, a port that is not a number) is no URL.
struct DriftURL {
    std::optional<std::string> scheme;
    std::optional<std::string> user;  // the part before the host's "@", a password included
    std::optional<std::string> host;  // as written, without user, port or brackets
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    static std::optional<DriftURL> parse(std::string_view text);
    // The text without its query and fragment.
    static std::string withoutQuery(std::string_view text);
};

}  // namespace kettlemoor
