#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// One framed response of a mail server: its lines without their CR LF, joined with nothing
// between them (a literal's announcing marker stays in the text, its bytes do not), and the
// literals in the order they came.
struct IMAPResponse {
    std::string text;
    std::vector<std::string> literals;

    // The first word of the text; none for "*", "+" or an empty word.
    std::optional<std::string> tag() const;

    friend bool operator==(const IMAPResponse&, const IMAPResponse&) = default;
};

}  // namespace kettlemoor
