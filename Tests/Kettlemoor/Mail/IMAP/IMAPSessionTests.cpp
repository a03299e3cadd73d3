/*
 * Runs an IMAPSession against a scripted server and checks both the commands it sends and what it
 * makes of the answers. Each ScriptedTransport is given the chunks the server will deliver, and
 * the tests read back the commands written and the number of receives. Failures are compared as
 * IMAPError values through failureOf, so the kind of error counts as well as its text. Tags run
 * a1, a2 and so on within a session, so a scripted completion must carry the tag of the command it
 * answers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"
#include "Kettlemoor/Agent/Mail/ScriptedTransport.hpp"

using namespace kettlemoor;
using mailtest::ScriptedTransport;

namespace {

// Turns a throw into a value, so that a table can list success as nullopt beside the expected
// errors. Only IMAPError is caught; another exception type passes through and fails the test.
std::optional<IMAPError> failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const IMAPError& error) {
        return error;
    }
    return std::nullopt;
}

// Builds one FETCH response whose header block is an IMAP literal. The number in braces is the
// block's byte count with the blank line included: "early" gives 9 + 5 + 4 = {18}. A wrong count
// would move the point where the literal ends. The UID doubles as the message sequence number.
std::string header(int uid, const std::string& subject, const std::string& flags = "") {
    const std::string block = "Subject: " + subject + "\r\n\r\n";
    return "* " + std::to_string(uid) + " FETCH (UID " + std::to_string(uid) + " FLAGS (" + flags +
           ") BODY[HEADER.FIELDS (FROM SUBJECT DATE)] {" + std::to_string(block.size()) + "}\r\n" + block + ")\r\n";
}

const std::string kFetchCommand = "a1 UID FETCH 30:49 (UID FLAGS BODY.PEEK[HEADER.FIELDS (FROM SUBJECT DATE)])\r\n";

}  // namespace

TEST(IMAPSession, NumbersItsCommandsAfterAnUntaggedGreeting) {
    // The greeting is read without using up a tag, so LOGIN is a1 and LOGOUT is a2.
    ScriptedTransport server({"* OK ready\r\n", "a1 OK logged in\r\n", "a2 OK bye\r\n"});
    IMAPSession session(server);
    session.greeting();
    session.login("me@example.com", "secret");
    session.command("LOGOUT");
    EXPECT_EQ(server.sent, (std::vector<std::string>{"a1 LOGIN \"me@example.com\" \"secret\"\r\n", "a2 LOGOUT\r\n"}));
}

TEST(IMAPSession, GreetingMustBeOkOrPreauth) {
    struct Case {
        std::string line;
        std::optional<IMAPError> failure;
    };
    // A refused greeting is reported as the whole line without its CR LF. A tagged OK is refused
    // too, since no command has been sent that it could answer.
    const Case cases[] = {
        {"* OK IMAP4rev1 ready", std::nullopt},
        {"* PREAUTH welcome back", std::nullopt},
        {"* BYE too busy", IMAPError::server("* BYE too busy")},
        {"a1 OK", IMAPError::server("a1 OK")},
        {"* NO", IMAPError::server("* NO")},
    };
    for (const auto& c : cases) {
        ScriptedTransport server({c.line + "\r\n"});
        IMAPSession session(server);
        EXPECT_EQ(failureOf([&] { session.greeting(); }), c.failure) << c.line;
    }
}

TEST(IMAPSession, LoginQuotesTheValuesAndNeverSendsWhatCannotBeQuoted) {
    {
        ScriptedTransport server({"a1 OK\r\n"});
        // The password is pa"ss\word; inside an IMAP quoted string both the quote and the
        // backslash need a backslash before them.
        IMAPSession(server).login("me", "pa\"ss\\word");
        EXPECT_EQ(server.sent, std::vector<std::string>{"a1 LOGIN \"me\" \"pa\\\"ss\\\\word\"\r\n"});
    }
    struct Case {
        std::string user;
        std::string password;
    };
    // Non-ASCII text, control characters and DEL are refused in either value. A CR LF let through
    // would end the command early and start a second one. The NUL case passes its length, as the
    // string would otherwise stop after three characters.
    const Case refused[] = {{"me", "비밀번호"}, {"me", "tab\there"}, {"나", "secret"}, {"me", "line\r\nbreak"},
                            {"me", std::string("nul\0", 4)}, {"me", "del\x7f"}};
    for (const auto& c : refused) {
        ScriptedTransport server({"a1 OK\r\n"});
        IMAPSession session(server);
        EXPECT_EQ(failureOf([&] { session.login(c.user, c.password); }), IMAPError::login("unsupported characters"))
            << c.user << " / " << c.password;
        // The server was ready to answer OK, so the refusal has to come before anything is
        // written.
        EXPECT_TRUE(server.sent.empty());
    }
}

TEST(IMAPSession, LoginTellsRefusedCredentialsFromOtherRefusals) {
    struct Case {
        std::string completion;
        std::optional<IMAPError> failure;
    };
    // The bracketed code decides the kind of a NO. A credentials code, matched without regard to
    // case or inner spaces, is a login failure, and so is a NO with no code or an unclosed one.
    // Another code, even an empty one, counts as a network failure. BAD and a bare tag are server
    // errors. The tag is cut from the reported text, which leaves "" for the bare tag.
    const Case cases[] = {
        {"a1 OK [CAPABILITY IMAP4rev1] done", std::nullopt},
        {"a1 NO [AUTHENTICATIONFAILED] Invalid credentials",
         IMAPError::login("NO [AUTHENTICATIONFAILED] Invalid credentials")},
        {"a1 NO [ authorizationfailed ] no", IMAPError::login("NO [ authorizationfailed ] no")},
        {"a1 NO [EXPIRED] change it", IMAPError::login("NO [EXPIRED] change it")},
        {"a1 NO wrong password", IMAPError::login("NO wrong password")},
        {"a1 NO [ALERT no closing", IMAPError::login("NO [ALERT no closing")},
        {"a1 NO [UNAVAILABLE] try later", IMAPError::network("NO [UNAVAILABLE] try later")},
        {"a1 NO [] empty code", IMAPError::network("NO [] empty code")},
        {"a1 BAD syntax", IMAPError::server("BAD syntax")},
        {"a1", IMAPError::server("")},
    };
    for (const auto& c : cases) {
        ScriptedTransport server({c.completion + "\r\n"});
        IMAPSession session(server);
        EXPECT_EQ(failureOf([&] { session.login("me", "pw"); }), c.failure) << c.completion;
    }
}

TEST(IMAPSession, ExamineReadsTheInboxCodesFromTheUntaggedLines) {
    const std::string answer =
        "* 3 EXISTS\r\n* OK [UIDVALIDITY 1700000000] ok\r\n* OK [UIDNEXT 42] predicted\r\na1 OK [READ-ONLY] done\r\n";
    ScriptedTransport whole({answer});
    EXPECT_EQ(IMAPSession(whole).examine(), (IMAPMailbox{1'700'000'000, 42}));
    EXPECT_EQ(whole.sent, std::vector<std::string>{"a1 EXAMINE INBOX\r\n"});

    // The same answer a byte at a time.
    std::vector<std::string> bytes;
    // One-byte chunks split every CR LF and every number across receives, so parsing must not
    // depend on where a chunk ends.
    for (const char c : answer) bytes.emplace_back(1, c);
    ScriptedTransport trickle(bytes);
    EXPECT_EQ(IMAPSession(trickle).examine(), (IMAPMailbox{1'700'000'000, 42}));
}

TEST(IMAPSession, ExamineFailsWithoutBothCodes) {
    struct Case {
        std::string answer;
        IMAPError failure;
    };
    // Both codes must come from untagged lines: UIDNEXT in the tagged completion does not count,
    // nor does a value that is not a number. The failure text is the same whichever code is
    // absent. A NO with a credentials code is a server error here, unlike in login.
    const Case cases[] = {
        {"* OK [UIDVALIDITY 5] ok\r\na1 OK [UIDNEXT 42] done\r\n", IMAPError::server("no UIDNEXT")},
        {"* OK [UIDNEXT 42] ok\r\na1 OK done\r\n", IMAPError::server("no UIDNEXT")},
        {"* OK [uidnext 42] [uidvalidity 5]\r\na1 OK done\r\n", IMAPError::server("no UIDNEXT")},
        {"* OK [UIDNEXT x] [UIDVALIDITY 5]\r\na1 OK done\r\n", IMAPError::server("no UIDNEXT")},
        {"a1 NO [AUTHENTICATIONFAILED] no inbox\r\n", IMAPError::server("NO [AUTHENTICATIONFAILED] no inbox")},
    };
    for (const auto& c : cases) {
        ScriptedTransport server({c.answer});
        IMAPSession session(server);
        EXPECT_EQ(failureOf([&] { session.examine(); }), c.failure) << c.answer;
    }
}

TEST(IMAPSession, FetchKeepsOneMailPerUidInsideTheRangeAscending) {
    // UID 12 lies outside 30 to 49 and is dropped. UID 40 comes three times, once with flags
    // alone, and the last full response wins, giving "second" and seen. The script is out of
    // order, so the ascending result shows that fetch sorts.
    ScriptedTransport server({"* 9 EXISTS\r\n" + header(44, "late") + header(12, "old") + header(40, "first") +
                                  "* 40 FETCH (UID 40 FLAGS (\\Seen))\r\n" + header(40, "second", "\\Seen") +
                                  header(31, "early"),
                              "a1 OK fetched\r\n"});
    const auto mails = IMAPSession(server).fetch(30, 49);
    EXPECT_EQ(server.sent, std::vector<std::string>{kFetchCommand});
    std::vector<std::tuple<std::int64_t, std::string, bool>> got;
    for (const auto& mail : mails) got.emplace_back(mail.uid, mail.subject, mail.seen);
    EXPECT_EQ(got, (std::vector<std::tuple<std::int64_t, std::string, bool>>{
                       {31, "early", false}, {40, "second", true}, {44, "late", false}}));
}

TEST(IMAPSession, OnlyItsOwnTagCompletesACommand) {
    // None of these ends a1: they are collected, and the true completion follows.
    const std::string others[] = {"a2 OK", "a10 OK", "A1 OK", "+ OK", "* OK", " a1 OK", "a1OK"};
    for (const auto& line : others) {
        ScriptedTransport server({line + "\r\n", "a1 OK done\r\n"});
        const auto responses = IMAPSession(server).command("NOOP");
        ASSERT_EQ(responses.size(), 1u) << line;
        EXPECT_EQ(responses.front().text, line);
    }
}

TEST(IMAPSession, ByeEndsEveryCommandButLogout) {
    // The BYE fails the fetch even though a mail came before it and an OK for a1 follows in the
    // same chunk.
    ScriptedTransport fetching({"* 40 FETCH (UID 40 FLAGS ())\r\n* BYE shutting down\r\na1 OK\r\n"});
    IMAPSession session(fetching);
    EXPECT_EQ(failureOf([&] { session.fetch(30, 49); }), IMAPError::network("* BYE shutting down"));

    // A server says BYE as part of a normal LOGOUT, so here it is collected like other untagged
    // lines.
    ScriptedTransport leaving({"* BYE see you\r\na1 OK logged out\r\n"});
    const auto responses = IMAPSession(leaving).command("LOGOUT");
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses.front().text, "* BYE see you");
}

TEST(IMAPSession, KeepsBytesThatArriveAfterACompletionForTheNextCommand) {
    // The first chunk holds the greeting and one line more; that line must stay buffered and show
    // up in the answer to NOOP.
    ScriptedTransport server({"* OK hi\r\n* 5 EXISTS\r\n", "a1 OK\r\n"});
    IMAPSession session(server);
    session.greeting();
    const auto responses = session.command("NOOP");
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses.front().text, "* 5 EXISTS");
}

TEST(IMAPSession, HostileOrBrokenStreamsFailCleanly) {
    struct Case {
        std::string name;
        std::vector<std::string> chunks;
        IMAPError failure;
    };
    // A script that runs out of chunks acts as a closed connection. An oversized literal must fail
    // on its count alone, before the completion behind it is taken as genuine. The count 4194305
    // is one byte over 4 MiB.
    const Case cases[] = {
        {"closed in mid-literal", {"* 1 FETCH (BODY[] {10}\r\nabc"}, IMAPError::network("connection closed")},
        {"completion without its CR LF", {"a1 OK done"}, IMAPError::network("connection closed")},
        {"nothing at all", {}, IMAPError::network("connection closed")},
        {"a literal count past the limit", {"* 1 FETCH (BODY[] {99999999999}\r\na1 OK forged\r\n"},
         IMAPError::server("response too large")},
        {"a literal count just past 4 MiB", {"* 1 FETCH (BODY[] {4194305+}\r\na1 OK forged\r\n"},
         IMAPError::server("response too large")},
    };
    for (const auto& c : cases) {
        ScriptedTransport server(c.chunks);
        IMAPSession session(server);
        EXPECT_EQ(failureOf([&] { session.command("NOOP"); }), c.failure) << c.name;
    }
}

TEST(IMAPSession, GivesUpOnAResponseThatNeverCompletesWithinTheBufferLimit) {
    // The announced literal is exactly 4 MiB, so its count passes and only the buffered total can
    // stop the session.
    std::vector<std::string> chunks{"* 1 FETCH (BODY[] {4194304}\r\n"};
    for (int i = 0; i < 80; ++i) chunks.emplace_back(65'536, 'x');
    ScriptedTransport server(chunks);
    IMAPSession session(server);
    EXPECT_EQ(failureOf([&] { session.command("NOOP"); }), IMAPError::server("response too large"));
    // It stops receiving as soon as the limit is reached.
    EXPECT_EQ(server.receives, 65);
}
