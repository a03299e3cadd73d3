/*
 * Tells a tagged reply from untagged and continuation lines by the text's first word.
 */
#include "Kettlemoor/Mail/IMAP/IMAPResponse.hpp"

namespace kettlemoor {

std::optional<std::string> IMAPResponse::tag() const {
    std::string word = text.substr(0, text.find(' '));
    if (word.empty() || word == "*" || word == "+") return std::nullopt;
    return word;
}

}  // namespace kettlemoor
