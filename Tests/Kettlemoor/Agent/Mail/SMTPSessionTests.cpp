/*
 * Checks the SMTP client at two levels. The reader turns incoming chunks into whole replies, and
 * the session uses those replies to log in, name the recipients and hand over one message. Session
 * tests feed a fixed list of server replies and compare both the result and the lines written. How
 * many lines were written tells at which step a conversation stopped, which matters because a
 * failure after the message has been sent means something different from one before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Mail/SMTPSession.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Agent/Mail/ScriptedTransport.hpp"
#include "Support/InputGrowth.hpp"

namespace kettlemoor {
namespace {

using Result = MailSendResult;

const std::string greeting = "220 smtp.example ready\r\n";
// A hyphen after the code announces another line and a space marks the last. Both login methods
// are offered here, and PLAIN is the one expected to be used.
const std::string ehloPlain = "250-smtp.example\r\n250-AUTH LOGIN PLAIN\r\n250 8BITMIME\r\n";

// Carries the id that deliver passes in, since the session reports that id on success.
Result sent() { return {Result::Sent{"<id@home.kr>"}}; }
Result failed(std::string text) { return {Result::Failed{std::move(text)}}; }

struct Conversation {
    Result result;
    std::vector<std::string> sent;
};

// Plays one delivery against the script, whose first entry is the greeting. The message starts
// with a dot so that a full run also shows dot stuffing. Running out of replies acts as a dropped
// connection.
Conversation deliver(std::vector<std::string> script, std::vector<std::string> to = {"you@work.kr"}) {
    mailtest::ScriptedTransport transport(std::move(script));
    SMTPSession session(transport);
    Result result = session.deliver("me", "pw", "me@home.kr", to, ".hi\r\n", "<id@home.kr>");
    return {std::move(result), transport.sent};
}

TEST(SMTPReader, FramesRepliesAcrossChunksAndLineEnds) {
    SMTPReader reader;
    reader.append("250-first\n250-sec");
    // The first line is complete, but its hyphen promises more and the second line is still cut
    // off, so there is no reply yet.
    EXPECT_EQ(reader.next(), std::nullopt);
    // Finishes the first reply, brings a second one consisting of a bare code, and starts a third.
    reader.append("ond\r\n250 last\r\n250\r\n42");
    EXPECT_EQ(reader.next(), (SMTPReply{250, {"250-first", "250-second", "250 last"}}));
    EXPECT_EQ(reader.next(), (SMTPReply{250, {"250"}}));
    reader.append("\n");
    // "42" is no three-digit code, so the reply gets code 0 but keeps its line. A bare LF was
    // enough to end it.
    EXPECT_EQ(reader.next(), (SMTPReply{0, {"42"}}));
}

TEST(SMTPReader, WorkFollowsTheBytes) {
    // Many lines in one chunk are not each moved down the buffer as the one before is taken.
    struct Shape {
        const char* what;
        std::size_t n;
        std::function<std::string(std::size_t)> bytes;
    };
    const Shape shapes[] = {
        {"many replies", 32 * 1024,
         [](std::size_t n) {
             std::string bytes;
             for (std::size_t i = 0; i < n; ++i) bytes += "250 ok\r\n";
             return bytes;
         }},
        {"many lines of one reply", 32 * 1024,
         [](std::size_t n) {
             std::string bytes;
             for (std::size_t i = 0; i < n; ++i) bytes += "250-x\r\n";
             return bytes + "250 end\r\n";
         }},
    };
    for (const auto& shape : shapes) {
        // Both streams are built up front, so the measured work is only the reader's. Looking them
        // up with at() would throw for any size other than n or 4n.
        const std::map<std::size_t, std::string> streams{{shape.n, shape.bytes(shape.n)},
                                                         {4 * shape.n, shape.bytes(4 * shape.n)}};
        const double growth = testsupport::growthOverFourTimes(shape.n, [&](std::size_t n) {
            SMTPReader reader;
            reader.append(streams.at(n));
            std::size_t replies = 0;
            while (reader.next()) ++replies;
            // Makes sure that replies were really framed; a reader that returned nothing would
            // look fast.
            EXPECT_GT(replies, 0u) << shape.what;
        });
        // For four times the input, quadratic work would grow about sixteenfold, linear work about
        // fourfold.
        EXPECT_LT(growth, testsupport::linearGrowthBound) << shape.what;
    }
}

// Methods are gathered from all AUTH lines, in any letter case and also in the "AUTH=" form, and
// come back in capitals. A line with only a code adds nothing.
TEST(SMTPSession, ReadsTheAnnouncedLoginMethods) {
    EXPECT_EQ(SMTPSession::authMethods({250, {"250-x", "250-auth login plain", "250 AUTH=XOAUTH2"}}),
              (std::set<std::string>{"LOGIN", "PLAIN", "XOAUTH2"}));
    EXPECT_TRUE(SMTPSession::authMethods({250, {"250 SIZE 100", "250"}}).empty());
}

TEST(SMTPSession, RunsTheWholeConversationWithPlainLogin) {
    // The second recipient is answered with 251, which counts as accepted just like 250.
    const Conversation run = deliver({greeting, ehloPlain, "235 ok\r\n", "250 ok\r\n", "250 ok\r\n", "251 forwarded\r\n",
                             "354 go\r\n", "250 queued\r\n", "221 bye\r\n"},
                            {"you@work.kr", "boss@work.kr"});
    EXPECT_EQ(run.result, sent());
    // The length keeps the two NUL bytes in the string: 1 + 2 + 1 + 2 = 6.
    const std::string plain = updatecrypto::encodeBase64(std::string("\0me\0pw", 6));
    // The leading dot of the message is doubled, and ".\r\n" follows as the end mark.
    EXPECT_EQ(run.sent, (std::vector<std::string>{"EHLO [127.0.0.1]\r\n", "AUTH PLAIN " + plain + "\r\n",
                                                  "MAIL FROM:<me@home.kr>\r\n", "RCPT TO:<you@work.kr>\r\n",
                                                  "RCPT TO:<boss@work.kr>\r\n", "DATA\r\n", "..hi\r\n.\r\n", "QUIT\r\n"}));
}

TEST(SMTPSession, UsesLoginWhenPlainIsNotOffered) {
    // The script has no answer to QUIT. The 250 after the message already settled the result, so
    // the lost connection no longer counts.
    const Conversation run = deliver({greeting, "250-x\r\n250 AUTH=LOGIN\r\n", "334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n",
                             "235 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 queued\r\n"});
    EXPECT_EQ(run.result, sent()) << "a server that hangs up on QUIT still has the mail";
    // Guards the indexes below in case the conversation stopped early.
    ASSERT_GE(run.sent.size(), 4u);
    EXPECT_EQ(run.sent[1], "AUTH LOGIN\r\n");
    EXPECT_EQ(run.sent[2], updatecrypto::encodeBase64("me") + "\r\n");
    EXPECT_EQ(run.sent[3], updatecrypto::encodeBase64("pw") + "\r\n");
}

// The same kind of trouble gives different results depending on the step. 535 blames the password
// and 550 the address, while 454 and 450 just pass on the server's words. A drop after the message
// was written leaves the outcome unknown, but a 554 at that point is a definite failure.
TEST(SMTPSession, TurnsEachRefusalIntoItsResult) {
    const std::string notConnected = "메일 서버에 연결하지 못했어요. 인터넷 연결을 확인하고 다시 보내 주세요.";
    const std::string unknown = "보냈는지 확실하지 않아요. 보낸메일함을 확인해 주세요.";
    // 104 characters long, to show that only the first 80 reach the owner.
    const std::string longLine = "421 " + std::string(100, 'x');
    // At 7 bytes a line the loop stops at 20,006 bytes, so the four copies used below make about
    // 80 kB without ever finishing the reply.
    std::string continued;  // 20 kB of a reply's lines that say another follows
    while (continued.size() < 20'000) continued += "250-x\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> script;
        Result result;
        // Lines written before the session gave up, counted from EHLO: 1 stops there, 2 at the
        // login, 4 at the first recipient and 6 after the message. No QUIT is among them.
        std::size_t sends;
    };
    // In the last case the script goes on to a normal success after the long reply. The expected
    // failure after one write therefore shows that the session stops reading by itself, not
    // because the replies ran out.
    const std::vector<Case> cases{
        {"greeting", {longLine + "\r\n"}, failed("메일 서버가 거절했어요: " + longLine.substr(0, 80)), 0},
        {"no app-password login", {greeting, "250-x\r\n250 AUTH XOAUTH2\r\n"}, failed("메일 서버가 앱 비밀번호 로그인을 받지 않아요."), 1},
        {"bad password", {greeting, ehloPlain, "535 5.7.8 bad\r\n"}, failed("로그인에 실패했어요. 앱 비밀번호를 확인해 주세요."), 2},
        {"odd auth reply", {greeting, ehloPlain, "454 later\r\n"}, failed("메일 서버가 거절했어요: 454 later"), 2},
        {"unknown recipient", {greeting, ehloPlain, "235 ok\r\n", "250 ok\r\n", "550 no such user\r\n"},
         failed("받는 주소를 확인해 주세요: you@work.kr"), 4},
        {"busy recipient", {greeting, ehloPlain, "235 ok\r\n", "250 ok\r\n", "450 try later\r\n"},
         failed("메일 서버가 거절했어요: 450 try later"), 4},
        {"dropped before data", {greeting, ehloPlain, "235 ok\r\n"}, failed(notConnected), 3},
        {"dropped after data", {greeting, ehloPlain, "235 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n"},
         {Result::Unknown{unknown}}, 6},
        {"data refused", {greeting, ehloPlain, "235 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "554 spam\r\n"},
         failed("메일 서버가 거절했어요: 554 spam"), 6},
        {"endless reply", {greeting, std::string(70'000, 'x')}, failed(notConnected), 1},
        {"endless lines of one reply", {greeting, continued, continued, continued, continued, "250 AUTH PLAIN\r\n",
                                        "235 ok\r\n", "250 ok\r\n", "250 ok\r\n", "354 go\r\n", "250 queued\r\n"},
         failed(notConnected), 1},
    };
    for (const Case& c : cases) {
        const Conversation run = deliver(c.script);
        EXPECT_EQ(run.result, c.result) << c.name;
        EXPECT_EQ(run.sent.size(), c.sends) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
