/*
 * Checks the desktop secret store, and the friend keys kept through it, against a real keyring
 * reached over libsecret. Two fixtures gate the tests on BW_KEYRING_TEST, so a run exercises
 * either the unlocked or the locked keyring and skips the other tests. What the store reports is
 * cross-checked by labels(), which asks libsecret directly and so sees items the store itself
 * might not return. The tests reuse one service and some account names, so those that store items
 * remove them again at the end.
 */
#include <gtest/gtest.h>

#include <libsecret/secret.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Social/Core/FriendKeys.hpp"
#include "Platform/Files.hpp"
#include "Platform/SecretStore.hpp"

// Run by tools/keyring-test.sh: a private GNOME Keyring on a private session bus.

using kettlemoor::Bytes;
using kettlemoor::FriendKeys;
using platform::SecretStore;

namespace {

// Run only in the keyring state tools/keyring-test.sh was asked for: "1" (unlocked) or "locked".
bool keyringIs(std::string_view state) {
    // An unset variable gives null, which has to be ruled out before the comparison, since a
    // string_view cannot be made from a null pointer.
    const char* given = std::getenv("BW_KEYRING_TEST");
    return given && given == state;
}

class Keyring : public testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so without the variable no test
        // here opens a keyring.
        if (!keyringIs("1")) GTEST_SKIP() << "needs tools/keyring-test.sh";
    }
};

class LockedKeyring : public testing::Test {
protected:
    void SetUp() override {
        if (!keyringIs("locked")) GTEST_SKIP() << "needs tools/keyring-test.sh --locked";
    }
};

constexpr const char* testService = "org.bramblewick.test.secrets";

// The labels of every item of (service, account), whatever schema stored it.
std::vector<std::string> labels(const char* service, const std::string& account) {
    // SECRET_SCHEMA_DONT_MATCH_NAME keeps the name "any" out of the search, so only the two
    // attributes have to match. The entry with the null name ends the attribute list.
    static const SecretSchema anySchema = {
        "any", SECRET_SCHEMA_DONT_MATCH_NAME,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    GError* error = nullptr;
    // Without SECRET_SEARCH_ALL at most one match would come back, and a duplicate left behind by
    // a replacing store would go unnoticed. The last nullptr ends the attribute arguments.
    GList* found = secret_password_search_sync(&anySchema, SECRET_SEARCH_ALL, nullptr, &error, "service", service,
                                               "account", account.c_str(), nullptr);
    std::vector<std::string> out;
    for (GList* at = found; at; at = at->next) {
        gchar* label = secret_retrievable_get_label(SECRET_RETRIEVABLE(at->data));
        // An item without a label still counts, as an empty string, so the size of the result
        // equals the number of items.
        out.emplace_back(label ? label : "");
        g_free(label);
    }
    // The list holds a reference to each item, so the items and the list are released together; a
    // null list is fine here.
    g_list_free_full(found, g_object_unref);
    if (error) g_error_free(error);
    return out;
}

}  // namespace

TEST_F(Keyring, StoresBinarySecretsReplacingAndRemoving) {
    auto& secrets = SecretStore::desktop();
    EXPECT_TRUE(secrets.available());
    const SecretStore::Secret first = {0x00, 0xFF, 0x80, 0x00, '\n', 0xC3};  // not text: NUL, lone bytes
    const SecretStore::Secret second(32, 0x5A);

    EXPECT_FALSE(secrets.load(testService, "a"));
    ASSERT_TRUE(secrets.store(testService, "a", "첫 라벨", first));
    EXPECT_EQ(secrets.load(testService, "a"), first);
    ASSERT_TRUE(secrets.store(testService, "a", "둘째 라벨", second));
    EXPECT_EQ(secrets.load(testService, "a"), second);
    // One label, the newer one, shows that the second store replaced the item instead of adding
    // another beside it.
    EXPECT_EQ(labels(testService, "a"), std::vector<std::string>{"둘째 라벨"});

    ASSERT_TRUE(secrets.store(testService, "b", "b", first));
    secrets.remove(testService, "a");
    EXPECT_FALSE(secrets.load(testService, "a"));
    EXPECT_TRUE(labels(testService, "a").empty());
    EXPECT_EQ(secrets.load(testService, "b"), first);
    EXPECT_FALSE(secrets.load("org.bramblewick.test.other", "b")) << "another service";
    secrets.remove(testService, "b");
}

// A test run keeps its secrets apart from the user's: it finds none of theirs and replaces none.
TEST_F(Keyring, ATestRunKeepsItsSecretsApartFromTheUsers) {
    auto& secrets = SecretStore::desktop();
    const SecretStore::Secret users(32, 0x11);
    const SecretStore::Secret runs(32, 0x22);
    ASSERT_TRUE(secrets.store(testService, "friend", "user", users));
    // From here until the suite is reset, the same service and account name a different item.
    platform::files::useSuite("e2e.keyring");
    EXPECT_FALSE(secrets.load(testService, "friend"));
    ASSERT_TRUE(secrets.store(testService, "friend", "run", runs));
    EXPECT_EQ(secrets.load(testService, "friend"), runs);
    secrets.remove(testService, "friend");
    platform::files::useSuite(std::nullopt);
    EXPECT_EQ(secrets.load(testService, "friend"), users);
    // labels() bypasses the suite handling, so this looks at the plain service name: the run's
    // store and remove must have left the user's item alone.
    EXPECT_EQ(labels(testService, "friend"), std::vector<std::string>{"user"});
    // Spells out the service name a suite's items are stored under: the service, a space and the
    // suite in parentheses.
    EXPECT_TRUE(labels("org.bramblewick.test.secrets (e2e.keyring)", "friend").empty());
    secrets.remove(testService, "friend");
}

// Names that are not UTF-8 never reach the keyring: each call refuses or finds nothing, and the
// program goes on (libsecret crashed on such an attribute).
TEST_F(Keyring, NamesThatAreNotUTF8AreNeverSent) {
    auto& secrets = SecretStore::desktop();
    const SecretStore::Secret value(32, 0x33);
    struct Case {
        const char* name;
        std::string service, account, label;
    };
    // Each case spoils one field: 0xFF occurs nowhere in UTF-8, 0xBD cannot begin a character, and
    // 0xC3 needs a second byte that the label does not have.
    const Case cases[] = {
        {"service", std::string(testService) + "\xff", "a", "label"},
        {"account in EUC-KR", testService, "\xbd\xc3\xc7\xe8", "label"},
        {"label", testService, "a", "bad\xc3"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(secrets.store(c.service, c.account, c.label, value)) << c.name;
        // In the label case the service and account are valid, so finding nothing proves that the
        // refused store wrote nothing.
        EXPECT_FALSE(secrets.load(c.service, c.account)) << c.name;
        secrets.remove(c.service, c.account);
    }
    // The suite becomes part of the stored service name, so a bad one must stop even calls whose
    // own arguments are valid.
    platform::files::useSuite("bad\xff");
    EXPECT_FALSE(secrets.store(testService, "a", "label", value)) << "a suite name that is not UTF-8";
    EXPECT_FALSE(secrets.load(testService, "a"));
    platform::files::useSuite(std::nullopt);
    EXPECT_TRUE(secrets.available()) << "the keyring still answers";
    EXPECT_TRUE(labels(testService, "a").empty());
}

TEST_F(Keyring, FriendKeysKeepOneLabelledItemPerFriend) {
    const FriendKeys& keys = FriendKeys::keychain();
    const Bytes keyA(32, 0xA1);
    const Bytes keyB(32, 0xB2);
    EXPECT_TRUE(keys.save(keyA, "friend-1"));
    EXPECT_TRUE(keys.save(keyB, "friend-1"));
    EXPECT_EQ(keys.load("friend-1"), keyB);
    // The friend's id serves as the account, and saving twice still leaves one item.
    EXPECT_EQ(labels(FriendKeys::service.data(), "friend-1"), std::vector<std::string>{"브램블윅 근처 친구"});
    keys.remove("friend-1");
    EXPECT_FALSE(keys.load("friend-1"));
    EXPECT_TRUE(labels(FriendKeys::service.data(), "friend-1").empty());
}

TEST_F(Keyring, FriendKeysReadItemsOfAnotherSizeAsNoKey) {
    const FriendKeys& keys = FriendKeys::keychain();
    auto& secrets = SecretStore::desktop();
    // One byte below and one above the 32 that the saved keys have. The items go in through the
    // store directly, under the service FriendKeys reads.
    for (const std::size_t size : {31U, 33U}) {
        ASSERT_TRUE(secrets.store(FriendKeys::service, "odd", FriendKeys::label, Bytes(size, 1)));
        EXPECT_FALSE(keys.load("odd")) << size << " bytes";
    }
    keys.remove("odd");
    EXPECT_FALSE(secrets.load(FriendKeys::service, "odd"));
}

// Writing to a locked keyring would first ask for its password: the store treats it as none.
TEST_F(LockedKeyring, IsNotUsedAndNothingIsWritten) {
    auto& secrets = SecretStore::desktop();
    EXPECT_FALSE(secrets.available());
    EXPECT_FALSE(secrets.store(testService, "a", "label", {1, 2, 3}));
    EXPECT_FALSE(secrets.load(testService, "a"));
    // A search by attributes also returns items of a locked keyring, so an empty list means that
    // nothing was written, not that something is hidden.
    EXPECT_TRUE(labels(testService, "a").empty());
}
