/*
 * Checks the text of outgoing mail: mailboxes, encoded header words, the complete message and the
 * small helpers for addresses, ids and dots. Most expectations are exact strings, because header
 * order, folding and line ends are part of the format. Encoded words are decoded again before
 * comparison, so those tests look at the text a reader would see. A fixed time zone, date and id
 * keep the built message the same on every run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unicode/timezone.h>

#include "Kettlemoor/Agent/Mail/MailMessage.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"

namespace kettlemoor {
namespace {

namespace mm = MailMessage;

// ICU hands ownership of the new zone to the caller, so it is wrapped at once.
std::unique_ptr<icu::TimeZone> seoul() { return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone("Asia/Seoul")); }

// Joins the decoded payloads of all encoded words and ignores everything between and around them,
// such as folds or the address. A payload that is not valid Base64 shows up as <bad> and fails the
// comparison.
std::string decodedWords(std::string text) {
    std::string plain;
    std::size_t at = 0;
    while ((at = text.find("=?UTF-8?B?", at)) != std::string::npos) {
        // The opening mark is 10 characters long. Base64 has no question mark, so the next "?="
        // ends this word.
        const std::size_t end = text.find("?=", at + 10);
        plain += updatecrypto::decodeBase64(text.substr(at + 10, end - at - 10)).value_or("<bad>");
        at = end + 2;
    }
    return plain;
}

// A missing or blank name gives the bare address. Quotes and backslashes are escaped inside a
// quoted name, and a name that merely looks like an encoded word is quoted, so that it is not
// decoded.
TEST(MailMessage, WritesMailboxesSafely) {
    struct Case {
        std::optional<std::string> name;
        std::string written;
    };
    const std::vector<Case> cases{
        {std::nullopt, "a@b.kr"},
        {std::string("   "), "a@b.kr"},
        {std::string("Minsu"), "\"Minsu\" <a@b.kr>"},
        {std::string("Kim \"Boss\" \\ Lee"), "\"Kim \\\"Boss\\\" \\\\ Lee\" <a@b.kr>"},
        {std::string("=?UTF-8?B?x?="), "\"=?UTF-8?B?x?=\" <a@b.kr>"},
        {std::string("Kim\r\nLee"), "Kim  Lee <a@b.kr>"},
    };
    for (const Case& c : cases) EXPECT_EQ(mm::mailbox(c.name, "a@b.kr"), c.written);

    const std::string korean = mm::mailbox(std::string("김민수"), "a@b.kr");
    EXPECT_TRUE(korean.starts_with("=?UTF-8?B?")) << korean;
    EXPECT_TRUE(korean.ends_with("?= <a@b.kr>"));
    EXPECT_EQ(decodedWords(korean), "김민수");

    // Plain ASCII is encoded as well once it is this long.
    const std::string longName(61, 'x');
    EXPECT_TRUE(mm::mailbox(longName, "a@b.kr").starts_with("=?UTF-8?B?"));
    // A line break can never reach the header as it is: an injected Bcc stays inside the words.
    const std::string injected = mm::mailbox(std::string("김\r\nBcc: evil@x.kr"), "a@b.kr");
    EXPECT_EQ(injected.find("\r\nBcc"), std::string::npos);
    // CR and LF have each become a space, which is why two spaces stand before Bcc.
    EXPECT_EQ(decodedWords(injected), "김  Bcc: evil@x.kr");
}

TEST(MailMessage, EncodesSubjectsInWordsOfWholeCharacters) {
    // Twenty characters of 3 bytes each. The first word takes 13 of them (39 bytes, 52 in Base64)
    // and the second the other 7. Splitting between characters lets each word decode on its own.
    const std::string twenty = "가나다라마바사아자차카타파하가나다라마바";
    const std::string encoded = mm::words(twenty);
    const auto fold = encoded.find("\r\n ");
    ASSERT_NE(fold, std::string::npos);
    EXPECT_EQ(decodedWords(encoded.substr(0, fold)), "가나다라마바사아자차카타파");
    EXPECT_EQ(decodedWords(encoded.substr(fold)), "하가나다라마바");

    mm::Fields mail;
    mail.from = "me@home.kr";
    mail.to = {Recipient{std::nullopt, "you@work.kr", Provenance::contact}};
    mail.messageID = "<id@home.kr>";
    const auto zone = seoul();
    // Cuts the subject out of a fully built message, from behind the 9 characters of "Subject: "
    // to the Message-ID line. It therefore depends on Message-ID following directly after the
    // subject.
    const auto subjectOf = [&](std::string subject) {
        mail.subject = std::move(subject);
        const std::string message = mm::build(mail, *zone);
        const std::size_t at = message.find("Subject: ");
        return message.substr(at + 9, message.find("\r\nMessage-ID") - at - 9);
    };
    // Sixty ASCII characters still go out as they are, and one more switches to encoded words. A
    // short subject containing "=?" is encoded too, since a reader could take it for the start of
    // an encoded word.
    EXPECT_EQ(subjectOf(std::string(60, 'a')), std::string(60, 'a'));
    EXPECT_TRUE(subjectOf(std::string(61, 'a')).starts_with("=?UTF-8?B?"));
    EXPECT_TRUE(subjectOf("hi =? there").starts_with("=?UTF-8?B?"));
    EXPECT_EQ(subjectOf("Hello\r\nBcc: x@y.kr"), "Hello  Bcc: x@y.kr");
    EXPECT_EQ(subjectOf(""), "");
}

TEST(MailMessage, BuildsTheWholeMessage) {
    mm::Fields mail;
    mail.from = "me@home.kr";
    mail.fromName = "Marlo";
    mail.to = {Recipient{std::string("Ann"), "ann@work.kr", Provenance::contact},
               Recipient{std::nullopt, "bo@work.kr", Provenance::ownerWords}};
    mail.subject = "Lunch";
    // Holds all three kinds of line end; each must become CRLF before the body is encoded.
    mail.body = "a\r\nb\rc\nd";
    mail.messageID = mm::messageID("0F8FAD5B-D9CB-469F-A165-70867728950E", "me@home.kr");
    // The surrounding spaces must go, and the id then fills both In-Reply-To and References.
    mail.inReplyTo = " <abc@x.kr> ";
    mail.date = 1'765'000'000;  // 2025-12-06 05:46:40 UTC
    const auto zone = seoul();
    const std::string message = mm::build(mail, *zone);
    const std::string body = updatecrypto::encodeBase64("a\r\nb\r\nc\r\nd");
    EXPECT_EQ(message, "Date: Sat, 6 Dec 2025 14:46:40 +0900\r\n"
                       "From: \"Marlo\" <me@home.kr>\r\n"
                       "To: \"Ann\" <ann@work.kr>,\r\n bo@work.kr\r\n"
                       "Subject: Lunch\r\n"
                       "Message-ID: <0f8fad5b-d9cb-469f-a165-70867728950e@home.kr>\r\n"
                       "In-Reply-To: <abc@x.kr>\r\nReferences: <abc@x.kr>\r\n"
                       "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n"
                       "\r\n" + body + "\r\n");

    // Brackets with nothing inside count as no id, so the reply headers are left out rather than
    // written empty.
    mail.inReplyTo = " <> ";
    mail.body.clear();
    const std::string bare = mm::build(mail, *zone);
    EXPECT_EQ(bare.find("In-Reply-To"), std::string::npos);
    EXPECT_EQ(bare.find("Cc:"), std::string::npos);
    // With an empty body there remain the end of the last header, the blank line and the body's
    // own line end.
    EXPECT_TRUE(bare.ends_with("base64\r\n\r\n\r\n"));

    mail.body = std::string(100, 'x');
    const std::string wrapped = mm::build(mail, *zone);
    // 100 bytes give 136 Base64 characters, written as one line of 76 and one of 60.
    const std::string encoded = updatecrypto::encodeBase64(std::string(100, 'x'));
    EXPECT_TRUE(wrapped.ends_with("\r\n\r\n" + encoded.substr(0, 76) + "\r\n" + encoded.substr(76) + "\r\n"));
}

// The address check is a shallow one: a single @ with something before it, and a domain that has a
// dot but does not start with one. So "a@b." and "a@b..kr" pass, while spaces, quotes, angle
// brackets, line breaks and non-ASCII letters do not.
TEST(MailMessage, ChecksAddressesIdsAndDots) {
    struct Case {
        const char* address;
        bool plain;
    };
    const Case cases[] = {
        {"a@b.kr", true},      {"a@b.", true},         {"a@b..kr", true},   {"@b.kr", false},
        {"a@.b.kr", false},    {"a@bkr", false},       {"a@b@c.kr", false}, {"a b@c.kr", false},
        {"a<b@c.kr", false},   {"a@c.kr\r\nBcc", false}, {"김@c.kr", false}, {"a\"@c.kr", false},
    };
    for (const Case& c : cases) EXPECT_EQ(mm::isPlainAddress(c.address), c.plain) << c.address;

    // The id ends up in exactly one pair of brackets, however many it came with. Inner spaces or
    // line breaks give no id at all, which keeps them out of the header.
    EXPECT_EQ(mm::bracketed("abc@x.kr"), std::optional<std::string>("<abc@x.kr>"));
    EXPECT_EQ(mm::bracketed("<<abc@x.kr>>"), std::optional<std::string>("<abc@x.kr>"));
    EXPECT_EQ(mm::bracketed("a b@x"), std::nullopt);
    EXPECT_EQ(mm::bracketed("a\r\nb@x"), std::nullopt);

    // An empty address falls back to localhost, and with nothing after the @ the part before it is
    // used.
    EXPECT_EQ(mm::messageID("ABC", ""), "<abc@localhost>");
    EXPECT_EQ(mm::messageID("ABC", "me@"), "<abc@me>");

    // In SMTP a line with a single dot ends the message, so a dot that starts a line is doubled,
    // on the first and last lines too. The dot inside c.d stays single.
    EXPECT_EQ(mm::dotStuffed(".a\r\n.b\r\nc.d\n."), "..a\r\n..b\r\nc.d\n..");
}

}  // namespace
}  // namespace kettlemoor
