/*
 * Drives MailRead's search and read through a real IMAPSession over a scripted server, checking
 * both the exact commands sent and the values made from the answers. The helpers build server
 * responses with correct byte counts, and each ScriptedTransport is given its answers in the order
 * the commands will ask for them. Command tags count up from a1 in a new session, so the tags in
 * the answers must match the number of commands sent so far.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Agent/Reads/MailRead.hpp"
#include "Kettlemoor/Agent/Mail/ScriptedTransport.hpp"

using namespace kettlemoor;
using mailtest::ScriptedTransport;

namespace {

// The count in braces is in bytes, not characters, as IMAP requires: "하나" is announced as {6}. A
// wrong count would make the reader cut the response in the wrong place.
std::string imapLiteral(const std::string& bytes) { return "{" + std::to_string(bytes.size()) + "}\r\n" + bytes; }

// Uses the same number as sequence number and UID. The header block ends with an empty line, which
// the count includes.
std::string headerFetch(int uid, const std::string& subject) {
    return "* " + std::to_string(uid) + " FETCH (UID " + std::to_string(uid) + " BODY[HEADER.FIELDS (FROM SUBJECT DATE)] " +
           imapLiteral("Subject: " + subject + "\r\n\r\n") + ")\r\n";
}

// PEEK keeps the server from marking the mail as read, and <0.200000> limits the text to its first
// 200000 bytes. The server's answer names only the start, <0>.
const std::string kReadCommand =
    "a1 UID FETCH 7 (UID BODY.PEEK[HEADER.FIELDS (FROM SUBJECT DATE CONTENT-TYPE CONTENT-TRANSFER-ENCODING)] "
    "BODY.PEEK[TEXT]<0.200000>)\r\n";

// bodyFirst swaps the two parts, since a server may return them in either order. The sequence
// number 3 differs from UID 7, so the two cannot be mixed up unnoticed.
std::string fullFetch(const std::string& headers, const std::string& body, bool bodyFirst = false) {
    const std::string head = "BODY[HEADER.FIELDS (FROM SUBJECT DATE CONTENT-TYPE CONTENT-TRANSFER-ENCODING)] " + imapLiteral(headers);
    const std::string text = "BODY[TEXT]<0> " + imapLiteral(body);
    return "* 3 FETCH (UID 7 " + (bodyFirst ? text + " " + head : head + " " + text) + ")\r\n";
}

}  // namespace

TEST(MailRead, SearchArgsQuoteASCIIAndSendOtherTextAsALiteral) {
    struct Case { std::string query; std::string args; };
    // Quotes and backslashes are escaped inside a quoted string. One character outside ASCII
    // switches to a literal with a charset, and its length is in bytes: "café" has four characters
    // but is sent as {5}.
    const Case cases[] = {
        {"invoice", "OR SUBJECT \"invoice\" FROM \"invoice\""},
        {"a\"b\\c", "OR SUBJECT \"a\\\"b\\\\c\" FROM \"a\\\"b\\\\c\""},
        {"영수", "CHARSET UTF-8 OR SUBJECT {6}\r\n영수 FROM {6}\r\n영수"},
        {"café", "CHARSET UTF-8 OR SUBJECT {5}\r\ncafé FROM {5}\r\ncafé"},
    };
    for (const auto& c : cases) EXPECT_EQ(MailRead::searchArgs(c.query), c.args) << c.query;
}

TEST(MailRead, SearchFetchesTheTenHighestUIDs) {
    std::string uids;
    // Gives 3 to 75 in steps of 3. The second SEARCH line adds 80 and two words that are not
    // numbers and must be skipped, so the ten highest are 51 to 75 and 80.
    for (int uid = 1; uid <= 25; ++uid) uids += " " + std::to_string(uid * 3);
    ScriptedTransport server({"* SEARCH" + uids + "\r\n* SEARCH x 80 -\r\na1 OK done\r\n",
                              headerFetch(75, "하나") + "* 2 FETCH (FLAGS ())\r\n" + headerFetch(80, "둘") + "a2 OK done\r\n"});
    IMAPSession session(server);
    const auto mails = MailRead::search(session, "invoice");
    ASSERT_EQ(server.sent.size(), 2u);
    EXPECT_EQ(server.sent[0], "a1 UID SEARCH OR SUBJECT \"invoice\" FROM \"invoice\"\r\n");
    EXPECT_EQ(server.sent[1], "a2 UID FETCH 51,54,57,60,63,66,69,72,75,80 (UID BODY.PEEK[HEADER.FIELDS (FROM SUBJECT DATE)])\r\n");
    ASSERT_EQ(mails.size(), 2u) << "a response without headers is left out";
    EXPECT_EQ(mails[0].uid, 75);
    EXPECT_EQ(mails[1].subject, "둘");
}

TEST(MailRead, SearchWithoutMatchesSendsNoFetch) {
    // An empty result, one without numbers and no SEARCH line at all count alike as no matches. A
    // UID FETCH with an empty set would be invalid, so the search has to stop after one command.
    for (const std::string answer : {"* SEARCH\r\na1 OK done\r\n", "* SEARCH junk\r\na1 OK done\r\n", "a1 OK done\r\n"}) {
        ScriptedTransport server({answer});
        IMAPSession session(server);
        EXPECT_TRUE(MailRead::search(session, "x").empty()) << answer;
        EXPECT_EQ(server.sent.size(), 1u) << answer;
    }
}

TEST(MailRead, SearchSendsTheLiteralWithoutWaitingAndIgnoresAContinuation) {
    // The server's "+" line arrives although the whole command, literals included, went out in one
    // piece; it must not be taken for a result.
    ScriptedTransport server({"+ go ahead\r\n* SEARCH 4\r\na1 OK done\r\n", headerFetch(4, "영수증") + "a2 OK\r\n"});
    IMAPSession session(server);
    const auto mails = MailRead::search(session, "영수");
    EXPECT_EQ(server.sent[0], "a1 UID SEARCH CHARSET UTF-8 OR SUBJECT {6}\r\n영수 FROM {6}\r\n영수\r\n");
    ASSERT_EQ(mails.size(), 1u);
}

TEST(MailRead, SearchPassesARefusalOn) {
    ScriptedTransport server({"a1 NO [BADCHARSET] nope\r\n"});
    IMAPSession session(server);
    EXPECT_THROW(MailRead::search(session, "영수"), IMAPError);
}

TEST(MailRead, ReadFormsSenderSubjectDateAndText) {
    struct Case { const char* name; std::string from; std::string sender; };
    // A comma inside quotes does not split the name. Where the name is missing or empty, the part
    // of the address before the @ stands in.
    const Case cases[] = {
        {"quoted name with a comma", "\"Kim, Minsu\" <minsu@example.com>", "Kim, Minsu"},
        {"bare address", "minsu@example.com", "minsu"},
        {"empty name", "\"\" <minsu@example.com>", "minsu"},
    };
    for (const auto& c : cases) {
        const std::string headers = "From: " + c.from + "\r\nSubject: =?UTF-8?B?7JWI64WV?=\r\nDate: Sat, 1 Mar 2025 09:30:00 +0900\r\n"
                                    "Content-Type: text/plain; charset=utf-8\r\n\r\n";
        ScriptedTransport server({fullFetch(headers, "본문입니다\r\n") + "a1 OK done\r\n"});
        IMAPSession session(server);
        const auto mail = MailRead::read(session, 7);
        EXPECT_EQ(server.sent, std::vector<std::string>{kReadCommand});
        ASSERT_TRUE(mail) << c.name;
        EXPECT_EQ(mail->sender, c.sender) << c.name;
        EXPECT_EQ(mail->subject, "안녕") << c.name;
        // 09:30 at +0900 is 00:30 UTC, so the zone in the header has to be applied.
        EXPECT_EQ(mail->date, std::optional<double>(1'740'789'000)) << c.name;
        EXPECT_EQ(mail->text, "본문입니다") << c.name;
    }
}

TEST(MailRead, ReadFollowsTheOrderOfTheMarkers) {
    // With the parts swapped, matching literals by position would put the body into the subject.
    // The missing Date header gives no date instead of an error.
    ScriptedTransport server({fullFetch("Subject: hi\r\n\r\n", "body first", true) + "a1 OK\r\n"});
    IMAPSession session(server);
    const auto mail = MailRead::read(session, 7);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "hi");
    EXPECT_EQ(mail->text, "body first");
    EXPECT_EQ(mail->date, std::nullopt);
}

TEST(MailRead, ReadGivesNothingWithoutAUsableResponse) {
    struct Case { const char* name; std::string answer; };
    // Each answer completes with OK, so the outcome is an empty optional and not an exception. The
    // last two hold two literals each, which shows that a pair of literals alone is not enough.
    const Case cases[] = {
        {"no such uid", "a1 OK done\r\n"},
        {"one literal", "* 3 FETCH (UID 7 BODY[TEXT]<0> " + imapLiteral("x") + ")\r\na1 OK\r\n"},
        {"not a fetch", "* 3 EXPUNGE " + imapLiteral("a") + " " + imapLiteral("b") + "\r\na1 OK\r\n"},
        {"no header marker", "* 3 FETCH (UID 7 BODY[1] " + imapLiteral("a") + " BODY[TEXT] " + imapLiteral("b") + ")\r\na1 OK\r\n"},
    };
    for (const auto& c : cases) {
        ScriptedTransport server({c.answer});
        IMAPSession session(server);
        EXPECT_EQ(MailRead::read(session, 7), std::nullopt) << c.name;
    }
}

TEST(MailRead, ReadKeepsTheFirstFourThousandCharacters) {
    std::string body;
    for (int i = 0; i < 4100; ++i) body += "가";
    ScriptedTransport server({fullFetch("Content-Type: text/plain\r\n\r\n", body) + "a1 OK\r\n"});
    IMAPSession session(server);
    const auto mail = MailRead::read(session, 7);
    ASSERT_TRUE(mail);
    // The limit counts characters while size counts bytes: 4000 of the 4100 syllables remain, at 3
    // bytes each.
    EXPECT_EQ(mail->text.size(), 4000u * 3);
}
