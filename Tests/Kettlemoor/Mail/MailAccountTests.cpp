#include <gtest/gtest.h>

#include "Kettlemoor/Mail/MailAccount.hpp"
#include "Kettlemoor/Mail/MailKeychain.hpp"
#include "MailFixture.hpp"

using namespace kettlemoor;

TEST(MailAccount, StoredListRoundTripsWithAndWithoutLogin) {
    const std::vector<MailAccount> list{
        {MailPreset::naver, "imap.naver.com", 993, "Kim", true, std::nullopt},
        {MailPreset::daum, "imap.daum.net", 995, "Lee@Daum.net", false, std::string("Lee")},
    };
    const std::string text = MailAccount::encode(list);
    EXPECT_EQ(MailAccount::decode(text), list);
    EXPECT_EQ(text.find("\"login\""), text.rfind("\"login\""));  // written only where present
    EXPECT_EQ(list[1].id(), "lee@daum.net@imap.daum.net");
}

TEST(MailAccount, StoredListWithAnyUnreadableObjectDecodesAsNone) {
    const std::string good = R"({"preset":"gmail","host":"imap.gmail.com","port":993,"user":"kim","on":true})";
    struct Case {
        std::string json;
        bool readable;
    };
    const Case cases[] = {
        {"[" + good + "]", true},
        {"[]", true},
        {R"([{"preset":"gmail","host":"h","port":993,"user":"kim","on":true,"login":null}])", true},
        {R"([{"preset":"gmail","host":"h","port":993.0,"user":"kim","on":true}])", true},
        {"[" + good + R"(,{"preset":"gmail","host":"h","port":993,"user":"kim"}])", false},
        {R"([{"preset":"Gmail","host":"h","port":993,"user":"kim","on":true}])", false},
        {R"([{"preset":"gmail","host":"h","port":"993","user":"kim","on":true}])", false},
        {R"([{"preset":"gmail","host":"h","port":993,"user":"kim","on":1}])", false},
        {R"([{"preset":"gmail","host":"h","port":993,"user":"kim","on":true,"login":5}])", false},
        {R"([{"preset":"gmail","host":"h","port":99999999999,"user":"kim","on":true}])", false},
        {good, false},
        {"not json", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MailAccount::decode(c.json).has_value(), c.readable) << c.json;
}

TEST(MailKeychain, OneItemPerUserAndHostNamedInLowerCase) {
    mailtest::FakeKeyring keyring;
    const MailAccount kim{MailPreset::daum, "imap.daum.net", 993, "Kim@Daum.net", true, std::string("Kim")};
    ASSERT_TRUE(MailKeychain::save("pw 1", kim, keyring));
    ASSERT_EQ(keyring.items.size(), 1u);
    const auto& [identity, item] = *keyring.items.begin();
    const std::pair<std::string, std::string> expected{"com.marlo.kettlemoor.mail.kim@daum.net", "imap.daum.net"};
    EXPECT_EQ(identity, expected);
    EXPECT_EQ(item.label, "브램블윅 메일 (Kim@Daum.net)");

    // The login name plays no part; another letter case of the user is the same item.
    MailAccount same = kim;
    same.login.reset();
    same.user = "KIM@daum.net";
    EXPECT_EQ(MailKeychain::load(same, keyring), "pw 1");
    ASSERT_TRUE(MailKeychain::save("pw 2", same, keyring));
    EXPECT_EQ(keyring.items.size(), 1u);
    EXPECT_EQ(MailKeychain::load(kim, keyring), "pw 2");

    keyring.items.begin()->second.secret = {0xFF, 0xFE};
    EXPECT_EQ(MailKeychain::load(kim, keyring), std::nullopt);
    MailKeychain::remove(kim, keyring);
    EXPECT_TRUE(keyring.items.empty());
    EXPECT_EQ(MailKeychain::load(kim, keyring), std::nullopt);

    keyring.refuseStore = true;
    EXPECT_FALSE(MailKeychain::save("pw", kim, keyring));
}
