/*
 * Prepares text and web addresses for display so that hidden characters and misleading hosts can
 * be noticed. visible replaces hidden characters with markers. scanURL first lets authority locate
 * the host and name what is odd about it, then walks the address once, gathering neighbouring
 * percent escapes into runs that decodeRun decodes or keeps. The host's end found in the first
 * step decides how the second treats each run.
 */
#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"

#include <unicode/uchar.h>

#include <cstdio>
#include <vector>

#include "Kettlemoor/UI/Agent/LookAlikeHost.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::ActionCopy {
namespace {

// Code point 0x200B becomes ⟦U+200B⟧; shorter numbers are padded to four digits.
std::string marker(char32_t scalar) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(scalar));
    return "⟦" + std::string(hex) + "⟧";
}

bool isASCIIHex(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Expects a character that passed isASCIIHex; anything else would give a meaningless number.
int hexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return static_cast<int>(c - 'A' + 10);
}

bool isOneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Gives the size of the text when nothing matches, so the result always serves as an end index.
std::size_t firstOf(const std::u32string& c, std::size_t from, std::u32string_view set) {
    for (std::size_t i = from; i < c.size(); ++i)
        if (isOneOf(c[i], set)) return i;
    return c.size();
}

bool isSchemeScalar(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isOneOf(c, U"0123456789+-.");
}

// Letters, spacing marks and numbers: what may stand decoded in an address beyond ASCII.
bool isWordScalar(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_MC_MASK | U_GC_N_MASK)) != 0;
}

// The length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

struct Escape {
    unsigned char byte;
    std::u32string written;  // "%" and the two digits as they stood
};

struct Authority {
    std::size_t hostEnd = 0;  // the host span ends here (a backslash ends it)
    std::u32string host;      // the span after the last "@"
    std::optional<std::string> odd;
};

// The host without its port; an address in brackets is no name.
std::u32string siteName(const std::u32string& host) {
    if (host.starts_with(U'[')) return {};
    return host.substr(0, host.find(U':'));
}

// Splits off the host and picks at most one warning, the first that applies. Text without a valid
// scheme before its first colon returns hostEnd 0, so none of it is treated as host.
Authority authority(const std::u32string& c) {
    Authority result;
    const std::size_t colon = c.find(U':');
    if (colon == std::u32string::npos || colon == 0) return result;
    for (std::size_t i = 0; i < colon; ++i)
        if (!isSchemeScalar(c[i])) return result;

    std::size_t m = colon + 1;
    while (m < c.size() && (c[m] == '/' || c[m] == '\\')) ++m;
    const std::u32string_view run(c.data() + colon + 1, m - colon - 1);
    const std::size_t g = firstOf(c, m, U"/\\?#");
    const std::size_t k = firstOf(c, m, U"/?#");
    const std::u32string_view span(c.data() + m, k - m);
    result.hostEnd = g;
    const std::u32string hostSpan = c.substr(m, g - m);
    result.host = hostSpan.substr(hostSpan.rfind(U'@') == std::u32string::npos ? 0 : hostSpan.rfind(U'@') + 1);

    // Any run other than exactly two forward slashes counts, including none at all.
    if (run != U"//")
        result.odd = tessel::L("주소의 :// 모양이 달라서 실제로 가는 곳이 다를 수 있어서 하지 않아요");
    else if (span.find(U'\\') != std::u32string_view::npos)
        result.odd = tessel::L("주소에 역슬래시가 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요");
    else if (span.find(U'@') != std::u32string_view::npos)
        result.odd = tessel::L("사이트 이름 앞에 @가 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요");
    else if (isLookAlikeHost(tessel::text::encodeUTF8(siteName(result.host))))
        result.odd = tessel::L("사이트 이름에 모양이 비슷한 다른 글자가 섞여 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요");
    return result;
}

// Appends a run of escapes: a harmless character outside the host is shown decoded, everything
// else (the host, hidden characters, malformed bytes, punctuation) exactly as written.
void decodeRun(const std::vector<Escape>& run, bool inHost, std::u32string& out, bool& hidden) {
    std::size_t p = 0;
    while (p < run.size()) {
        const std::size_t length = sequenceLength(run[p].byte);
        std::string bytes;
        // A sequence cut off by the end of the run leaves bytes empty and is handled as malformed.
        if (length != 0 && p + length <= run.size())
            for (std::size_t j = p; j < p + length; ++j) bytes.push_back(static_cast<char>(run[j].byte));
        // Bytes that do not survive decoding unchanged are not valid UTF-8. Only one escape is
        // kept as written, so a valid sequence starting at the next one is still found.
        if (bytes.empty() || tessel::text::decodeUTF8(bytes) != bytes) {
            out += run[p].written;
            ++p;
            continue;
        }
        const char32_t u = tessel::text::codePoints(bytes).front();
        const bool isHiddenScalar = isHidden(u);
        // Recorded even though the escape stays as written, so the caller learns of it inside the
        // host as well.
        hidden = hidden || isHiddenScalar;
        bool decoded = false;
        if (!inHost && !isHiddenScalar) {
            if (u < 0x80)
                decoded = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || isOneOf(u, U"0123456789-._~");
            else
                decoded = isWordScalar(u);
        }
        if (decoded) {
            out.push_back(u);
        } else {
            for (std::size_t j = p; j < p + length; ++j) out += run[j].written;
        }
        p += length;
    }
}

}  // namespace

// True for what a reader could not see or could mistake for a plain space. The ordinary space is
// the one space separator let through; tabs and line breaks count as hidden because they are
// control characters.
bool isHidden(char32_t scalar) {
    const auto c = static_cast<UChar32>(scalar);
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return true;
    if (c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800) return true;
    const auto category = u_charType(c);
    if (category == U_SPACE_SEPARATOR) return c != 0x20;
    return category == U_LINE_SEPARATOR || category == U_PARAGRAPH_SEPARATOR || category == U_CONTROL_CHAR ||
           category == U_FORMAT_CHAR;
}

std::string visible(std::string_view text) {
    std::string out;
    for (const char32_t c : tessel::text::codePoints(text)) {
        if (isHidden(c))
            out += marker(c);
        else
            out += tessel::text::encodeUTF8(std::u32string_view(&c, 1));
    }
    return out;
}

URLScan scanURL(std::string_view address) {
    const std::u32string c = tessel::text::codePoints(address);
    const Authority found = authority(c);
    URLScan scan;
    scan.oddAuthority = found.odd;
    scan.encodedHost = found.host.find(U'%') != std::u32string::npos;

    std::u32string out;
    std::size_t i = 0;
    const std::size_t n = c.size();
    while (i < n) {
        std::vector<Escape> run;
        const std::size_t start = i;
        // Needs two digits after the percent sign, so a lone % or a cut %4 is copied as ordinary
        // text.
        while (i + 2 < n && c[i] == '%' && isASCIIHex(c[i + 1]) && isASCIIHex(c[i + 2])) {
            run.push_back({static_cast<unsigned char>(hexValue(c[i + 1]) * 16 + hexValue(c[i + 2])), c.substr(i, 3)});
            i += 3;
        }
        if (!run.empty()) {
            // The start alone settles whether the run is in the host, since the character at
            // hostEnd is a delimiter and a run cannot cross it.
            decodeRun(run, start < found.hostEnd, out, scan.hidden);
            continue;
        }
        // Hidden characters that stand unescaped become markers, so the displayed text can differ
        // from the address and is not meant to be opened.
        if (isHidden(c[i])) {
            out += tessel::text::codePoints(marker(c[i]));
            scan.hidden = true;
        } else {
            out.push_back(c[i]);
        }
        ++i;
    }
    scan.text = tessel::text::encodeUTF8(out);
    return scan;
}

}  // namespace kettlemoor::ActionCopy
