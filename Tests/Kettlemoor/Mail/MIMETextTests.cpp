#include <gtest/gtest.h>

#include "Kettlemoor/Mail/MIMEText.hpp"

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
        {"LF only parts", type("multipart/alternative; boundary=b"),
         "--b\nContent-Type: text/plain\n\nline feeds\n--b--\n", "line feeds"},
    };
    for (const auto& c : cases) EXPECT_EQ(MIMEText::extract(c.headers, c.body), c.text) << c.name;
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
