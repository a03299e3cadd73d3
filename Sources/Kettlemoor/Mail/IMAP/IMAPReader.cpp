#include "Kettlemoor/Mail/IMAP/IMAPReader.hpp"

#include <algorithm>
#include <utility>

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
    for (;;) {
        if (literal_) {
            if (buf_.size() - line_ < *literal_) return std::nullopt;
            partial_.literals.push_back(buf_.substr(line_, *literal_));
            line_ += *literal_;
            searched_ = line_;
            literal_.reset();
        }
        const auto end = buf_.find("\r\n", searched_);
        if (end == std::string::npos) {
            // A CR at the very end may yet be followed by its LF.
            searched_ = std::max(line_, buf_.size() - std::min<std::size_t>(buf_.size(), 1));
            return std::nullopt;
        }
        const std::string_view line(buf_.data() + line_, end - line_);
        partial_.text += tessel::text::decodeUTF8(line);
        line_ = searched_ = end + 2;
        literal_ = literalLength(line);
        if (!literal_) {
            // A server announcing a literal too large to take cannot be read on: its bytes would
            // otherwise be taken for responses.
            if (markerDigits(line)) throw IMAPError::server("response too large");
            taken_ = line_;
            drop();
            return std::exchange(partial_, {});
        }
    }
}

// Lets go of the bytes already taken once they are at least half of what is held, so that the
// bytes still pending are moved down no more often than the buffer doubles.
void IMAPReader::drop() {
    if (taken_ < buf_.size() - taken_) return;
    buf_.erase(0, taken_);
    line_ -= taken_;
    searched_ -= taken_;
    taken_ = 0;
}

}  // namespace kettlemoor
