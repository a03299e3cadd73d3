#include "Kettlemoor/Mail/IMAP/IMAPReader.hpp"

#include <algorithm>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t maxDigits = 9;

// The digits between the last "{" and a closing "}" at the end of the line, a trailing "+"
// dropped; none when the line does not end in braces around digits alone.
std::optional<std::string_view> markerDigits(std::string_view line) {
    if (line.empty() || line.back() != '}') return std::nullopt;
    const auto open = line.rfind('{');
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view inner = line.substr(open + 1, line.size() - open - 2);
    if (!inner.empty() && inner.back() == '+') inner.remove_suffix(1);
    if (inner.empty() || !std::all_of(inner.begin(), inner.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return inner;
}

}  // namespace

std::optional<std::size_t> IMAPReader::literalLength(std::string_view line) {
    const auto digits = markerDigits(line);
    if (!digits || digits->size() > maxDigits) return std::nullopt;
    std::size_t value = 0;
    for (const char c : *digits) value = value * 10 + static_cast<std::size_t>(c - '0');
    if (value > literalLimit) return std::nullopt;
    return value;
}

std::optional<IMAPResponse> IMAPReader::next() {
    if (buf.size() < 2) return std::nullopt;
    IMAPResponse response;
    std::size_t position = 0;
    for (;;) {
        const auto end = buf.find("\r\n", position);
        if (end == std::string::npos) return std::nullopt;
        const std::string_view line(buf.data() + position, end - position);
        response.text += tessel::text::decodeUTF8(line);
        const auto length = literalLength(line);
        if (!length) {
            // A server announcing a literal too large to take cannot be read on: its bytes would
            // otherwise be taken for responses.
            if (markerDigits(line)) throw IMAPError::server("response too large");
            buf.erase(0, end + 2);
            return response;
        }
        const std::size_t start = end + 2;
        if (buf.size() - start < *length) return std::nullopt;
        response.literals.push_back(buf.substr(start, *length));
        position = start + *length;
        if (buf.size() - position < 2) return std::nullopt;
    }
}

}  // namespace kettlemoor
