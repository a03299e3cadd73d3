/*
 * Drives MailWatch on a manual queue against scripted servers, and once against a TLS server on
 * this machine. WatchFixture owns one account, and its round() advances the clock by one interval
 * and then waits for the worker, so a test can count looks, flushes and deliveries round by round.
 * The first look at an inbox only notes its next UID; later looks deliver what came after it. The
 * last test replaces the scripted connection with NWTransport and follows a mail through
 * InboxCenter to the spoken line and the stored memory.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>

#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Kettlemoor/Mail/MailKeychain.hpp"
#include "Kettlemoor/Mail/MailWatch.hpp"
#include "Kettlemoor/Mail/NWTransport.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "LoopbackTlsServer.hpp"
#include "MailFixture.hpp"
#include "Support/TempFolder.hpp"

using namespace kettlemoor;
using Kind = InboxItem::Kind;

namespace mailwatchtest {
namespace {

// A fixed start for the manual clock, so that expected dates and status times can be written as
// exact numbers.
constexpr double kNow = 1'800'000'000;
const MailAccount kWork{MailPreset::gmail, "imap.gmail.com", 993, "kim@gmail.com", true, std::nullopt};

// Leaves out the tagged closing line. The scripts add a fixed a2, while the TLS server below adds
// whatever tag the client sent.
std::string examined(std::int64_t validity, std::int64_t next) {
    return "* 3 EXISTS\r\n* OK [UIDVALIDITY " + std::to_string(validity) + "] ok\r\n* OK [UIDNEXT " +
           std::to_string(next) + "] next\r\n";
}

// The size in braces covers the two header lines and the blank line after them. For UID 50 that is
// 31 + 21 + 2 = 54 bytes.
std::string fetched(std::int64_t uid) {
    const std::string block = "From: Boss <boss@example.com>\r\nSubject: Meeting " + std::to_string(uid) + "\r\n\r\n";
    return "* " + std::to_string(uid) + " FETCH (UID " + std::to_string(uid) +
           " FLAGS () BODY[HEADER.FIELDS (FROM SUBJECT DATE)] {" + std::to_string(block.size()) + "}\r\n" + block +
           ")\r\n";
}

// A server whose inbox holds new mail with the UIDs from..next-1.
std::vector<std::string> newMailScript(std::int64_t validity, std::int64_t from, std::int64_t next) {
    std::string fetch;
    // From 50 to 52 this makes the answers for 50 and 51; next itself is the UID that the
    // following mail will get.
    for (std::int64_t uid = from; uid < next; ++uid) fetch += fetched(uid);
    return {"* OK ready\r\n", "a1 OK logged in\r\n", examined(validity, next) + "a2 OK [READ-ONLY] done\r\n",
            fetch + "a3 OK done\r\n", "* BYE\r\na4 OK bye\r\n"};
}

// The item expected for a message from fetched(): the sender's name without the address, the
// subject as preview, and the account's id.
InboxItem mail(std::int64_t uid, double date) {
    return InboxItem{Kind::mail, "Boss", "Meeting " + std::to_string(uid), date, std::nullopt, kWork.id()};
}

// A watch over accounts that hold the work account (its password in the keyring), recording what
// it delivers and how often it lets the inbox speak.
struct WatchFixture {
    // Declared before the watch, which refers to its accounts and queue. Members are destroyed in
    // reverse order, so the watch goes while both still exist.
    mailtest::AccountsFixture mail{{kWork}};
    std::vector<std::vector<InboxItem>> delivered;
    int flushes = 0;
    MailWatch watch{*mail.accounts, mail.queue, [this] { ++flushes; }};

    WatchFixture() {
        // Clock, password and delivery hook are all set before a test calls start(), because the
        // first look happens right then and needs each of them.
        mail.queue.clock().setNow(kNow);
        MailKeychain::save("app-password", kWork, mail.keyring);
        mail.accounts->deliver = [this](std::vector<InboxItem> items) { delivered.push_back(std::move(items)); };
    }

    // Lets every look that was started run to its end: the single worker runs in order, so once
    // a marker sent after the work has come back, the work's results are on the queue.
    void settle() {
        // One trip to the worker covers the work already sent. The further trips give work that a
        // result starts from the queue its turn as well.
        for (int hop = 0; hop < 4; ++hop) {
            auto back = std::make_shared<std::atomic<bool>>(false);
            auto marker = mail.workers.runThen(mail.queue, [] {}, [back] { *back = true; });
            const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            // The limit is real time, because the manual clock stands still here. Running the
            // queue in the loop is what lets the marker's second half arrive.
            while (!*back && std::chrono::steady_clock::now() < limit) {
                mail.queue.runPending();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            mail.queue.runPending();
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(*back) << "the worker never came back";
        }
    }
    void round() {
        // Moves the manual clock by exactly one interval, so a test can speak of rounds without
        // knowing how long one is.
        mail.queue.advance(std::chrono::duration<double>(MailWatch::interval));
        settle();
    }
    // Empty when the accounts hold no status for this account, which is the case before a first
    // look and after it is switched off.
    std::optional<MailStatus> status() const {
        const auto found = mail.accounts->status().find(kWork.id());
        return found == mail.accounts->status().end() ? std::nullopt : std::optional(found->second);
    }
};

}  // namespace

// Goes through three looks at one inbox: next UID 50 is noted, then 52 brings the mails 50 and 51,
// then 52 again brings nothing.
TEST(MailWatch, AnnouncesOnlyMailThatCameAfterTheFirstLook) {
    WatchFixture f;
    f.mail.serve(mailtest::acceptingScript(7, 50));
    f.watch.start();
    f.settle();
    EXPECT_EQ(f.mail.connections(), 1u);
    EXPECT_EQ(f.status(), MailStatus::ok(kNow));
    EXPECT_TRUE(f.delivered.empty());  // what was there before is never announced

    f.mail.serve(newMailScript(7, 50, 52));
    f.round();
    ASSERT_EQ(f.delivered.size(), 1u);
    // The scripted headers have no Date line, so the items are expected to carry the time of the
    // look, one interval after the start.
    const double later = kNow + MailWatch::interval;
    EXPECT_EQ(f.delivered.front(), (std::vector<InboxItem>{mail(50, later), mail(51, later)}));
    // The range starts at the next UID noted by the first look and ends one below the new one.
    EXPECT_TRUE(f.mail.transports.back()->sent.at(2).starts_with("a3 UID FETCH 50:51 "));
    EXPECT_EQ(f.mail.connected.back().user, kWork.user);

    f.mail.serve(mailtest::acceptingScript(7, 52));
    f.round();
    EXPECT_EQ(f.delivered.size(), 1u);
    EXPECT_EQ(f.mail.connections(), 3u);
    // One flush for the start and one for each of the two rounds, with or without new mail.
    EXPECT_EQ(f.flushes, 3);  // every round lets held lines out
}

TEST(MailWatch, WaitsLongerAfterEachFailedLoginAndEveryRoundOnceARetryWorks) {
    WatchFixture f;
    // More scripts than the looks can use up. If they ran out, the connection would fail as
    // unreachable and no longer as a refused login.
    for (int i = 0; i < 40; ++i) f.mail.serve(mailtest::refusingScript());
    std::set<int> looked;
    f.watch.start();
    f.settle();
    for (int round = 0; round <= 64; ++round) {
        if (round > 0) f.round();
        // Notes the round in which the connection count grew. Two connections in one round would
        // leave the set one behind, and the next round would then be noted wrongly and fail the
        // comparison.
        if (f.mail.connections() > looked.size()) looked.insert(round);
    }
    // Twice as long each time, at most an hour apart.
    EXPECT_EQ(looked, (std::set<int>{0, 2, 6, 14, 30, 60}));
    ASSERT_TRUE(f.status());
    EXPECT_EQ(f.status()->kind, MailStatus::Kind::login);
    EXPECT_EQ(f.status()->message, MailAccounts::words(IMAPError::login("refused"), kWork.preset));

    {
        // The unused refusals have to go, or the retry would take one of them. The lock is needed
        // because the worker reads the same queue of scripts.
        std::lock_guard lock(f.mail.mutex);
        f.mail.scripts.clear();
    }
    f.mail.serve(mailtest::acceptingScript(7, 50));
    EXPECT_EQ(f.mail.retry(kWork.id(), "new-password"), std::nullopt);
    // Counted after the retry, so that its own connection is not part of the two expected below.
    const std::size_t before = f.mail.connections();
    f.mail.serve(mailtest::acceptingScript(7, 50));
    f.mail.serve(mailtest::acceptingScript(7, 50));
    // Two rounds in a row must each bring a look. If the old wait were still in force, no
    // connection would be made in them.
    f.round();
    f.round();
    EXPECT_EQ(f.mail.connections(), before + 2);
    EXPECT_EQ(f.mail.connected.back().user, kWork.user);
}

TEST(MailWatch, LooksOnlyAtAccountsThatAreOnWithAStoredPassword) {
    {
        WatchFixture f;
        f.mail.accounts->setOn(kWork.id(), false);
        f.watch.start();
        f.round();
        EXPECT_EQ(f.mail.connections(), 0u);
        // An account that is off gets no status at all, not even a failure.
        EXPECT_EQ(f.status(), std::nullopt);
    }
    {
        WatchFixture f;
        // Takes away the password the fixture stored, while the keyring itself still works.
        f.mail.keyring.items.clear();
        f.watch.start();
        f.settle();
        EXPECT_EQ(f.mail.connections(), 0u);
        EXPECT_EQ(f.status(), MailStatus::refused("키링에 이 계정의 앱 비밀번호가 없어요. 새 앱 비밀번호를 넣고 다시 연결해 주세요."));
        // A missing password is a failure like any other: the next round waits. A keyring that
        // cannot be used at all is named as the cause.
        f.mail.keyring.usable = false;
        // The first look failed in round 0, so round 1 is skipped and the old message stands
        // although the keyring is already unusable. Round 2 looks again and names the keyring.
        f.round();
        EXPECT_EQ(f.status()->message, "키링에 이 계정의 앱 비밀번호가 없어요. 새 앱 비밀번호를 넣고 다시 연결해 주세요.");
        f.round();
        EXPECT_EQ(f.status(), MailStatus::refused(KeyringNotice::unavailable()));
        EXPECT_EQ(f.mail.connections(), 0u);
    }
}

TEST(MailWatch, ALookOvertakenBySwitchingTheAccountOffChangesNothing) {
    WatchFixture f;
    f.mail.serve(mailtest::acceptingScript(7, 50));
    f.watch.start();
    f.settle();

    // The next look is held at its connection while the account is switched off.
    std::promise<void> open;
    // A promise can be fulfilled only once, so this hook stands for a single connection; a second
    // one would throw. The original hook is put back before the account is looked at again.
    auto reached = std::make_shared<std::promise<void>>();
    const auto connect = f.mail.accounts->connect;
    // Runs on the worker. It first tells the test that the look has reached its connection, then
    // holds it there until the test opens the gate.
    f.mail.accounts->connect = [connect, reached, gate = open.get_future().share()](const MailAccount& account) {
        reached->set_value();
        gate.wait();
        return connect(account);
    };
    f.mail.serve(newMailScript(7, 50, 52));
    auto atConnection = reached->get_future();
    f.mail.queue.advance(std::chrono::duration<double>(MailWatch::interval));
    while (atConnection.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) f.mail.queue.runPending();
    // Happens on the test's thread while the worker is inside the look, so the look started with
    // the account on and ends with it off.
    f.mail.accounts->setOn(kWork.id(), false);
    open.set_value();
    f.settle();
    // The held look goes on to fetch the mails 50 and 51. None of them is delivered, and neither a
    // status nor a box is written back for the account.
    EXPECT_TRUE(f.delivered.empty());
    EXPECT_EQ(f.status(), std::nullopt);
    EXPECT_EQ(f.mail.accounts->box(kWork.id()), std::nullopt);

    // Switched on again, the first look only notes the inbox as it is.
    f.mail.accounts->connect = connect;
    f.mail.accounts->setOn(kWork.id(), true);
    // The next UID has moved from 50 to 60. Had the old box survived the switching off, the mails
    // 50 to 59 would count as new here.
    f.mail.serve(mailtest::acceptingScript(7, 60));
    f.round();
    EXPECT_TRUE(f.delivered.empty());
    EXPECT_EQ(f.mail.accounts->box(kWork.id()), (IMAPMailbox{7, 60}));
}

namespace {

void writeLine(SSL* tls, const std::string& text) { SSL_write(tls, text.data(), static_cast<int>(text.size())); }

// Reads byte by byte, so nothing after the line end is taken from the connection and lost. When
// the client goes in the middle of a line, the part already read is dropped.
std::optional<std::string> readLine(SSL* tls) {
    std::string line;
    char c = 0;
    while (SSL_read(tls, &c, 1) == 1) {
        line += c;
        if (line.ends_with("\r\n")) return line.substr(0, line.size() - 2);
    }
    return std::nullopt;
}

// An IMAP server over TLS whose inbox gets a new message with UID `next` - 1 as `next` grows.
void imapStandIn(SSL* tls, const std::atomic<std::int64_t>& next) {
    writeLine(tls, "* OK stand-in ready\r\n");
    // Ends when the client goes or after the goodbye at the bottom. The tag is taken from the
    // client's line and sent back, so the order and number of commands do not matter.
    while (const auto line = readLine(tls)) {
        const std::string tag = line->substr(0, line->find(' '));
        const std::string command = line->substr(tag.size() + 1);
        if (command.starts_with("LOGIN")) {
            writeLine(tls, tag + " OK logged in\r\n");
        } else if (command.starts_with("EXAMINE")) {
            // Reads the counter anew at each EXAMINE, so a later connection sees the mail that has
            // arrived since. It is atomic because the test raises it from another thread.
            writeLine(tls, examined(3, next) + tag + " OK [READ-ONLY] done\r\n");
        } else if (command.starts_with("UID FETCH")) {
            // Answers with the newest message whatever range was asked for, which is enough here
            // because just one mail arrives between two looks.
            writeLine(tls, fetched(next - 1) + tag + " OK done\r\n");
        } else {
            writeLine(tls, "* BYE\r\n" + tag + " OK bye\r\n");
            return;
        }
    }
}

}  // namespace

// Follows one mail the whole way: TLS server, transport, watch, InboxCenter, and from there to the
// spoken line and the memory. Adding the account notes next UID 40, so the message with UID 40 is
// the new one.
TEST(MailWatch, CarriesNewMailFromATlsServerToTheCharacterAndTheAgent) {
    testsupport::TempFolder folder("bw-mail");
    ASSERT_TRUE(mailtest::writeSelfSignedCertificate(folder.path()));
    std::atomic<std::int64_t> next = 40;
    mailtest::LoopbackTlsServer server(folder.path(), [&next](SSL* tls) { imapStandIn(tls, next); }, 2);

    mailtest::AccountsFixture mail;
    const std::string trust = (folder.path() / "cert.pem").string();
    // Takes the place of the fixture's scripted hook, so no scripts are served. The server's own
    // certificate is passed as the one to trust, because it is self-signed.
    mail.accounts->connect = [trust](const MailAccount& account) -> std::unique_ptr<IMAPTransport> {
        return NWTransport::open(account.host, account.port, 10, trust);
    };
    InboxSettings settings{mail.store, mail.memory};
    std::vector<std::string> said;
    InboxCenter center{settings, *mail.accounts, mail.memory, mail.queue.clock(),
                       InboxCenter::Hooks{
                           .muted = [] { return false; },
                           .polite = [] { return true; },
                           .mailSwitch = [] { return false; },
                           .say =
                               [&said](const std::string& text) {
                                   said.push_back(text);
                                   return true;
                               },
                       },
                       InboxCenter::Probes{}};
    // Adds and flushes in one go, so the line can be spoken as soon as the mail is delivered.
    mail.accounts->deliver = [&center](std::vector<InboxItem> items) {
        center.add(items, Kind::mail);
        center.flush();
    };

    // Added as the mail page adds it: the login is proved on the first connection.
    EXPECT_EQ(mail.add(MailPreset::custom, "me@example.com", "app-password", std::string("localhost"), server.port()),
              std::nullopt);
    // Raised only after the account was added with 40 as its next UID. Raised earlier, the mail
    // would count as already there and would never be announced.
    next = 41;
    MailWatch watch(*mail.accounts, mail.queue, [&center] { center.flush(); });
    watch.start();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The clock is not advanced, since the look made at the start is enough. The loop waits in
    // real time for the TLS exchange on the worker.
    while (said.empty() && std::chrono::steady_clock::now() < limit) {
        mail.queue.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(said, std::vector<std::string>{"Boss한테서 메일 왔어요"});
    const auto memory = InboxCenter::memory(mail.memory, *mail.accounts);
    ASSERT_EQ(memory.size(), 1u);
    EXPECT_EQ(memory.front().who, "Boss");
    EXPECT_EQ(memory.front().preview, "Meeting 40");
    // The account's id is the user name and the host joined by an @, here with a user name that
    // has one of its own.
    EXPECT_EQ(memory.front().account, "me@example.com@localhost");
}

}  // namespace mailwatchtest
