/*
 * Plays scripted IMAP conversations to SentCopy and checks which mailbox it picks and what it
 * writes to the server. The mailbox table calls sentFolder directly on LIST lines. The append
 * tests go through the copy helper, which runs one whole session and hands back the result, the
 * recorded writes and whether the connection was closed. Server replies are fixed in advance, so
 * their tags a1 to a4 have to follow the order in which the client numbers LOGIN, LIST, APPEND and
 * LOGOUT.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/Agent/Mail/SentCopy.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Agent/Mail/ScriptedTransport.hpp"

namespace kettlemoor {
namespace {

// Builds one response per line and leaves its second member empty, so sentFolder has only the line
// text to go by.
std::vector<IMAPResponse> list(std::vector<std::string> lines) {
    std::vector<IMAPResponse> responses;
    for (auto& line : lines) responses.push_back({std::move(line), {}});
    return responses;
}

TEST(SentCopy, SentFolderPrefersTheMarkedMailboxThenTheFirstNameMatch) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::optional<std::string> folder;
    };
    // The \Sent marker and the word LIST have to match in exact case, while the fallback on the
    // name ignores case: SENT ITEMS is taken, and \sent on Outbox gives nothing. Quoting is undone
    // in the returned name, but it is otherwise left as the server spelled it, since APPEND has to
    // use the same spelling. A line that does not parse is passed over even when it carries the
    // marker.
    const Case cases[] = {
        {"marked among others",
         {R"(* LIST (\HasNoChildren) "/" "INBOX")", R"(* LIST (\HasNoChildren \Sent) "/" "Sent Messages")",
          R"(* LIST (\HasNoChildren) "/" "&vPSwuA-")"},
         "Sent Messages"},
        {"marked wins over an earlier name match",
         {R"(* LIST () "/" "Sent")", R"(* LIST (\Sent) "/" "&vPSwuNO4ycDVaA-")"}, "&vPSwuNO4ycDVaA-"},
        {"first name match, as the server wrote it",
         {R"(* LIST () "/" "INBOX")", R"(* LIST () "/" "SENT ITEMS")", R"(* LIST () "/" "Sent")"}, "SENT ITEMS"},
        {"unquoted name", {R"(* LIST () "." Sent)"}, "Sent"},
        {"escaped quote and backslash", {R"(* LIST (\Sent) "/" "My \"Out\\box\"")"}, R"(My "Out\box")"},
        {"NIL delimiter", {R"(* LIST (\Sent) NIL "Outbox")"}, "Outbox"},
        {"escaped quote as delimiter", {R"(* LIST (\Sent) "\"" Outbox)"}, "Outbox"},
        {"name sent as a literal", {R"(* LIST (\Sent) "/" {4})"}, std::nullopt},
        {"unquoted name with a space", {R"(* LIST (\Sent) "/" Sent Mail)"}, std::nullopt},
        {"lower-case LIST line", {R"(* list (\Sent) "/" "Sent")"}, std::nullopt},
        {"marker in the wrong case", {R"(* LIST (\sent) "/" "Outbox")"}, std::nullopt},
        {"no delimiter", {R"(* LIST (\Sent) "Sent")"}, std::nullopt},
        {"unclosed attributes", {R"(* LIST (\Sent "/" "Sent")"}, std::nullopt},
        {"nothing that looks sent", {R"(* LIST () "/" "INBOX")", R"(* LIST () "/" "Drafts")"}, std::nullopt},
        {"empty list", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SentCopy::sentFolder(list(c.lines)), c.folder) << c.name;
}

// Both mailbox lines and the tagged completion arrive as one chunk. The a2 tag means this can only
// answer the second command of a session.
const std::string listReply = "* LIST (\\HasNoChildren) \"/\" \"INBOX\"\r\n"
                              "* LIST (\\HasNoChildren \\Sent) \"/\" \"Sent\"\r\n"
                              "a2 OK LIST done\r\n";

struct Copy {
    bool stored;
    std::vector<std::string> sent;
    bool closed;
};

// The default password holds a quote and a backslash, the two characters that need escaping in a
// quoted IMAP string.
Copy copy(std::vector<std::string> script, const std::string& password = "p\"w\\1", const std::string& message = "hello") {
    mailtest::ScriptedTransport transport(std::move(script));
    const bool stored = SentCopy::append(transport, "me@naver.com", password, message);
    bool closed = false;
    // The transport keeps its closed flag private, so one more receive finds it out: after close
    // it throws, while an open transport whose script has run out just returns an empty string.
    try {
        transport.receive();
    } catch (const IMAPError&) {
        closed = true;
    }
    return {stored, transport.sent, closed};
}

TEST(SentCopy, AppendLogsInListsAndAppendsAfterTheContinuation) {
    const std::string message(1234, 'x');
    const auto result = copy({"* OK ready\r\n", "a1 OK LOGIN done\r\n", listReply, "+ go ahead\r\n",
                              "a3 OK [APPENDUID 1 5] done\r\n", "* BYE\r\na4 OK bye\r\n"},
                             "p\"w\\1", message);
    EXPECT_TRUE(result.stored);
    EXPECT_TRUE(result.closed);
    // The announced size {1234} covers the message alone. The line break written after it ends the
    // APPEND command and is not counted. The password p"w\1 goes out as p\"w\\1.
    EXPECT_EQ(result.sent, (std::vector<std::string>{
                               "a1 LOGIN \"me@naver.com\" \"p\\\"w\\\\1\"\r\n",
                               "a2 LIST \"\" \"*\"\r\n",
                               "a3 APPEND \"Sent\" (\\Seen) {1234}\r\n",
                               message + "\r\n",
                               "a4 LOGOUT\r\n",
                           }));
}

TEST(SentCopy, AppendGivesUpWithoutACopy) {
    struct Case {
        const char* name;
        std::vector<std::string> script;
        std::string password;
        std::size_t sent;  // how many writes went out before it gave up
    };
    // The count tells how far the session got: 0 is nothing written, 1 LOGIN, 2 LIST, 3 the APPEND
    // line, 4 the message itself. No LOGOUT follows a failure, or the counts would be one higher.
    // Both bad passwords stop the session before LOGIN is written; a line break inside one would
    // otherwise begin a second command.
    const Case cases[] = {
        {"no greeting", {}, "pw", 0},
        {"PREAUTH greeting", {"* PREAUTH welcome\r\n"}, "pw", 0},
        {"BYE greeting", {"* BYE busy\r\n"}, "pw", 0},
        {"password outside printable ASCII", {"* OK ready\r\n"}, "비밀번호", 0},
        {"password with a line break", {"* OK ready\r\n"}, "pw\r\na9 LOGOUT", 0},
        {"LOGIN refused", {"* OK ready\r\n", "a1 NO [AUTHENTICATIONFAILED] no\r\n"}, "pw", 1},
        {"LIST refused", {"* OK ready\r\n", "a1 OK\r\n", "a2 BAD what\r\n"}, "pw", 2},
        {"no Sent mailbox", {"* OK ready\r\n", "a1 OK\r\n", "* LIST () \"/\" \"INBOX\"\r\na2 OK\r\n"}, "pw", 2},
        {"non-ASCII Sent mailbox", {"* OK ready\r\n", "a1 OK\r\n", "* LIST (\\Sent) \"/\" \"보낸편지함\"\r\na2 OK\r\n"}, "pw", 2},
        {"APPEND refused before the literal", {"* OK ready\r\n", "a1 OK\r\n", listReply, "a3 NO too big\r\n"}, "pw", 3},
        {"APPEND refused after the literal", {"* OK ready\r\n", "a1 OK\r\n", listReply, "+\r\n", "a3 NO quota\r\n"}, "pw", 4},
        {"connection closed while appending", {"* OK ready\r\n", "a1 OK\r\n", listReply, "+\r\n"}, "pw", 4},
        {"response too large", {"* OK ready\r\n", "a1 OK\r\n", "* LIST " + std::string(4'194'304, 'x')}, "pw", 2},
    };
    for (const auto& c : cases) {
        const auto result = copy(c.script, c.password);
        EXPECT_FALSE(result.stored) << c.name;
        EXPECT_TRUE(result.closed) << c.name;
        EXPECT_EQ(result.sent.size(), c.sent) << c.name;
    }
}

TEST(SentCopy, AFailedLogoutStillCountsAsStored) {
    // The script ends at the answer to APPEND, so the wait after LOGOUT reads a closed stream. The
    // copy is already confirmed by a3 OK, and reporting a failure here could lead to a second one.
    const auto result = copy({"* OK ready\r\n", "a1 OK\r\n", listReply, "+\r\n", "a3 OK\r\n"});
    EXPECT_TRUE(result.stored);
    EXPECT_TRUE(result.closed);
    EXPECT_EQ(result.sent.back(), "a4 LOGOUT\r\n");
}

}  // namespace
}  // namespace kettlemoor
