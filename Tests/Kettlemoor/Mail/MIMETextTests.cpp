#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Kettlemoor/Mail/MIMEText.hpp"
#include "Support/InputGrowth.hpp"

using namespace kettlemoor;

namespace {

MIMEText::Headers type(const std::string& contentType, const std::string& encoding = "") {
    MIMEText::Headers headers{{"content-type", contentType}};
    if (!encoding.empty()) headers["content-transfer-encoding"] = encoding;
    return headers;
}

std::string part(const std::string& contentType, const std::string& body, const std::string& extra = "") {
    return "Content-Type: " + contentType + "\r\n" + extra + "\r\n" + body + "\r\n";
}

// The body of a "multipart/mixed; boundary=b0." holding multiparts `levels` deep, the innermost
// holding a plain-text part. Each boundary ends in a dot so that none is the start of another.
std::string nested(std::size_t levels, const std::string& text) {
    std::string opening, closing;
    for (std::size_t i = 1; i < levels; ++i) {
        opening += "--b" + std::to_string(i - 1) + ".\r\nContent-Type: multipart/mixed; boundary=b" + std::to_string(i) +
                   ".\r\n\r\n";
        closing = "--b" + std::to_string(i - 1) + ".--\r\n" + closing;
    }
    const std::string last = "--b" + std::to_string(levels - 1) + ".";
    return opening + last + "\r\n" + part("text/plain", text) + last + "--\r\n" + closing;
}

}  // namespace

TEST(MIMEText, PrefersPlainTextAnywhereInTheTree) {
    const std::string plain = part("text/plain; charset=utf-8", "안녕하세요");
    const std::string html = part("text/html", "<p>HTML <b>only</b></p>");
    const std::string alternative = "--alt\r\n" + plain + "--alt\r\n" + html + "--alt--\r\n";
    const std::string htmlOnly = "--alt\r\n" + html + "--alt--\r\n";
    const std::string mixed = "preamble\r\n--out\r\nContent-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n" +
                              alternative + "--out\r\n" + part("image/png", "PNGDATA") + "--out--\r\n";
    const std::string htmlFirst = "--alt\r\n" + html + "--alt\r\n" + plain + "--alt--\r\n";
    struct Case { const char* name; MIMEText::Headers headers; std::string body; std::string text; };
    const Case cases[] = {
        {"alternative", type("multipart/alternative; boundary=alt"), alternative, "안녕하세요"},
        {"html only", type("multipart/alternative; boundary=alt"), htmlOnly, "HTML only"},
        {"nested", type("multipart/mixed; boundary=\"out\""), mixed, "안녕하세요"},
        {"plain wins over an earlier html part", type("multipart/alternative; BOUNDARY = alt"), htmlFirst, "안녕하세요"},
        {"no content type reads as plain", {}, "  plain body \r\n", "plain body"},
        {"no boundary", type("multipart/mixed"), alternative, ""},
        {"boundary never found", type("multipart/mixed; boundary=zzz"), alternative, ""},
        {"an attachment alone", type("application/pdf"), "%PDF", ""},
        {"the longest boundary a mail may have", type("multipart/mixed; boundary=" + std::string(70, 'b')),
         "--" + std::string(70, 'b') + "\r\n" + part("text/plain", "long") + "--" + std::string(70, 'b') + "--\r\n", "long"},
        {"a boundary longer than any mail may have", type("multipart/mixed; boundary=" + std::string(71, 'b')),
         "--" + std::string(71, 'b') + "\r\n" + part("text/plain", "long") + "--" + std::string(71, 'b') + "--\r\n", ""},
        {"multiparts nested as deep as mail goes", type("multipart/mixed; boundary=b0."), nested(16, "deep"), "deep"},
        {"multiparts nested deeper than mail goes", type("multipart/mixed; boundary=b0."), nested(17, "deep"), ""},
        {"LF only parts", type("multipart/alternative; boundary=b"),
         "--b\nContent-Type: text/plain\n\nline feeds\n--b--\n", "line feeds"},
    };
    for (const auto& c : cases) EXPECT_EQ(MIMEText::extract(c.headers, c.body), c.text) << c.name;
}

TEST(MIMEText, WorkFollowsTheBodysLength) {
    // Each multipart searches all it holds for its delimiter and hands its parts on: a body nested
    // level in level, or naming a boundary as long as itself, must not cost the square of its length.
    struct Shape {
        const char* what;
        std::size_t n;
        std::function<std::pair<MIMEText::Headers, std::string>(std::size_t)> mail;
    };
    const Shape shapes[] = {
        {"multiparts nested in each other", 500,
         [](std::size_t n) { return std::pair{type("multipart/mixed; boundary=b0."), nested(n, "deep")}; }},
        {"a boundary as long as the body", 200'000,
         [](std::size_t n) {
             return std::pair{type("multipart/mixed; boundary=" + std::string(n, '-') + "x"), std::string(2 * n, '-')};
         }},
    };
    for (const auto& shape : shapes) {
        const std::map<std::size_t, std::pair<MIMEText::Headers, std::string>> mails{{shape.n, shape.mail(shape.n)},
                                                                                     {4 * shape.n, shape.mail(4 * shape.n)}};
        const double growth = testsupport::growthOverFourTimes(shape.n, [&](std::size_t n) {
            const auto& [headers, body] = mails.at(n);
            EXPECT_EQ(MIMEText::extract(headers, body), "") << shape.what;
        });
        EXPECT_LT(growth, testsupport::linearGrowthBound) << shape.what;
    }
}

TEST(MIMEText, DecodesTransferEncodingAndCharset) {
    struct Case { const char* name; MIMEText::Headers headers; std::string body; std::string text; };
    const Case cases[] = {
        // "안녕" in code page 949 is B E4 C8 B3 E7, base64 "vsiz5w=="
        {"ks_c_5601-1987 in base64", type("text/plain; charset=ks_c_5601-1987", "base64"), "vsiz5w==\r\n", "안녕"},
        {"quoted-printable UTF-8", type("text/plain; charset=\"UTF-8\"", " Quoted-Printable "), "=EC=95=88=EB=85=95", "안녕"},
        {"unknown charset falls back to UTF-8", type("text/plain; charset=x-nothing"), "ok \xFF", "ok \xEF\xBF\xBD"},
        {"bad bytes for the charset", type("text/plain; charset=utf-8"), "a\xC3", "a\xEF\xBF\xBD"},
        {"7bit stays", type("text/plain", "7bit"), "=41", "=41"},
        {"base64 cut inside a group", type("text/plain", "base64"), "aGVsbG8gd29y", "hello wor"},
    };
    for (const auto& c : cases) EXPECT_EQ(MIMEText::extract(c.headers, c.body), c.text) << c.name;
}

TEST(MIMEText, Base64KeepsOnlyItsAlphabet) {
    struct Case { std::string data; std::string bytes; };
    const Case cases[] = {
        {"aGVs\r\nbG8=", "hello"},
        {"aGVs bG8=\r\n", "hello"},
        {"aGVsbG8", "hel"},    // the last three characters are not a whole group
        {"aG=sbG8=", ""},      // a misplaced "=" makes it undecodable
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MIMEText::decode(c.data, "base64"), c.bytes) << c.data;
}

TEST(MIMEText, QuotedPrintable) {
    struct Case { std::string data; std::string bytes; };
    const Case cases[] = {
        {"=EC=95=88", "\xEC\x95\x88"},
        {"soft=\r\nbreak", "softbreak"},
        {"soft=\nbreak", "softbreak"},
        {"=ZZ stays", "=ZZ stays"},
        {"a=e9", "a\xE9"},
        {"ends in =", "ends in ="},
        {"ends in =4", "ends in =4"},
        {"trailing space \r\n", "trailing space \r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(MIMEText::quotedPrintable(c.data), c.bytes) << c.data;
}

TEST(MIMEText, StripHTML) {
    struct Case { const char* name; std::string html; std::string text; };
    const Case cases[] = {
        {"style, head and script go with their content",
         "<HEAD><title>t</title></HEAD><style>p{color:red}</style>a<script type=x>alert(1)</SCRIPT>b", "ab"},
        {"line breaks", "one<br>two<BR/>three</p>four</div>five</li>", "one\ntwo\nthree\nfour\nfive\n"},
        {"entities decode once", "&amp;lt; &lt;b&gt; &quot;q&quot; &#39;s&#39;&nbsp;x &copy;", "&lt; <b> \"q\" 's' x &copy;"},
        {"blank lines shrink", "a\n\n\n \n\nb", "a\n\nb"},
        {"spaces and tabs shrink", "a \t  b", "a b"},
        {"a lone \"<\" swallows text up to the next \">\"", "1 < 2 and <a href=\"x\">link</a>", "1 link"},
    };
    for (const auto& c : cases) EXPECT_EQ(MIMEText::stripHTML(c.html), c.text) << c.name;
}
