/*
 * Converts text to and from percent-encoding byte by byte, so a multi-byte UTF-8 character becomes
 * several "%XX" groups.
 */
#include "Platform/PercentEncoding.hpp"

#include <charconv>

namespace platform {

std::string percentEncoded(std::string_view text, std::string_view alsoAllowed) {
    static constexpr std::string_view unreserved =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (unreserved.find(c) != std::string_view::npos || alsoAllowed.find(c) != std::string_view::npos) {
            out.push_back(c);
            continue;
        }
        // Where char is signed, a byte such as 0xC3 is negative and would index outside hex;
        // unsigned, it gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        out += {'%', hex[byte >> 4], hex[byte & 0xF]};
    }
    return out;
}

// One pass, so decoded output is not decoded again: "%2541" gives "%41".
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        if (text[i] == '%' && i + 2 < text.size()) {
            const char* first = text.data() + i + 1;
            const auto [end, error] = std::from_chars(first, first + 2, value, 16);
            // from_chars also succeeds after one digit, as in "%4G"; the end check rejects that.
            if (error == std::errc() && end == first + 2) {
                out.push_back(static_cast<char>(value));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace platform
