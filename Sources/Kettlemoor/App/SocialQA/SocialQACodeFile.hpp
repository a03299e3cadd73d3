#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// The file the host copy of the social test run shares its pairing code through: the code on the
// first line and the host's install id on the second, so that the joiner hands the code to that
// host only and to no other machine that happens to show a code nearby.
struct SocialQACodeFile {
    std::string code;
    std::string host;

    std::string text() const;
    // None unless the text holds a six-digit code line and a host line.
    static std::optional<SocialQACodeFile> read(std::string_view text);

    friend bool operator==(const SocialQACodeFile&, const SocialQACodeFile&) = default;
};

}  // namespace kettlemoor
