/*
 * Checks the two ways of keeping friend keys: a keychain over a secret store, and a store in
 * memory. FakeSecrets stands in for the system keyring, and its public map lets the tests count
 * items, read labels and plant items that save would refuse. The same three operations, load, save
 * and remove, are driven on both kinds.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "Kettlemoor/Social/Core/FriendKeys.hpp"
#include "Platform/SecretStore.hpp"

using namespace kettlemoor;

namespace {

// A keyring in memory that can also be switched off, as a locked or absent one would be.
class FakeSecrets final : public platform::SecretStore {
public:
    struct Item { std::string label; Secret value; };
    // Keyed by service and account together, so one account name under two services makes two
    // items.
    std::map<std::pair<std::string, std::string>, Item> items;
    // While false, load finds nothing, store reports failure and remove does nothing, but the
    // items stay.
    bool reachable = true;

    std::optional<Secret> load(std::string_view service, std::string_view account) override {
        const auto found = items.find({std::string(service), std::string(account)});
        if (!reachable || found == items.end()) return std::nullopt;
        return found->second.value;
    }
    bool store(std::string_view service, std::string_view account, std::string_view label,
               const Secret& value) override {
        if (!reachable) return false;
        // Assignment replaces both label and value, so storing again under the same pair leaves
        // one item.
        items[{std::string(service), std::string(account)}] = {std::string(label), value};
        return true;
    }
    void remove(std::string_view service, std::string_view account) override {
        if (reachable) items.erase({std::string(service), std::string(account)});
    }
};

// The keys differ so that an overwrite shows, and both have the 32 bytes the keychain accepts.
const Bytes keyA(32, 0xA1);
const Bytes keyB(32, 0xB2);

}  // namespace

TEST(FriendKeys, KeychainKeepsOneLabelledItemPerFriend) {
    FakeSecrets secrets;
    const FriendKeys keys = FriendKeys::keychain(secrets);
    EXPECT_FALSE(keys.load("friend-1"));
    EXPECT_TRUE(keys.save(keyA, "friend-1"));
    // The second save replaces the first, which is why two items remain after three saves.
    EXPECT_TRUE(keys.save(keyB, "friend-1"));
    EXPECT_TRUE(keys.save(keyA, "friend-2"));
    EXPECT_EQ(keys.load("friend-1"), keyB);
    EXPECT_EQ(keys.load("friend-2"), keyA);
    ASSERT_EQ(secrets.items.size(), 2U);
    const auto& item = secrets.items.at({"com.marlo.bramblewick.friend", "friend-1"});
    EXPECT_EQ(item.label, "브램블윅 근처 친구");
    keys.remove("friend-1");
    EXPECT_FALSE(keys.load("friend-1"));
    EXPECT_EQ(keys.load("friend-2"), keyA);
    keys.remove("friend-1");  // nothing left to remove: no effect
    EXPECT_EQ(secrets.items.size(), 1U);
}

TEST(FriendKeys, KeychainReadsOnlyThirtyTwoByteItems) {
    FakeSecrets secrets;
    const FriendKeys keys = FriendKeys::keychain(secrets);
    struct Case { const char* what; std::size_t size; bool reads; };
    const Case cases[] = {{"31 bytes", 31, false}, {"32 bytes", 32, true}, {"33 bytes", 33, false}, {"empty", 0, false}};
    for (const auto& c : cases) {
        // Written straight into the map, because save refuses a wrong length and load's own check
        // would never be reached.
        secrets.items[{"com.marlo.bramblewick.friend", "f"}] = {"", Bytes(c.size, 7)};
        EXPECT_EQ(keys.load("f").has_value(), c.reads) << c.what;
    }
    secrets.items.clear();
    // Length and account are right here, so only the service can make the load fail.
    secrets.items[{"another.service", "f"}] = {"", Bytes(32, 7)};
    EXPECT_FALSE(keys.load("f")) << "an item of another service";
}

TEST(FriendKeys, KeychainSaveFailsWhenNothingCouldBeStored) {
    FakeSecrets secrets;
    const FriendKeys keys = FriendKeys::keychain(secrets);
    // The store is still reachable, so the refusal comes from the length alone.
    EXPECT_FALSE(keys.save(Bytes(31, 1), "f")) << "a key that would read back as none";
    EXPECT_TRUE(secrets.items.empty());
    secrets.reachable = false;
    EXPECT_FALSE(keys.save(keyA, "f"));
    EXPECT_FALSE(keys.load("f"));
}

TEST(FriendKeys, MemoryStoresAreSeparateAndTheirOperationsShareOne) {
    const FriendKeys first = FriendKeys::memory();
    const FriendKeys second = FriendKeys::memory();
    // A copy works on the same keys as its source, in both directions, while a second memory()
    // call starts a store of its own.
    const FriendKeys copy = first;
    EXPECT_TRUE(first.save(keyA, "f"));
    EXPECT_EQ(copy.load("f"), keyA);
    EXPECT_FALSE(second.load("f"));
    EXPECT_TRUE(copy.save(keyB, "f"));
    EXPECT_EQ(first.load("f"), keyB);
    const Bytes odd(5, 3);  // the memory store checks no length
    EXPECT_TRUE(second.save(odd, "g"));
    EXPECT_EQ(second.load("g"), odd);
    first.remove("f");
    EXPECT_FALSE(copy.load("f"));
    EXPECT_EQ(second.load("g"), odd);
}
