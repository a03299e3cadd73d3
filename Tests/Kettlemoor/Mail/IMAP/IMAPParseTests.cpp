/*
 * Checks how IMAPParse turns a framed server response into a mail, and the pieces of that work:
 * splitting headers, naming the sender, decoding encoded words, finding a charset and reading a
 * date. Most tests are tables whose failures name the case. Input that cannot be read gives
 * nothing, or text left as written, and a date is a count of seconds since 1970 in UTC.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Mail/IMAP/IMAPParse.hpp"

using namespace kettlemoor;

namespace {

// Builds a response in the form IMAPReader hands out: the marker with the length stays at its
// place in the text, and the bytes themselves are in the list of literals. The length is taken
// from the block, so the two agree.
IMAPResponse fetchOf(const std::string& items, const std::string& block) {
    return {"* 3 FETCH (" + items + " BODY[HEADER.FIELDS (FROM SUBJECT DATE)] {" + std::to_string(block.size()) + "})",
            {block}};
}

const std::string kBlock = "From: \"Kim\" <kim@example.com>\r\nSubject: Hello\r\nDate: 1 Jan 2024 10:00 +0000\r\n\r\n";

}  // namespace

TEST(IMAPParse, MailReadsOneFetchedMessage) {
    const auto mail = IMAPParse::mail(fetchOf("UID 41 FLAGS (\\Answered \\Seen)", kBlock));
    ASSERT_TRUE(mail);
    // 41 is the UID; the 3 that fetchOf writes after the star is the message's place in the
    // mailbox and must not be taken for it.
    EXPECT_EQ(*mail, (IMAPMail{41, "Kim", "Hello", 1'704'103'200.0, true}));
}

TEST(IMAPParse, MailIsNoneForWhatIsNotAFetchedMessage) {
    struct Case {
        std::string name;
        IMAPResponse response;
    };
    // Each response lacks one thing a fetched message has. The tagged line has a UID and a literal
    // but no star, and the UID of twenty nines is above 18446744073709551615, the largest 64-bit
    // number.
    const Case cases[] = {
        {"flags update without a literal", {"* 3 FETCH (UID 41 FLAGS (\\Seen))", {}}},
        {"EXISTS", {"* 23 EXISTS", {}}},
        {"tagged line", {"a3 FETCH (UID 41) {0}", {""}}},
        {"no UID", fetchOf("FLAGS ()", kBlock)},
        {"UID past 64 bits", fetchOf("UID 99999999999999999999", kBlock)},
        {"no number before FETCH", {"* FETCH (UID 4) {0}", {""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(IMAPParse::mail(c.response), std::nullopt) << c.name;
}

TEST(IMAPParse, MailTellsSeenOnlyFromTheSeenFlag) {
    struct Case {
        std::string items;
        bool seen;
    };
    // The flag is compared with its case, so \seen does not count, and a response without FLAGS is
    // taken as unseen.
    const Case cases[] = {
        {"UID 5 FLAGS (\\Seen)", true},
        {"UID 5 FLAGS (\\Flagged \\Recent)", false},
        {"UID 5 FLAGS (\\seen)", false},
        {"UID 5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IMAPParse::mail(fetchOf(c.items, kBlock))->seen, c.seen) << c.items;
}

TEST(IMAPParse, MailWithoutHeadersHasEmptyFields) {
    const auto mail = IMAPParse::mail(fetchOf("UID 7", "\r\n"));
    ASSERT_TRUE(mail);
    // A missing date is none rather than 0, which would be a real moment in 1970.
    EXPECT_EQ(*mail, (IMAPMail{7, "", "", std::nullopt, false}));
}

TEST(IMAPParse, SenderIsTheDisplayNameOrTheLocalPart) {
    struct Case {
        std::string from;
        std::string sender;
    };
    // Quotes around a name are dropped and escaped ones inside it restored. An empty name falls
    // back to the address, where leading @ signs are skipped and the part before the next @ is
    // taken.
    const Case cases[] = {
        {"\"Kim Minsu\" <kim@example.com>", "Kim Minsu"},
        {"kim@example.com", "kim"},
        {"<kim@example.com>", "kim"},
        {"  Lee <lee@example.com>  ", "Lee"},
        {"'Park' <park@example.com>", "Park"},
        {"\"Kim \\\"Boss\\\" Lee\" <k@example.com>", "Kim \"Boss\" Lee"},
        {"\"\" <@@box@example.com>", "box"},
        {"nobody", "nobody"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(IMAPParse::sender(c.from), c.sender) << c.from;
}

TEST(IMAPParse, HeadersUnfoldLowerCaseAndKeepTheLastValue) {
    const auto fields = IMAPParse::headers(
        "SUBJECT: first\r\n"
        "Subject: second\r\n"
        "  continued\r\n"
        "garbage line\r\n"
        "\tmore\r\n"
        "From :  a@b.c \n"
        "\r\n");
    // Unfolding removes only the line break, so the blanks and the tab stay. The line without a
    // colon is dropped and does not end the field: the tab line after it still joins the subject.
    EXPECT_EQ(fields.at("subject"), "second  continued\tmore");
    EXPECT_EQ(fields.at("from"), "a@b.c");
    EXPECT_EQ(fields.size(), 2u);
}

TEST(IMAPParse, HeadersReadKoreanLegacyBytesAsCodePage949) {
    const auto fields =
        IMAPParse::headers("From: \xc8\xab\xb1\xe6\xb5\xbf <hong@example.com>\r\nSubject: \xc1\xa6\xb8\xf1\r\n");
    EXPECT_EQ(IMAPParse::sender(fields.at("from")), "홍길동");
    EXPECT_EQ(fields.at("subject"), "제목");
    // Bytes that are neither still give text.
    EXPECT_EQ(IMAPParse::headers("Subject: a\xff\xfe\r\n").at("subject"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(IMAPParse, WordsDecodesEncodedWords) {
    struct Case {
        std::string name;
        std::string value;
        std::string text;
    };
    // Neighbouring words of one charset are joined as bytes before decoding, since a character may
    // be cut between them. Blanks between two words vanish, other text stays. In Q, "=41_b=4a"
    // gives A, a space, b and J, while an equals sign without two hex digits after it is kept, so
    // "a=" and "=4G" make "a==4G".
    const Case cases[] = {
        {"B, UTF-8", "=?UTF-8?B?6rmA7LKg7IiY?= <kim@example.com>", "김철수 <kim@example.com>"},
        {"B, EUC-KR", "=?euc-kr?b?sejDtrz2?=", "김철수"},
        {"one syllable split over two words on a fold", "=?UTF-8?B?7JWI6w?=\r\n =?utf-8?B?hZXtlZjshLjsmpQ?=",
         "안녕하세요"},
        {"different charsets across a space", "=?UTF-8?B?7ZWc?= =?iso-2022-jp?B?GyRCRnxLXBsoQg==?=", "한日本"},
        {"text between words stays", "=?UTF-8?Q?a?= and =?UTF-8?Q?b?=", "a and b"},
        {"unknown charset stays as written", "x =?no-such-set?Q?abc?= y", "x =?no-such-set?Q?abc?= y"},
        {"undecodable bytes stay as written", "=?UTF-8?Q?=FF?=", "=?UTF-8?Q?=FF?="},
        {"language suffix dropped", "=?UTF-8*ko?Q?caf=C3=A9?=", "café"},
        {"Q underscore and hex", "=?UTF-8?Q?=41_b=4a?=", "A bJ"},
        {"Q equals sign at the end or before non-hex", "=?UTF-8?Q?a=?= =?UTF-8?Q?=4G?=", "a==4G"},
        {"invalid Base64 gives an empty piece", "[=?UTF-8?B?!!!?=]", "[]"},
        {"Korean names in any case", "=?KS_C_5601-1987?B?sejDtrz2?= =?X-Windows-949?B?sejDtrz2?=", "김철수김철수"},
        {"plain text", "Hello", "Hello"},
    };
    for (const auto& c : cases) EXPECT_EQ(IMAPParse::words(c.value), c.text) << c.name;
}

TEST(IMAPParse, EncodingMapsTheKoreanNamesToCodePage949) {
    const auto korean = IMAPParse::encoding("cp949");
    ASSERT_TRUE(korean);
    for (const std::string name : {"euc-kr", "EUC-KR", "ks_c_5601-1987", "CP949", "x-windows-949", "Windows-949"}) {
        const auto found = IMAPParse::encoding(name);
        ASSERT_TRUE(found) << name;
        // Comparing the converters shows that every spelling leads to the same one, not merely to
        // some Korean charset.
        EXPECT_EQ(found->converter(), korean->converter()) << name;
    }
    // A code page 949 extension that plain EUC-KR lacks.
    EXPECT_EQ(korean->decode("\x81\x41"), "갂");
    EXPECT_TRUE(IMAPParse::encoding("ISO-8859-1"));
    EXPECT_EQ(IMAPParse::encoding("no-such-set"), std::nullopt);
    EXPECT_EQ(IMAPParse::encoding(""), std::nullopt);
}

TEST(IMAPParse, DateReadsTheCommonForms) {
    struct Case {
        std::string value;
        std::optional<double> date;
    };
    // 10:00 at +0900 is 01:00 UTC, 3600 seconds after 1704067200, the start of 2024. PST is read
    // as -0800, so its value is 28800 above the one for the same time in GMT. Weekday, seconds and
    // a bracketed comment may be there or not, but other text after the zone refuses the whole
    // value.
    const Case cases[] = {
        {"Mon, 1 Jan 2024 10:00:00 +0900 (KST)", 1'704'070'800.0},
        {"1 Jan 2024 10:00 +0000", 1'704'103'200.0},
        {"Tue, 02 Jan 2024 03:04:05 GMT", 1'704'164'645.0},
        {"Tue, 2 Jan 2024 03:04:05 PST", 1'704'193'445.0},
        {"  Tue,  2 Jan 2024 03:04:05 -0800  ", 1'704'193'445.0},
        {"yesterday", std::nullopt},
        {"1 Jan 2024 10:00:00 +0000 and more", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(IMAPParse::date(c.value), c.date) << c.value;
}
