/*
 * Turns a mail body into readable text by walking its tree of parts recursively. extract runs the
 * walk once for plain text and, when that finds nothing, again with HTML allowed. Each multipart
 * is cut by split and its parts go back into part; a text part passes through decode, then its
 * charset, then stripHTML if it is HTML. The parts are views into the caller's body, which must
 * stay alive and unchanged for the whole walk.
 */
#include "Kettlemoor/Mail/MIMEText.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPParse.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::MIMEText {

namespace {

using Part = std::pair<Headers, std::string_view>;

// Multiparts inside multiparts: real mail nests a few (a forward of a mail with an attachment and
// its HTML alternative), and each level searches the whole of what it holds for its delimiter.
constexpr int deepestMultipart = 16;
// The longest boundary a mail may name (RFC 2046); the search for a longer one would cost its
// length at every byte of the body.
constexpr std::size_t longestBoundary = 70;

// The lookup is exact, so name must be given in lower case. A missing header and an empty one look
// the same to the caller.
std::string headerValue(const Headers& headers, const std::string& name) {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

// The value of a parameter such as boundary or charset: everything between its quotes, else
// the token up to the next ";" or white space.
std::optional<std::string> parameter(const textmatch::Pattern& pattern, std::string_view value) {
    // Group 1 holds a quoted value and group 2 a bare one: boundary="a b" gives "a b", and
    // boundary=ab; gives "ab".
    const auto match = pattern.first(value);
    if (!match) return std::nullopt;
    if (match->groups.size() > 1 && match->groups[1]) return match->groups[1];
    if (match->groups.size() > 2 && match->groups[2]) return match->groups[2];
    return std::nullopt;
}

// A missing header counts as text/plain, the default for mail. "Text/HTML; charset=x" gives
// "text/html"; without a ";" the length runs past the end and substr cuts it to what is there.
std::string contentType(const Headers& headers) {
    const auto found = headers.find("content-type");
    const std::string value = found == headers.end() ? "text/plain" : found->second;
    std::size_t start = 0;
    while (start < value.size() && value[start] == ';') ++start;
    const auto end = value.find(';', start);
    return tessel::text::lowered(tessel::text::trimmed(std::string_view(value).substr(start, end - start)));
}

// A line break at the front of a part: CR LF counts as one, like the other break characters.
std::size_t leadingBreak(std::string_view piece) {
    // Tested before the single characters, or the CR alone would be taken and its LF left at the
    // front of the part.
    if (piece.starts_with("\r\n")) return 2;
    if (!piece.empty()) {
        const unsigned char first = static_cast<unsigned char>(piece.front());
        if (first == '\n' || first == '\r' || first == 0x0B || first == 0x0C || first == 0x85) return 1;
    }
    return 0;
}

// The text before the first delimiter is the preamble and is skipped. With boundary "b",
// "x--b\r\nA--b--" is cut into "x", "\r\nA" and "--", of which just "A" becomes a part.
std::vector<Part> split(std::string_view body, const std::string& boundary) {
    const std::string delimiter = "--" + boundary;
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const auto at = body.find(delimiter, start);
        pieces.push_back(body.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        // The delimiter holds at least its two dashes, so each round moves forward and the loop
        // ends even for an empty boundary.
        start = at + delimiter.size();
    }
    std::vector<Part> parts;
    if (pieces.size() < 2) return parts;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        std::string_view piece = pieces[i];
        // The closing delimiter is followed by "--", so this piece is the epilogue and not a part.
        if (piece.starts_with("--")) continue;
        piece.remove_prefix(leadingBreak(piece));
        std::string_view head, content = piece;
        // Headers end at the first blank line, with CR LF breaks tried before bare LF ones; gap is
        // the length of the break pair to step over. Without a blank line the whole piece is
        // content and head stays empty.
        auto blank = piece.find("\r\n\r\n");
        std::size_t gap = 4;
        if (blank == std::string_view::npos) {
            blank = piece.find("\n\n");
            gap = 2;
        }
        if (blank != std::string_view::npos) {
            head = piece.substr(0, blank);
            content = piece.substr(blank + gap);
        }
        parts.emplace_back(IMAPParse::headers(head), content);
    }
    return parts;
}

// None means that no acceptable text was found below this point. HTML is accepted just when html
// is set, while plain text is accepted either way.
std::optional<std::string> part(const Headers& headers, std::string_view body, bool html, int depth = 0) {
    static const textmatch::Pattern boundaryPattern(R"re((?i)boundary\s*=\s*(?:"([^"]*)"|([^;\s]+)))re");
    static const textmatch::Pattern charsetPattern(R"re((?i)charset\s*=\s*(?:"([^"]*)"|([^;\s]+)))re");
    const std::string type = contentType(headers);
    const std::string typeHeader = headerValue(headers, "content-type");
    if (type.starts_with("multipart/")) {
        const auto boundary = parameter(boundaryPattern, typeHeader);
        // The outermost body has depth 0, so multiparts at depths 0 to 15 are split and one at
        // depth 16 gives nothing.
        if (!boundary || boundary->size() > longestBoundary || depth == deepestMultipart) return std::nullopt;
        for (const auto& [partHeaders, partBody] : split(body, *boundary)) {
            auto text = part(partHeaders, partBody, html, depth + 1);
            // The first part with text wins. An empty one is passed over, so a blank plain-text
            // part does not hide the HTML beside it from the second walk.
            if (text && !text->empty()) return text;
        }
        return std::nullopt;
    }
    const bool isHTML = type == "text/html";
    if (type != "text/plain" && !(html && isHTML)) return std::nullopt;
    const auto encoding = tessel::text::lowered(tessel::text::trimmed(headerValue(headers, "content-transfer-encoding")));
    // The transfer encoding is undone first because the charset describes the bytes underneath it.
    const std::string bytes = decode(body, encoding);
    const std::string charset = parameter(charsetPattern, typeHeader).value_or("utf-8");
    std::optional<std::string> text;
    if (const auto known = IMAPParse::encoding(charset)) text = known->decode(bytes);
    // Reached when the charset name is unknown or its decoder gives nothing.
    if (!text) text = tessel::text::decodeUTF8(bytes);
    return isHTML ? stripHTML(*text) : *text;
}

// "=" belongs to the set because padding fills up the last group of four.
bool isBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
}

// Gives -1 for a character that is no hex digit; quotedPrintable tests for that before it
// calculates.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string extract(const Headers& headers, std::string_view body) {
    auto text = part(headers, body, false);
    if (!text) text = part(headers, body, true);
    return tessel::text::trimmed(text.value_or(""));
}

std::string decode(std::string_view data, std::string_view encoding) {
    if (encoding == "quoted-printable") return quotedPrintable(data);
    if (encoding != "base64") return std::string(data);
    std::string kept;
    // Encoded bodies are folded into lines, so line breaks and other foreign characters are
    // dropped before decoding.
    for (const char c : data)
        if (isBase64Character(c)) kept += c;
    // Four characters carry one group of bytes, so an unfinished group at the end is cut off: 10
    // kept characters become 8.
    kept.resize(kept.size() / 4 * 4);
    return updatecrypto::decodeBase64(kept).value_or("");
}

// "=3D" becomes 3 * 16 + 13 = 61, the character "=". A "=" at a line end is a soft break and
// vanishes with it, so "a=\r\nb" gives "ab"; any other "=" is kept as it stands.
std::string quotedPrintable(std::string_view data) {
    std::string out;
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '=') {
            out += data[i];
            continue;
        }
        const std::string_view rest = data.substr(i + 1);
        if (rest.starts_with("\n")) {
            i += 1;
        } else if (rest.starts_with("\r\n")) {
            i += 2;
        } else if (rest.size() >= 2 && hexValue(rest[0]) >= 0 && hexValue(rest[1]) >= 0) {
            out += static_cast<char>(hexValue(rest[0]) * 16 + hexValue(rest[1]));
            i += 2;
        } else {
            out += '=';
        }
    }
    return out;
}

// The order matters. Scripts, styles and the head go while their tags still mark them, and closing
// tags become line breaks before the remaining tags are removed. Entities come after the tags, so
// "&lt;b&gt;" survives as the text "<b>", and "&amp;" comes last, so "&amp;lt;" ends as "&lt;" and
// not "<".
std::string stripHTML(std::string_view html) {
    static const textmatch::Pattern hidden(R"((?is)<(script|style|head)\b.*?</\1>)");
    static const textmatch::Pattern breaks(R"((?i)<br\s*/?>|</p>|</div>|</tr>|</li>)");
    static const textmatch::Pattern tags("<[^>]+>");
    static const textmatch::Pattern blanks("[ \\t]+");
    static const textmatch::Pattern emptyLines("\\n\\s*\\n+");
    std::string text = hidden.replacingAll(html, "");
    text = breaks.replacingAll(text, "\n");
    text = tags.replacingAll(text, "");
    for (const auto& [entity, character] : {std::pair{"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"},
                                            {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}})
        text = textmatch::replacingAll(std::move(text), entity, character);
    text = blanks.replacingAll(text, " ");
    return emptyLines.replacingAll(text, "\n\n");
}

}  // namespace kettlemoor::MIMEText
