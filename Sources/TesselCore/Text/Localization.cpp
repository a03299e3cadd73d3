/*
 * Finds texts by key and fills in their printf-like placeholders. The shared Localizer chooses its
 * language from the environment once and loads tables only for English; with an empty table a
 * lookup gives back the key, which is itself the Korean text. For a text with values, the singular
 * table is tried first where it applies, then the main one, and localization::format renders the
 * values into the result. Table files go through StringsParser, which drops a malformed entry and
 * carries on with the next line.
 */
#include "TesselCore/Text/Localization.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "TesselCore/Files/ResourcePath.hpp"
#include "TesselCore/Text/Text.hpp"

namespace tessel {

namespace {

// The shipped table at a path under the resources, or none when it cannot be read.
std::optional<Localizer::Table> readTable(const char* name) {
    std::ifstream file(resourcePath(name), std::ios::binary);
    if (!file) return std::nullopt;
    const std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return localization::parseStringsTable(contents);
}

// The first number decides and strings before it are passed over: ("a", 1, 5) gives true, (5, 1)
// false. A double gives false even when it is 1.0.
bool firstNumberIsOne(std::span<const LocalizedValue> values) {
    for (const auto& value : values) {
        const auto& v = value.storage();
        if (const auto* n = std::get_if<std::int64_t>(&v)) return *n == 1;
        if (const auto* n = std::get_if<std::uint64_t>(&v)) return *n == 1;
        if (std::holds_alternative<double>(v)) return false;
    }
    return false;
}

}  // namespace

Localizer::Localizer(Language language, Table table, Table singulars)
    : language_(language), table_(std::move(table)), singulars_(std::move(singulars)) {}

const Localizer& Localizer::shared() {
    // The environment and the table files are read on the first call only; later changes to either
    // have no effect on this instance.
    static const Localizer instance = fromEnvironment();
    return instance;
}

Localizer Localizer::fromEnvironment() {
    const Language language = localization::languageFromEnvironment();
    if (language == Language::korean) return {language, {}};
    auto table = readTable("en.lproj/Localizable.strings");
    if (!table) {
        std::fprintf(stderr, "Kettlemoor: English texts not found at %s; showing Korean texts\n",
                     resourcePath("en.lproj/Localizable.strings").c_str());
        return {language, {}};
    }
    // A missing singular table is no failure: it becomes an empty one, and texts with the number 1
    // then use the main table.
    return {language, std::move(*table), readTable("en.lproj/Singulars.strings").value_or(Table{})};
}

// The result points into either the table or the caller's key, so it must not outlive either of
// them.
std::string_view Localizer::lookup(std::string_view key) const {
    const auto found = table_.find(key);
    return found == table_.end() ? key : std::string_view(found->second);
}

std::string Localizer::text(std::string_view key, std::span<const LocalizedValue> values) const {
    if (language_ == Language::english && firstNumberIsOne(values)) {
        if (const auto found = singulars_.find(key); found != singulars_.end())
            return localization::format(found->second, values);
    }
    return localization::format(lookup(key), values);
}

std::string L(std::string_view key) {
    return Localizer::shared().text(key);
}

namespace localization {

namespace {

// Skips empty entries, so ":en_US:ko" gives "en_US"; a list of nothing but colons gives an empty
// view.
std::string_view firstEntry(std::string_view list) {
    while (!list.empty()) {
        const auto colon = list.find(':');
        const auto entry = list.substr(0, colon);
        if (!entry.empty()) return entry;
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return {};
}

// Unset and empty variables look the same to the caller. The view points at the environment's own
// storage, so it should be used before the variable can change.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

Language languageFromEnvironment() {
    // The first variable that is not empty decides, whatever it names: LANGUAGE=ko with LANG=en_US
    // gives Korean.
    std::string_view tag = firstEntry(environment("LANGUAGE"));
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!tag.empty()) break;
        tag = environment(name);
    }
    // The size test must come first, as tag[2] does not exist for a plain "en". "en_US.UTF-8"
    // matches, "eng" does not, and an empty tag means Korean.
    const bool english = tag.starts_with("en") && (tag.size() == 2 || std::strchr("_-.@", tag[2]) != nullptr);
    return english ? Language::english : Language::korean;
}

namespace {

// Reads entries of the form "key" = "value"; with one cursor, at_, that all methods move. A method
// that returns false may leave the cursor part way through an entry, so parse puts it back itself.
class StringsParser {
public:
    explicit StringsParser(std::string_view text) : text_(text) {
        // A UTF-8 byte order mark is three bytes long; left in place it would make the first entry
        // fail.
        if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    }

    Localizer::Table parse() {
        Localizer::Table table;
        for (skipSpaceAndComments(); at_ < text_.size(); skipSpaceAndComments()) {
            const std::size_t start = at_;
            std::string key, value;
            if (quoted(key) && symbol('=') && quoted(value) && symbol(';')) {
                // When a key occurs twice, the later entry wins.
                table.insert_or_assign(std::move(key), std::move(value));
            } else {
                // Going back to the entry's start skips just its first line, even if reading
                // failed further down. The start is not a line break, so the cursor moves on each
                // time and the loop ends.
                at_ = start;
                skipLine();
            }
        }
        return table;
    }

private:
    void skipSpaceAndComments() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++at_;
            } else if (text_.substr(at_, 2) == "/*") {
                // A block comment that is not closed swallows the rest of the text.
                const auto end = text_.find("*/", at_ + 2);
                at_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else if (text_.substr(at_, 2) == "//") {
                skipLine();
            } else {
                break;
            }
        }
    }

    void skipLine() {
        const auto end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
    }

    bool symbol(char expected) {
        skipSpaceAndComments();
        if (at_ >= text_.size() || text_[at_] != expected) return false;
        ++at_;
        return true;
    }

    // Appends to out as it reads, so out may hold half a text when this returns false. Line breaks
    // inside the quotes are kept as they are.
    bool quoted(std::string& out) {
        skipSpaceAndComments();
        if (at_ >= text_.size() || text_[at_] != '"') return false;
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) return false;
            const char escaped = text_[at_++];
            switch (escaped) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'U':
            case 'u':
                if (!hexCodePoint(out)) return false;
                break;
            // Covers the escaped quote and backslash; the backslash before any other character is
            // dropped.
            default: out += escaped; break;
            }
        }
        return false;
    }

    // \Uxxxx: four hexadecimal digits, one UTF-16 unit; a character past U+FFFF is a surrogate
    // pair written as two escapes.
    bool hexCodePoint(std::string& out) {
        const int high = hexUnit();
        if (high < 0) return false;
        char32_t point = static_cast<char32_t>(high);
        // For \UD83D\UDE00 the high half gives 0x3D << 10 = 0xF400 and the low half 0x200, which
        // with 0x10000 make U+1F600. If the second escape is not a low half, the cursor goes back
        // so that it is read on its own.
        if (high >= 0xD800 && high <= 0xDBFF && text_.substr(at_, 2) == "\\U") {
            const std::size_t saved = at_;
            at_ += 2;
            const int low = hexUnit();
            if (low >= 0xDC00 && low <= 0xDFFF)
                point = 0x10000 + ((point - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
            else
                at_ = saved;
        }
        out += text::encodeUTF8(std::u32string_view(&point, 1));
        return true;
    }

    int hexUnit() {
        if (at_ + 4 > text_.size()) return -1;
        int value = 0;
        const char* begin = text_.data() + at_;
        const auto [end, error] = std::from_chars(begin, begin + 4, value, 16);
        // from_chars stops at the first character that is not a digit, so only the test of end
        // refuses "12G4". The cursor moves on success only.
        if (error != std::errc() || end != begin + 4) return -1;
        at_ += 4;
        return value;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

enum class Kind { text, integer, floating, unsignedInteger };

struct Placeholder {
    std::size_t position = 0;  // 1-based when the format names it, else 0
    bool left = false, plus = false, space = false, alternate = false, zero = false, grouped = false;
    // Here -1 means not given; for precision that must differ from 0, since "%.0f" asks for no
    // decimals at all.
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

// A hostile width such as "%999999999d" must not allocate a gigabyte.
constexpr int maximumWidth = 256;

int readNumber(std::string_view f, std::size_t& at) {
    int value = 0;
    while (at < f.size() && f[at] >= '0' && f[at] <= '9') {
        // Capping at every digit keeps the next multiplication by ten within int, however many
        // digits follow.
        value = std::min(value * 10 + (f[at] - '0'), 1'000'000);
        ++at;
    }
    return value;
}

// Reads a placeholder after its "%"; false when it is not one this formatter knows.
bool readPlaceholder(std::string_view f, std::size_t& at, Placeholder& p) {
    // Leading digits may be a position or a width, so they are read with a second cursor. "%2$@"
    // takes position 2; in "%5d" no "$" follows, at stays put and the 5 is read again below as the
    // width.
    std::size_t digitsEnd = at;
    const int position = readNumber(f, digitsEnd);
    if (digitsEnd > at && digitsEnd < f.size() && f[digitsEnd] == '$') {
        p.position = static_cast<std::size_t>(std::max(position, 0));
        if (p.position == 0) return false;
        at = digitsEnd + 1;
    }
    for (; at < f.size(); ++at) {
        const char c = f[at];
        if (c == '-') p.left = true;
        else if (c == '+') p.plus = true;
        else if (c == ' ') p.space = true;
        else if (c == '#') p.alternate = true;
        else if (c == '0') p.zero = true;
        else if (c == '\'') p.grouped = true;
        else break;
    }
    if (at < f.size() && f[at] >= '1' && f[at] <= '9') p.width = std::min(readNumber(f, at), maximumWidth);
    if (at < f.size() && f[at] == '.') {
        ++at;
        // A point without digits counts as precision 0, because readNumber gives 0 when it finds
        // none.
        p.precision = std::min(readNumber(f, at), maximumWidth);
    }
    while (at < f.size() && f[at] != '\0' && std::strchr("hlqLzjt", f[at]) != nullptr) ++at;
    // Length modifiers such as "ll" have been passed over without effect: the value knows its own
    // type.
    if (at >= f.size()) return false;
    p.conversion = f[at++];
    // strchr also finds the terminating zero of its list, so a zero character has to be ruled out
    // first.
    return p.conversion != '\0' && std::strchr("@sdiuDUxXoOfFeEgGaAn", p.conversion) != nullptr;
}

Kind kindOf(char conversion) {
    switch (conversion) {
    case '@':
    case 's': return Kind::text;
    case 'd':
    case 'i':
    case 'D': return Kind::integer;
    case 'u':
    case 'U':
    case 'x':
    case 'X':
    case 'o':
    case 'O': return Kind::unsignedInteger;
    // Only f, e, g and a, in either case, get this far: readPlaceholder refuses unknown letters
    // and format drops "n" before rendering.
    default: return Kind::floating;
    }
}

std::string grouped(std::string number) {
    std::size_t start = 0;
    while (start < number.size() && !std::isdigit(static_cast<unsigned char>(number[start]))) ++start;
    std::size_t end = start;
    while (end < number.size() && std::isdigit(static_cast<unsigned char>(number[end]))) ++end;
    // Works from the right, so an inserted comma does not shift the places still to come:
    // "-1234567.5" becomes "-1234,567.5", then "-1,234,567.5".
    for (std::size_t at = end; at > start + 3; at -= 3) number.insert(at - 3, ",");
    return number;
}

std::string padded(std::string value, const Placeholder& p) {
    // The width counts characters, not bytes, so that Korean text, with several bytes to a
    // character, lines up too.
    const auto length = text::characterCount(value);
    if (p.width <= 0 || length >= static_cast<std::size_t>(p.width)) return value;
    const std::string fill(static_cast<std::size_t>(p.width) - length, ' ');
    return p.left ? value + fill : fill + value;
}

std::string formatNumber(const Placeholder& p, char type, auto number) {
    // Translates the placeholder into fmt's syntax: "%-8.2f" becomes "{:<8.2f}" and "%08d" becomes
    // "{:08d}". A grouped number leaves its width out, because commas still lengthen it: 1234567
    // under "%'12d" becomes "1,234,567" and then gets three blanks in front.
    std::string spec = "{:";
    if (!p.grouped) {
        if (p.left) spec += '<';
        if (p.plus) spec += '+';
        else if (p.space) spec += ' ';
        if (p.alternate) spec += '#';
        if (p.zero && !p.left) spec += '0';
        if (p.width > 0) spec += std::to_string(p.width);
    } else {
        if (p.plus) spec += '+';
        else if (p.space) spec += ' ';
    }
    // fmt refuses a precision on integers, so it is passed on for floating-point numbers only.
    if (p.precision >= 0 && std::is_floating_point_v<decltype(number)>) spec += "." + std::to_string(p.precision);
    spec += type;
    spec += '}';
    std::string out;
    // The spec is known only at run time, so fmt reports one it refuses by throwing; the number is
    // then written plainly instead of being lost.
    try {
        out = fmt::format(fmt::runtime(spec), number);
    } catch (const fmt::format_error&) {
        out = fmt::format("{}", number);
    }
    return p.grouped ? padded(grouped(std::move(out)), p) : out;
}

std::int64_t truncated(double value) {
    // Converting NaN, an infinity or a value beyond 64 bits to an integer is undefined in C++. The
    // first two become 0, and the limit lies just below 2^63.
    if (!std::isfinite(value)) return 0;
    constexpr double limit = 9.2e18;
    return static_cast<std::int64_t>(std::clamp(value, -limit, limit));
}

std::string render(const LocalizedValue& value, const Placeholder& p) {
    const auto& v = value.storage();
    // A string is inserted whatever the conversion, so "%d" with a text shows the text. Below this
    // line the value is a number, which the std::get calls depend on.
    if (const auto* inserted = std::get_if<std::string>(&v)) return padded(*inserted, p);
    switch (kindOf(p.conversion)) {
    case Kind::text:
        return padded(std::visit([](auto n) { return fmt::format("{}", n); }, v), p);
    case Kind::integer: {
        // Stays unsigned, as a value above the signed maximum would turn negative in the cast.
        if (const auto* u = std::get_if<std::uint64_t>(&v)) return formatNumber(p, 'd', *u);
        const std::int64_t n = std::holds_alternative<double>(v) ? truncated(std::get<double>(v)) : std::get<std::int64_t>(v);
        return formatNumber(p, 'd', n);
    }
    case Kind::unsignedInteger: {
        // A negative number wraps to its 64-bit pattern, so -1 under "%x" gives sixteen f digits.
        const std::uint64_t n = std::holds_alternative<std::uint64_t>(v) ? std::get<std::uint64_t>(v)
                                : std::holds_alternative<std::int64_t>(v)
                                    ? static_cast<std::uint64_t>(std::get<std::int64_t>(v))
                                    : static_cast<std::uint64_t>(truncated(std::get<double>(v)));
        const char type = p.conversion == 'x' || p.conversion == 'X' ? p.conversion
                          : p.conversion == 'o' || p.conversion == 'O' ? 'o'
                                                                       : 'd';
        return formatNumber(p, type, n);
    }
    case Kind::floating: {
        const double n = std::holds_alternative<double>(v) ? std::get<double>(v)
                         : std::holds_alternative<std::int64_t>(v) ? static_cast<double>(std::get<std::int64_t>(v))
                                                                    : static_cast<double>(std::get<std::uint64_t>(v));
        return formatNumber(p, p.conversion, n);
    }
    }
    return {};
}

}  // namespace

Localizer::Table parseStringsTable(std::string_view contents) {
    return StringsParser(contents).parse();
}

std::string format(std::string_view f, std::span<const LocalizedValue> values) {
    std::string out;
    out.reserve(f.size());
    // Counts only placeholders without a position: in "%2$@ %@" the second one takes the first
    // value.
    std::size_t nextValue = 0;
    for (std::size_t at = 0; at < f.size();) {
        const auto percent = f.find('%', at);
        // When no "%" is left, the count is far too large and substr cuts it to the rest of the
        // text.
        out.append(f.substr(at, percent - at));
        if (percent == std::string_view::npos) break;
        at = percent + 1;
        if (at < f.size() && f[at] == '%') {
            out += '%';
            ++at;
            continue;
        }
        Placeholder p;
        if (!readPlaceholder(f, at, p)) {
            // An unknown placeholder is shown as written and uses up no value: "%y" stays "%y".
            out.append(f.substr(percent, at - percent));
            continue;
        }
        // In C this conversion writes through a pointer; here it prints nothing and takes no
        // value.
        if (p.conversion == 'n') continue;
        const std::size_t index = p.position > 0 ? p.position - 1 : nextValue++;
        // A placeholder without a matching value leaves nothing in the text.
        if (index < values.size()) out += render(values[index], p);
    }
    return out;
}

}  // namespace localization

}  // namespace tessel
