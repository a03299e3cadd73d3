#include "Kettlemoor/Assistant/Inbox/MailAppLink.hpp"

#include <charconv>

namespace kettlemoor::MailLink {
namespace {

std::vector<std::string_view> pieces(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text = text.substr(at + 1);
    }
}

std::string_view trimmed(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// An optional sign and digits, nothing else.
std::optional<std::int64_t> decimal(std::string_view text) {
    const bool signed_ = text.starts_with('+') || text.starts_with('-');
    const std::string_view digits = signed_ ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string oneLine(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out.push_back(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
    }
    return out;
}

}  // namespace

void poll(const std::function<void(Poll)>& done) { done(Poll{Poll::Kind::unavailable, {}}); }

std::optional<std::vector<Item>> items(std::string_view text) {
    const auto parts = pieces(trimmed(text, "\r\n"), recordSep);
    if (parts.front() != "OK") return std::nullopt;
    std::vector<Item> found;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto fields = pieces(parts[i], fieldSep);
        if (fields.size() < 2) continue;
        const auto id = decimal(fields[0]);
        if (!id) continue;
        std::string subject;
        for (std::size_t f = 2; f < fields.size(); ++f) {
            if (f > 2) subject += ' ';
            subject += fields[f];
        }
        found.push_back({*id, name(fields[1]), std::string(trimmed(oneLine(subject), " \t"))});
    }
    return found;
}

std::string name(std::string_view sender) {
    const std::string_view field = trimmed(sender, " \t");
    if (const auto angle = field.find('<'); angle != std::string_view::npos) {
        const std::string_view shown = trimmed(field.substr(0, angle), " \"");
        if (!shown.empty()) return std::string(shown);
    }
    const std::string_view address = trimmed(field, "<> ");
    for (const auto piece : pieces(address, '@')) {
        if (!piece.empty()) return std::string(piece);
    }
    return std::string(address);
}

}  // namespace kettlemoor::MailLink
