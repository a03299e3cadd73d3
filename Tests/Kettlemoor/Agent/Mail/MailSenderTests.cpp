/*
 * Runs the mail sender against scripted SMTP and IMAP servers and checks its result, which servers
 * it contacted and the bytes it wrote. A send first checks account and addresses, then talks SMTP,
 * and for Naver or Daum stores a copy of a sent mail over IMAP. The fixture plugs both connections
 * into the sender and logs each attempt, so a test can also prove that no connection was made.
 * Scripts and down flags must be set before the send, because they are read when the sender
 * connects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Mail/MailSender.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Agent/Mail/ScriptedTransport.hpp"

namespace kettlemoor {
namespace {

using Result = MailSendResult;

const std::string notSendable = "이 메일 계정은 앱에서 바로 보낼 수 없어요. 메일 앱에서 보내 주세요.";
const std::string notConnected = "메일 서버에 연결하지 못했어요. 인터넷 연결을 확인하고 다시 보내 주세요.";
// Fixed, so the Message-ID is known in advance: the seed in lower case, then the sender's domain.
const std::string seed = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";

// The port keeps the default of MailAccount, which shows up as 993 in the Naver test. Without a
// login of its own the account has only the user name.
MailAccount account(MailPreset preset, std::string user, std::string host = "imap.example.com",
                    std::optional<std::string> login = std::nullopt) {
    MailAccount a;
    a.preset = preset;
    a.host = std::move(host);
    a.user = std::move(user);
    a.login = std::move(login);
    return a;
}

Recipient person(std::string address, std::optional<std::string> name = std::nullopt) {
    return {std::move(name), std::move(address), Provenance::ownerWords};
}

MailDraft draft(std::vector<Recipient> to, std::vector<Recipient> cc = {}) {
    return {std::nullopt, std::move(to), std::move(cc), "회의", "내일 3시에 봬요"};
}

// Hands the sender a connection to a scripted server and keeps what the sender wrote to it.
class SharedTransport final : public IMAPTransport {
public:
    explicit SharedTransport(std::shared_ptr<mailtest::ScriptedTransport> server) : server_(std::move(server)) {}
    void send(std::string_view bytes) override { server_->send(bytes); }
    std::string receive() override { return server_->receive(); }
    void close() override { server_->close(); }

private:
    // Shared with the fixture: the sender owns and destroys its transport, while the test still
    // reads the server's record afterwards.
    std::shared_ptr<mailtest::ScriptedTransport> server_;
};

// One reply per step: greeting, EHLO, AUTH, MAIL FROM, two recipients, DATA, the message and QUIT.
// A mail sent with this script needs exactly two recipients; with one, DATA would be answered by
// the second "250 rcpt ok" instead of 354.
const std::vector<std::string> smtpAccepts = {
    "220 smtp ready\r\n", "250-smtp\r\n250 AUTH PLAIN LOGIN\r\n", "235 welcome\r\n", "250 sender ok\r\n",
    "250 rcpt ok\r\n",    "250 rcpt ok\r\n",                     "354 go on\r\n",   "250 queued\r\n",
    "221 bye\r\n",
};
// The LIST answer marks the folder for sent mail with \Sent, and the "+" line invites the client
// to send the message literal.
const std::vector<std::string> imapAccepts = {
    "* OK ready\r\n", "a1 OK\r\n", "* LIST (\\Sent) \"/\" \"Sent\"\r\na2 OK\r\n", "+\r\n", "a3 OK\r\n", "a4 OK\r\n",
};

// Each successful connection gets a new scripted server, so one test can send several times. The
// log and the scripts carry over between those sends, and a test that loops has to reset what it
// relies on.
class MailSenderTest : public testing::Test {
public:
    MailSenderTest() {
        sender_.connect = [this](const std::string& host, int port) -> std::unique_ptr<IMAPTransport> {
            // Logged before the down check, so a failed attempt is counted as well.
            servers_.push_back(host + ":" + std::to_string(port));
            if (smtpDown_) throw IMAPError::network("unreachable");
            smtp_ = std::make_shared<mailtest::ScriptedTransport>(smtpScript_);
            return std::make_unique<SharedTransport>(smtp_);
        };
        sender_.connectIMAP = [this](const MailAccount& a) -> std::unique_ptr<IMAPTransport> {
            servers_.push_back("imap " + a.host + ":" + std::to_string(a.port));
            if (imapDown_) throw IMAPError::network("unreachable");
            imap_ = std::make_shared<mailtest::ScriptedTransport>(imapScript_);
            return std::make_unique<SharedTransport>(imap_);
        };
    }

    // Password, seed, time and sender name are the same for every test; only the account and the
    // draft vary.
    Result send(const MailAccount& from, const MailDraft& mail) {
        return sender_.send(mail, from, "app-pw", seed, std::nullopt, cardNow(), std::string("김민지"));
    }
    static AgentDate cardNow() { return AgentDate(std::chrono::seconds(1'790'000'000)); }
    // Finds out by reading: an IMAPError counts as closed, a reply as still open.
    static bool closed(mailtest::ScriptedTransport& t) {
        try {
            t.receive();
        } catch (const IMAPError&) {
            return true;
        }
        return false;
    }

    MailSender sender_;
    // Attempts of both kinds in the order they were made; the "imap " prefix tells them apart.
    std::vector<std::string> servers_;
    std::vector<std::string> smtpScript_ = smtpAccepts;
    std::vector<std::string> imapScript_ = imapAccepts;
    bool smtpDown_ = false;
    bool imapDown_ = false;
    // Null until the first successful connection of that kind, then the server of the latest one.
    std::shared_ptr<mailtest::ScriptedTransport> smtp_, imap_;
};

// A user name that already holds an @ is kept as written, capitals included. Otherwise the
// service's own domain is added, and only a custom account takes its host. A separate login has no
// influence on the address.
TEST(MailSender, AddressComesFromTheUserAndTheServicesDomain) {
    struct Case {
        MailAccount account;
        std::string address;
    };
    const Case cases[] = {
        {account(MailPreset::gmail, "minji"), "minji@gmail.com"},
        {account(MailPreset::naver, "minji"), "minji@naver.com"},
        {account(MailPreset::daum, "minji"), "minji@daum.net"},
        {account(MailPreset::icloud, "minji"), "minji@icloud.com"},
        {account(MailPreset::custom, "minji", "mail.home.kr"), "minji@mail.home.kr"},
        {account(MailPreset::naver, "Minji@Naver.com"), "Minji@Naver.com"},
        {account(MailPreset::gmail, "minji", "imap.gmail.com", "other"), "minji@gmail.com"},
    };
    for (const auto& c : cases) EXPECT_EQ(MailSender::address(c.account), c.address) << c.account.user;
}

// Account and addresses are checked before any connection. A Cc alone is not enough, and with
// several bad addresses the message names the first, going through To and then Cc: x@y is
// reported, not z@w.
TEST_F(MailSenderTest, RefusesWithoutConnectingWhenTheMailCannotGo) {
    const MailAccount naver = account(MailPreset::naver, "minji");
    struct Case {
        const char* name;
        MailAccount from;
        MailDraft mail;
        std::string message;
    };
    const Case cases[] = {
        {"iCloud account", account(MailPreset::icloud, "minji"), draft({person("a@b.com")}), notSendable},
        {"custom account", account(MailPreset::custom, "minji", "mail.home.kr"), draft({person("a@b.com")}), notSendable},
        {"sender not plain", account(MailPreset::gmail, "min ji"), draft({person("a@b.com")}), "보내는 주소를 확인해 주세요."},
        {"no To", naver, draft({}, {person("a@b.com")}), "받는 주소를 확인해 주세요."},
        {"no dot after @", naver, draft({person("a@bcom")}), "받는 주소를 확인해 주세요: a@bcom"},
        {"empty local part", naver, draft({person("@b.com")}), "받는 주소를 확인해 주세요: @b.com"},
        {"two @", naver, draft({person("a@b@c.com")}), "받는 주소를 확인해 주세요: a@b@c.com"},
        {"domain starts with a dot", naver, draft({person("a@.b.com")}), "받는 주소를 확인해 주세요: a@.b.com"},
        {"space", naver, draft({person("a b@c.com")}), "받는 주소를 확인해 주세요: a b@c.com"},
        {"angle brackets", naver, draft({person("<a@b.com>")}), "받는 주소를 확인해 주세요: <a@b.com>"},
        {"line break", naver, draft({person("a@b.com\r\nRCPT TO:<x@y.com>")}),
         "받는 주소를 확인해 주세요: a@b.com\r\nRCPT TO:<x@y.com>"},
        {"first bad one in To-then-Cc order", naver, draft({person("ok@b.com"), person("x@y")}, {person("z@w")}),
         "받는 주소를 확인해 주세요: x@y"},
        {"bad Cc", naver, draft({person("ok@b.com")}, {person("z@w")}), "받는 주소를 확인해 주세요: z@w"},
    };
    for (const auto& c : cases) EXPECT_EQ(send(c.from, c.mail), (Result{Result::Failed{c.message}})) << c.name;
    // Checked once for all cases, since the log is never cleared in between.
    EXPECT_TRUE(servers_.empty());
}

TEST_F(MailSenderTest, ANaverSendGoesOverSMTPAndKeepsTheSameBytesInSent) {
    // Login and user differ on purpose: the login must appear in both authentications, the user in
    // the sender address and the Message-ID.
    const MailAccount from = account(MailPreset::naver, "minji", "imap.naver.com", "minji-login");
    const auto result = send(from, draft({person("you@work.kr", "너")}, {person("boss@work.kr")}));
    const std::string id = "<3f2504e0-4f89-11d3-9a0c-0305e82c3301@naver.com>";
    EXPECT_EQ(result, (Result{Result::Sent{id}}));
    EXPECT_EQ(servers_, (std::vector<std::string>{"smtp.naver.com:465", "imap imap.naver.com:993"}));

    const auto& smtp = smtp_->sent;
    // EHLO, AUTH, MAIL FROM, two RCPT TO, DATA, the message and QUIT, so the message itself is at
    // index 6.
    ASSERT_EQ(smtp.size(), 8u);
    // The explicit length is needed because the text starts with a NUL, where a plain C string
    // would end. It counts 1 + 11 + 1 + 6 = 19 bytes.
    EXPECT_EQ(smtp[1], "AUTH PLAIN " + updatecrypto::encodeBase64(std::string("\0minji-login\0app-pw", 19)) + "\r\n");
    EXPECT_EQ(smtp[2], "MAIL FROM:<minji@naver.com>\r\n");
    EXPECT_EQ(smtp[3], "RCPT TO:<you@work.kr>\r\n");
    EXPECT_EQ(smtp[4], "RCPT TO:<boss@work.kr>\r\n");
    const std::string data = smtp[6];
    ASSERT_TRUE(data.ends_with("\r\n.\r\n"));
    EXPECT_NE(data.find("From: =?UTF-8?B?6rmA66+87KeA?= <minji@naver.com>\r\n"), std::string::npos) << data;
    EXPECT_NE(data.find("Message-ID: " + id + "\r\n"), std::string::npos) << data;
    EXPECT_TRUE(closed(*smtp_));

    // No IMAP connection would leave this null, so the test stops here instead of dereferencing
    // it.
    ASSERT_TRUE(imap_);
    ASSERT_GE(imap_->sent.size(), 4u);
    EXPECT_EQ(imap_->sent[0], "a1 LOGIN \"minji-login\" \"app-pw\"\r\n");
    // The very message of the data phase, followed by the literal's line end.
    EXPECT_EQ(imap_->sent[3], data.substr(0, data.size() - 3) + "\r\n");
    EXPECT_TRUE(closed(*imap_));
}

TEST_F(MailSenderTest, OnlyASentNaverOrDaumMailIsCopied) {
    struct Case {
        const char* name;
        MailPreset preset;
        std::vector<std::string> smtp;
        bool copied;
    };
    // Ends with the 354, so the message is written but no verdict comes back.
    std::vector<std::string> dropsAfterData(smtpAccepts.begin(), smtpAccepts.begin() + 7);
    // Keeps the replies up to MAIL FROM; the 450 added below then answers the first recipient.
    std::vector<std::string> refusesRecipient(smtpAccepts.begin(), smtpAccepts.begin() + 4);
    refusesRecipient.push_back("450 try later\r\n");
    const Case cases[] = {
        {"Daum, sent", MailPreset::daum, smtpAccepts, true},
        {"Gmail, sent", MailPreset::gmail, smtpAccepts, false},
        {"Naver, outcome unknown", MailPreset::naver, dropsAfterData, false},
        {"Naver, refused", MailPreset::naver, refusesRecipient, false},
    };
    for (const auto& c : cases) {
        // The fixture lives through the whole loop, so the log must be emptied or the counts would
        // add up.
        servers_.clear();
        smtpScript_ = c.smtp;
        send(account(c.preset, "minji"), draft({person("a@b.com"), person("c@d.com")}));
        // Two entries are the SMTP server and the IMAP server; one means that no copy was tried.
        EXPECT_EQ(servers_.size(), c.copied ? 2u : 1u) << c.name;
    }
}

// By the time the copy is made, the SMTP server has accepted the mail. Reporting a failed copy as
// a failed send would invite sending it a second time, so the result stays Sent with its id.
TEST_F(MailSenderTest, TheCopyNeverChangesTheResult) {
    struct Case {
        const char* name;
        std::vector<std::string> imap;
        bool imapDown;
    };
    const Case cases[] = {
        {"IMAP login refused", {"* OK ready\r\n", "a1 NO [AUTHENTICATIONFAILED] bad\r\n"}, false},
        {"IMAP server unreachable", {}, true},
        {"IMAP server silent", {}, false},
    };
    for (const auto& c : cases) {
        imapScript_ = c.imap;
        imapDown_ = c.imapDown;
        EXPECT_EQ(send(account(MailPreset::naver, "minji"), draft({person("a@b.com"), person("c@d.com")})),
                  (Result{Result::Sent{"<3f2504e0-4f89-11d3-9a0c-0305e82c3301@naver.com>"}}))
            << c.name;
    }
}

TEST_F(MailSenderTest, AServerThatCannotBeReachedFailsTheSend) {
    smtpDown_ = true;
    EXPECT_EQ(send(account(MailPreset::naver, "minji"), draft({person("a@b.com")})), (Result{Result::Failed{notConnected}}));
    // One entry shows that there was neither a second attempt nor a try at the IMAP copy.
    EXPECT_EQ(servers_, (std::vector<std::string>{"smtp.naver.com:465"}));
}

// The server refuses in its greeting, before anything is sent. The reply text reaches the result,
// and the connection is closed on this early way out too.
TEST_F(MailSenderTest, TheSMTPConnectionIsClosedWhateverTheOutcome) {
    smtpScript_ = {"421 busy\r\n"};
    EXPECT_EQ(send(account(MailPreset::gmail, "minji"), draft({person("a@b.com")})),
              (Result{Result::Failed{"메일 서버가 거절했어요: 421 busy"}}));
    EXPECT_TRUE(closed(*smtp_));
}

}  // namespace
}  // namespace kettlemoor
