#include <gtest/gtest.h>

#include <future>

#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Kettlemoor/Mail/MailKeychain.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "MailFixture.hpp"

using namespace kettlemoor;
using mailtest::AccountsFixture;

namespace {

const std::string kLoginFailed = "로그인에 실패했어요. ";
const std::string kUnreachable =
    "메일 서버에 연결하지 못했어요. 인터넷 연결과 서버 주소를 확인해 주세요. 다음 확인 때 다시 시도해요.";

MailAccount account(MailPreset preset, std::string user, std::string host, bool on = true) {
    return MailAccount{preset, std::move(host), 993, std::move(user), on, std::nullopt};
}

std::optional<std::string> password(AccountsFixture& f, const MailAccount& a) {
    return MailKeychain::load(a, f.keyring);
}

}  // namespace

TEST(MailAccounts, AddRefusesIncompleteOrKnownAccountsWithoutConnecting) {
    struct Case {
        const char* name;
        MailPreset preset;
        std::string user;
        std::string password;
        std::optional<std::string> host;
        int port;
        std::string message;
    };
    const std::string missing = "주소와 앱 비밀번호를 넣어 주세요.";
    const std::string noServer = "IMAP 서버 주소와 포트를 넣어 주세요.";
    const Case cases[] = {
        {"empty password", MailPreset::gmail, "me@gmail.com", "", std::nullopt, 993, missing},
        {"blank user", MailPreset::gmail, " \t ", "pw", std::nullopt, 993, missing},
        {"naver domain only", MailPreset::naver, "@NAVER.com", "pw", std::nullopt, 993, missing},
        {"custom without host", MailPreset::custom, "me", "pw", std::nullopt, 993, noServer},
        {"blank host", MailPreset::custom, "me", "pw", std::string("  "), 993, noServer},
        {"port 0", MailPreset::custom, "me", "pw", std::string("mail.example.com"), 0, noServer},
        {"port 65536", MailPreset::custom, "me", "pw", std::string("mail.example.com"), 65'536, noServer},
        {"known, other case", MailPreset::gmail, " ME@Gmail.com", "pw", std::string("IMAP.gmail.com"), 993,
         "이미 추가한 계정이에요."},
    };
    for (const auto& c : cases) {
        AccountsFixture f;
        f.storeList({account(MailPreset::gmail, "me@gmail.com", "imap.gmail.com")});
        EXPECT_EQ(f.add(c.preset, c.user, c.password, c.host, c.port), c.message) << c.name;
        EXPECT_EQ(f.connections(), 0u) << c.name;
        EXPECT_EQ(f.accounts->accounts().size(), 1u) << c.name;
    }
}

TEST(MailAccounts, AddStoresTheTrimmedAccountItsPasswordAndStatus) {
    struct Case {
        MailPreset preset;
        std::string user;
        std::optional<std::string> host;
        int port;
        MailAccount stored;
    };
    const Case cases[] = {
        {MailPreset::naver, "  Kim.Lee@NAVER.Com\t", std::nullopt, 993,
         {MailPreset::naver, "imap.naver.com", 993, "Kim.Lee", true, std::nullopt}},
        {MailPreset::daum, "  Kim.Lee@NAVER.Com\t", std::nullopt, 993,
         {MailPreset::daum, "imap.daum.net", 993, "Kim.Lee@NAVER.Com", true, std::nullopt}},
        {MailPreset::custom, "me", std::string(" Mail.Example.COM "), 65'535,
         {MailPreset::custom, "mail.example.com", 65'535, "me", true, std::nullopt}},
    };
    for (const auto& c : cases) {
        AccountsFixture f;
        f.queue.clock().setNow(1'800'000'000);
        f.serve(mailtest::acceptingScript(7, 50));
        // A password of spaces is a password: it is sent as typed.
        EXPECT_EQ(f.add(c.preset, c.user, "   ", c.host, c.port), std::nullopt) << c.user;
        ASSERT_EQ(f.accounts->accounts(), std::vector<MailAccount>{c.stored}) << c.user;
        const std::string id = c.stored.id();
        ASSERT_EQ(f.transports.size(), 1u);
        EXPECT_EQ(f.transports[0]->sent,
                  (std::vector<std::string>{"a1 LOGIN \"" + c.stored.user + "\" \"   \"\r\n", "a2 EXAMINE INBOX\r\n",
                                            "a3 LOGOUT\r\n"}));
        EXPECT_EQ(password(f, c.stored), "   ");
        EXPECT_EQ(f.accounts->status().at(id), MailStatus::ok(1'800'000'000));
        EXPECT_EQ(f.accounts->box(id), (IMAPMailbox{7, 50}));
        EXPECT_EQ(MailAccount::decode(f.storedText()), std::vector<MailAccount>{c.stored});

        f.make();  // the next launch
        EXPECT_EQ(f.accounts->accounts(), std::vector<MailAccount>{c.stored});
        EXPECT_TRUE(f.accounts->status().empty());
    }
}

TEST(MailAccounts, RefusedFullAddressRetriesWithTheNameBeforeTheAt) {
    AccountsFixture f;
    f.serve(mailtest::refusingScript());
    f.serve(mailtest::acceptingScript());
    EXPECT_EQ(f.add(MailPreset::daum, "Kim@Daum.net", "pw"), std::nullopt);

    ASSERT_EQ(f.connections(), 2u);
    EXPECT_EQ(f.connected[1].loginName(), "Kim");
    const MailAccount expected{MailPreset::daum, "imap.daum.net", 993, "Kim@Daum.net", true, std::string("Kim")};
    EXPECT_EQ(f.accounts->accounts(), std::vector<MailAccount>{expected});
    EXPECT_EQ(expected.id(), "kim@daum.net@imap.daum.net");
    EXPECT_TRUE(f.accounts->status().contains(expected.id()));
    // The stored form keeps the login; the keychain item is named by the user, not the login.
    EXPECT_EQ(MailAccount::decode(f.storedText()), std::vector<MailAccount>{expected});
    EXPECT_EQ(password(f, expected), "pw");
}

TEST(MailAccounts, FailedAddsStoreNothingAndSayWhy) {
    struct Case {
        const char* name;
        MailPreset preset;
        std::string user;
        std::vector<std::vector<std::string>> scripts;  // one per connection; missing: unreachable
        std::size_t connections;
        std::string message;
    };
    const std::string longText(100, 'x');
    const Case cases[] = {
        {"gmail is never retried", MailPreset::gmail, "kim@gmail.com", {mailtest::refusingScript()}, 1,
         kLoginFailed + help(MailPreset::gmail)},
        {"daum user starting with @", MailPreset::daum, "@daum.net", {mailtest::refusingScript()}, 1,
         kLoginFailed + help(MailPreset::daum)},
        {"both logins refused", MailPreset::naver, "kim@other.kr",
         {mailtest::refusingScript(), mailtest::refusingScript()}, 2, kLoginFailed + help(MailPreset::naver)},
        {"the first failure is told", MailPreset::naver, "kim@other.kr", {mailtest::refusingScript()}, 2,
         kLoginFailed + help(MailPreset::naver)},
        {"unreachable", MailPreset::naver, "kim@other.kr", {}, 1, kUnreachable},
        {"examine refused", MailPreset::icloud, "kim@icloud.com",
         {{"* OK ready\r\n", "a1 OK in\r\n", "a2 NO " + longText + "\r\n"}}, 1,
         "메일 서버가 거절했어요: NO " + longText.substr(0, 77)},
        {"closed mid-way", MailPreset::gmail, "kim@gmail.com", {{"* OK ready\r\n"}}, 1, kUnreachable},
    };
    for (const auto& c : cases) {
        AccountsFixture f;
        for (const auto& script : c.scripts) f.serve(script);
        EXPECT_EQ(f.add(c.preset, c.user, "pw"), c.message) << c.name;
        EXPECT_EQ(f.connections(), c.connections) << c.name;
        EXPECT_TRUE(f.accounts->accounts().empty()) << c.name;
        EXPECT_TRUE(f.accounts->status().empty()) << c.name;
        EXPECT_TRUE(f.keyring.items.empty()) << c.name;
        EXPECT_FALSE(f.store->has(MailAccounts::key)) << c.name;
    }
}

TEST(MailAccounts, AddWhoseKeychainRefusesStoresNothing) {
    struct Case {
        const char* name;
        bool usable;
        std::string message;
    };
    const Case cases[] = {
        {"a keyring that refuses", true, "키링에 비밀번호를 저장하지 못했어요."},
        {"no keyring that can be used", false, KeyringNotice::unavailable()},
    };
    for (const auto& c : cases) {
        AccountsFixture f;
        f.keyring.refuseStore = true;
        f.keyring.usable = c.usable;
        f.serve(mailtest::acceptingScript());
        EXPECT_EQ(f.add(MailPreset::gmail, "kim@gmail.com", "pw"), c.message) << c.name;
        EXPECT_TRUE(f.accounts->accounts().empty()) << c.name;
        EXPECT_TRUE(f.accounts->status().empty()) << c.name;
        EXPECT_FALSE(f.store->has(MailAccounts::key)) << c.name;
    }
}

TEST(MailAccounts, TwoAddsOfTheSameAccountAtOnceStoreItOnce) {
    AccountsFixture f;
    std::promise<void> open;
    f.gate = open.get_future().share();
    f.serve(mailtest::acceptingScript());
    f.serve(mailtest::acceptingScript());
    auto [first, firstDone] = AccountsFixture::reporter();
    auto [second, secondDone] = AccountsFixture::reporter();
    f.accounts->add(MailPreset::gmail, "kim@gmail.com", "pw", std::nullopt, 993, firstDone);
    f.accounts->add(MailPreset::gmail, "kim@gmail.com", "pw", std::nullopt, 993, secondDone);
    open.set_value();
    EXPECT_EQ(f.await(first), std::nullopt);
    EXPECT_EQ(f.await(second), "이미 추가한 계정이에요.");
    EXPECT_EQ(f.accounts->accounts().size(), 1u);
}

TEST(MailAccounts, RetryRecordsTheOutcomeAndKeepsTheOldPasswordOnFailure) {
    const MailAccount kim{MailPreset::daum, "imap.daum.net", 993, "kim@daum.net", true, std::string("kim")};
    AccountsFixture f;
    f.storeList({kim});
    MailKeychain::save("old", kim, f.keyring);

    EXPECT_EQ(f.retry("nobody@imap.daum.net", "new"), std::nullopt);
    EXPECT_EQ(f.connections(), 0u);

    f.serve(mailtest::refusingScript());
    const std::string refused = kLoginFailed + help(MailPreset::daum);
    EXPECT_EQ(f.retry(kim.id(), "wrong"), refused);
    // The stored login is used, and no shorter name is tried.
    ASSERT_EQ(f.connections(), 1u);
    EXPECT_EQ(f.connected[0].loginName(), "kim");
    EXPECT_EQ(f.accounts->status().at(kim.id()), MailStatus::refused(refused));
    EXPECT_EQ(password(f, kim), "old");

    EXPECT_EQ(f.retry(kim.id(), "wrong"), kUnreachable);
    EXPECT_EQ(f.accounts->status().at(kim.id()), MailStatus::unreachable(kUnreachable));

    f.queue.clock().setNow(1'900'000'000);
    f.serve(mailtest::acceptingScript(3, 9));
    EXPECT_EQ(f.retry(kim.id(), "new"), std::nullopt);
    EXPECT_EQ(f.accounts->status().at(kim.id()), MailStatus::ok(1'900'000'000));
    EXPECT_EQ(f.accounts->box(kim.id()), (IMAPMailbox{3, 9}));
    EXPECT_EQ(password(f, kim), "new");
    EXPECT_EQ(f.accounts->accounts(), std::vector<MailAccount>{kim});
}

TEST(MailAccounts, RetryOvertakenWhileCheckingChangesNothing) {
    const MailAccount kim = account(MailPreset::gmail, "kim@gmail.com", "imap.gmail.com");
    const std::string refused = kLoginFailed + help(MailPreset::gmail);
    struct Case {
        const char* name;
        // What happens while the first retry is checking; gives the report of a second retry, if any.
        std::function<AccountsFixture::Pending(AccountsFixture&)> meanwhile;
        std::optional<MailStatus> status;
    };
    const Case cases[] = {
        {"removed",
         [&](AccountsFixture& f) {
             f.accounts->remove(kim.id());
             return AccountsFixture::Pending();
         },
         std::nullopt},
        {"switched off",
         [&](AccountsFixture& f) {
             f.accounts->setOn(kim.id(), false);
             return AccountsFixture::Pending();
         },
         std::nullopt},
        {"retried again",
         [&](AccountsFixture& f) {
             auto [result, done] = AccountsFixture::reporter();
             f.accounts->retry(kim.id(), "second", done);
             return result;
         },
         MailStatus::refused(refused)},
    };
    for (const auto& c : cases) {
        AccountsFixture f;
        f.storeList({kim});
        std::promise<void> open;
        f.gate = open.get_future().share();
        f.serve(mailtest::acceptingScript());
        f.serve(mailtest::refusingScript());
        auto [first, done] = AccountsFixture::reporter();
        f.accounts->retry(kim.id(), "first", done);
        EXPECT_EQ(f.accounts->status().at(kim.id()), MailStatus::checking()) << c.name;
        const auto second = c.meanwhile(f);
        open.set_value();
        EXPECT_EQ(f.await(first), std::nullopt) << c.name;
        if (second) {
            EXPECT_EQ(f.await(second), refused) << c.name;
        }

        const auto found = f.accounts->status().find(kim.id());
        EXPECT_EQ(found == f.accounts->status().end() ? std::nullopt : std::optional(found->second), c.status) << c.name;
        EXPECT_FALSE(f.accounts->box(kim.id())) << c.name;
        EXPECT_EQ(password(f, kim), std::nullopt) << c.name;
    }
}

TEST(MailAccounts, SwitchingAndRemovingForgetWhatWasKept) {
    const MailAccount kim = account(MailPreset::gmail, "kim@gmail.com", "imap.gmail.com");
    const MailAccount lee = account(MailPreset::naver, "lee", "imap.naver.com");
    const InboxItem kimMail{InboxItem::Kind::mail, "팀장", "회의", 10, std::nullopt, kim.id()};
    const InboxItem leeMail{InboxItem::Kind::mail, "엄마", "안부", 11, std::nullopt, lee.id()};
    const InboxItem text{InboxItem::Kind::message, "엄마", "어디야", 12, std::nullopt, std::nullopt};

    AccountsFixture f;
    f.serve(mailtest::acceptingScript());
    ASSERT_EQ(f.add(MailPreset::gmail, "kim@gmail.com", "pw"), std::nullopt);
    f.serve(mailtest::acceptingScript());
    ASSERT_EQ(f.add(MailPreset::naver, "lee", "pw2"), std::nullopt);
    f.memory.add({kimMail, leeMail, text});
    EXPECT_TRUE(f.accounts->isOn(kim.id()));

    f.accounts->setOn(kim.id(), false);
    EXPECT_FALSE(f.accounts->isOn(kim.id()));
    EXPECT_TRUE(f.accounts->anyOn());
    EXPECT_FALSE(f.accounts->status().contains(kim.id()));
    EXPECT_FALSE(f.accounts->box(kim.id()));
    EXPECT_TRUE(f.accounts->status().contains(lee.id()));
    EXPECT_EQ(f.memory.items(), (std::vector<InboxItem>{leeMail, text}));
    EXPECT_EQ(MailAccount::decode(f.storedText())->front().on, false);

    f.accounts->setOn(kim.id(), true);
    EXPECT_TRUE(f.accounts->isOn(kim.id()));
    EXPECT_FALSE(f.accounts->status().contains(kim.id()));
    EXPECT_EQ(f.connections(), 2u);  // switching on checks nothing

    f.accounts->remove(lee.id());
    EXPECT_EQ(f.accounts->accounts(), std::vector<MailAccount>{kim});
    EXPECT_EQ(MailAccount::decode(f.storedText()), std::vector<MailAccount>{kim});
    EXPECT_EQ(password(f, lee), std::nullopt);
    EXPECT_EQ(password(f, kim), "pw");
    EXPECT_FALSE(f.accounts->status().contains(lee.id()));
    EXPECT_EQ(f.memory.items(), std::vector<InboxItem>{text});

    f.accounts->setOn(kim.id(), false);
    EXPECT_FALSE(f.accounts->anyOn());
    f.accounts->remove("nobody@nowhere");
    f.accounts->setOn("nobody@nowhere", true);
    EXPECT_EQ(f.accounts->accounts().size(), 1u);
}

TEST(MailAccounts, LabelsNameTheUserOnlyWhenTheServiceRepeats) {
    struct Case {
        std::vector<MailAccount> list;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {{account(MailPreset::naver, "kim", "imap.naver.com")}, {"네이버 메일"}},
        {{account(MailPreset::naver, "kim", "imap.naver.com"), account(MailPreset::naver, "lee", "imap.naver.com"),
          account(MailPreset::gmail, "me@gmail.com", "imap.gmail.com")},
         {"네이버 메일 (kim)", "네이버 메일 (lee)", "Gmail"}},
        {{account(MailPreset::gmail, "kim@gmail.com", "imap.gmail.com"),
          account(MailPreset::gmail, "@@lee@gmail.com", "imap.gmail.com")},
         {"Gmail (kim)", "Gmail (lee)"}},
        {{account(MailPreset::custom, "kim@a.com", "mail.a.com"), account(MailPreset::custom, "kim@b.com", "mail.b.com")},
         {"mail.a.com", "mail.b.com"}},
        {{account(MailPreset::custom, "kim@a.com", "mail.a.com"), account(MailPreset::custom, "@", "mail.a.com")},
         {"mail.a.com (kim)", "mail.a.com (@)"}},
    };
    for (const auto& c : cases) {
        AccountsFixture f;
        f.storeList(c.list);
        std::vector<std::string> labels;
        for (const auto& a : f.accounts->accounts()) labels.push_back(f.accounts->label(a));
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(MailAccounts, UnreadableStoredListLoadsEmptyAndIsKeptAsideAtTheFirstChange) {
    const std::string broken =
        R"([{"preset":"gmail","host":"imap.gmail.com","port":993,"user":"kim@gmail.com"}])";
    AccountsFixture f;
    f.store->set(MailAccounts::key, platform::SettingsValue::Data(broken.begin(), broken.end()));
    f.make();
    EXPECT_TRUE(f.accounts->accounts().empty());
    EXPECT_EQ(f.storedText(), broken);

    f.serve(mailtest::acceptingScript());
    ASSERT_EQ(f.add(MailPreset::gmail, "lee@gmail.com", "pw"), std::nullopt);
    EXPECT_EQ(MailAccount::decode(f.storedText()),
              std::vector<MailAccount>{account(MailPreset::gmail, "lee@gmail.com", "imap.gmail.com")});
    const auto kept = f.store->data(std::string(MailAccounts::key) + ".corrupt");
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->begin(), kept->end()), broken) << "the accounts it names can still be found";

    f.serve(mailtest::acceptingScript());
    ASSERT_EQ(f.add(MailPreset::gmail, "park@gmail.com", "pw"), std::nullopt);
    EXPECT_FALSE(f.store->has(std::string(MailAccounts::key) + ".corrupt-2")) << "a readable list is never set aside";
}

TEST(MailAccounts, AKeyringThatRefusesTheRetryOrTheRemovalIsReported) {
    const MailAccount kim = account(MailPreset::gmail, "kim@gmail.com", "imap.gmail.com");
    AccountsFixture f;
    f.storeList({kim});
    MailKeychain::save("old", kim, f.keyring);

    f.keyring.refuseStore = true;
    f.serve(mailtest::acceptingScript());
    const std::string unsaved = "키링에 비밀번호를 저장하지 못했어요.";
    EXPECT_EQ(f.retry(kim.id(), "new"), unsaved);
    EXPECT_EQ(f.accounts->status().at(kim.id()), MailStatus::refused(unsaved)) << "the next check would fail again";
    EXPECT_EQ(password(f, kim), "old");

    f.keyring.keepOnRemove = true;
    f.accounts->remove(kim.id());
    EXPECT_EQ(f.accounts->accounts(), std::vector<MailAccount>{kim}) << "its password is not orphaned";
    EXPECT_EQ(MailAccount::decode(f.storedText()), std::vector<MailAccount>{kim});
    EXPECT_EQ(f.accounts->status().at(kim.id()),
              MailStatus::unreachable("키링에서 앱 비밀번호를 지우지 못해 계정을 그대로 뒀어요. 다시 삭제해 주세요."));

    f.keyring.keepOnRemove = false;
    f.accounts->remove(kim.id());
    EXPECT_TRUE(f.accounts->accounts().empty());
    EXPECT_EQ(password(f, kim), std::nullopt);
}
