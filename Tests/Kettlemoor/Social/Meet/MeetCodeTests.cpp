/*
 * Checks the meeting codes that bring remote members into one room, from typed text to stored
 * secret. MeetCode makes, cleans and reads codes, MeetKeys derives a key and a room name from a
 * clean code, MeetCodeStore keeps the code and the member secret in memory or in a keyring, and
 * RemoteMeet obtains the secret through such a store. The keychain tests use real files in a
 * temporary folder, since a code left in an older plain file has to move into the keyring. Fixed
 * vectors pin the derivations.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Kettlemoor/Social/Meet/MeetCode.hpp"
#include "Kettlemoor/Social/Meet/MeetCodeStore.hpp"
#include "Kettlemoor/Social/Meet/MeetKeys.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/MemoryKeyring.hpp"

using namespace kettlemoor;

TEST(MeetCode, NormalizedKeepsTwelveToTwentyFourLettersAndDigits) {
    // Text is upper-cased first, whatever is not A-Z or 0-9 is then dropped, and the length is
    // measured last. So 15 characters with three fullwidth letters leave exactly 12 and pass, and
    // sharp s adds one: stra, SS and eabcdefg make 14. The Unicode escapes take exactly four
    // digits, so the letters right after them are not swallowed.
    struct Case { const char* what; std::string text; std::optional<std::string> code; };
    const Case cases[] = {
        {"lower case with spaces", "abcd efgh jkmn p", "ABCDEFGHJKMNP"},
        {"hyphens", "ABCD-EFGH-JKMN-P", "ABCDEFGHJKMNP"},
        {"11 characters", "ABCDEFGHJKM", std::nullopt},
        {"12 characters", "ABCDEFGHJKMN", "ABCDEFGHJKMN"},
        {"24 characters", std::string(24, 'Z'), std::string(24, 'Z')},
        {"25 characters", std::string(25, 'Z'), std::nullopt},
        {"O, 0, I and 1 stay apart", "OOII0011abcd", "OOII0011ABCD"},
        {"accented e dropped", "caf\u00E9abcdefghijk", "CAFABCDEFGHIJK"},
        {"sharp s upper-cases to SS", "stra\u00DFeabcdefg", "STRASSEABCDEFG"},
        {"fullwidth letters are not A-Z", "\uFF21\uFF22\uFF23abcdefghijkl", "ABCDEFGHIJKL"},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetCode::normalized(c.text), c.code) << c.what;
}

TEST(MeetCode, MadeCodesAreThirteenCharactersOfTheAlphabetAndNormaliseToThemselves) {
    std::set<std::string> seen;
    // With random codes a repeat within 200 rounds is as good as impossible, so one would point to
    // a generator that restarts or has too little randomness.
    for (int i = 0; i < 200; ++i) {
        const std::string code = MeetCode::make();
        ASSERT_EQ(code.size(), 13u);
        EXPECT_EQ(code.find_first_not_of(MeetCode::alphabet), std::string::npos) << code;
        // If cleaning altered a made code, its maker and a friend typing it could derive different
        // rooms.
        EXPECT_EQ(MeetCode::normalized(code), code);
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(MeetCode, ParseReadsTypedCodesAndInviteLinks) {
    const std::string host(MeetCode::host);
    // Text that is a URL is judged as a link alone, with no fallback to its letters. The foreign
    // site shows why: HTTPS, ABCDEFGHJKMN and EXAMPLE add up to 5 + 12 + 7 = 24 characters, a
    // valid length. In the last case the space breaks the scheme, so the text is no URL and its 12
    // letters count.
    struct Case { const char* what; std::string text; std::optional<std::string> code; };
    const Case cases[] = {
        {"typed with blanks and a newline", "   abcdefghjkmnp\n", "ABCDEFGHJKMNP"},
        {"app link", "bramblewick://meet?code=abcd-efgh-jkmn", "ABCDEFGHJKMN"},
        {"app link, first code counts", "bramblewick://meet?x=1&code=ABCDEFGHJKMN&code=ZZZZZZZZZZZZ", "ABCDEFGHJKMN"},
        {"app link, another host", "bramblewick://room?code=ABCDEFGHJKMN", std::nullopt},
        {"app link, no code item", "bramblewick://meet?room=ABCDEFGHJKMN", std::nullopt},
        {"app link, code without value", "bramblewick://meet?code", std::nullopt},
        {"web link", "https://" + host + "/meet.html#ABCDEFGHJKMNP", "ABCDEFGHJKMNP"},
        {"web link, another path", "https://" + host + "/join.html#ABCDEFGHJKMNP", std::nullopt},
        {"web link, another host", "https://example.com/meet.html#ABCDEFGHJKMNP", std::nullopt},
        {"web link, plain http", "http://" + host + "/meet.html#ABCDEFGHJKMNP", std::nullopt},
        {"web link, no fragment", "https://" + host + "/meet.html", std::nullopt},
        {"a foreign site whose letters would make a code", "https://abcdefghjkmn.example/", std::nullopt},
        {"\"://\" but no URL: read as typed", "abcd ://efgh jkmn", "ABCDEFGHJKMN"},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetCode::parse(c.text), c.code) << c.what;
}

TEST(MeetCode, AnInviteLinkReadsBackToItsCode) {
    const std::string code = MeetCode::make();
    // The address is spelled out rather than built from MeetCode::host, so a changed host fails
    // here while the parse cases follow it. The code sits in the fragment, which browsers do not
    // send to the server.
    EXPECT_EQ(MeetCode::link(code), "https://bramblewick.app/meet.html#" + code);
    EXPECT_EQ(MeetCode::code(MeetCode::link(code)), code);
}

TEST(MeetKeys, DerivesTheKeyAndRoomOfAFixedVector) {
    // openssl kdf -keylen 64 -kdfopt digest:SHA256 -kdfopt pass:ABCDEFGHJKMNP
    //   -kdfopt salt:bramblewick.meet.v01 -kdfopt iter:100000 PBKDF2
    const MeetKeys keys("ABCDEFGHJKMNP");
    // The 64 derived bytes serve as a 32-byte key and a room name of 32 bytes in hex. A change to
    // the salt, the iteration count or the split would lead the same code to another key or room,
    // and members on either side of the change would no longer meet.
    const MeetKeys::Key key{0x07, 0x8D, 0x4E, 0x80, 0xB7, 0xCB, 0x7D, 0xBB, 0x13, 0xB0, 0xC2, 0x8B, 0xA5, 0xD5, 0xE3, 0x30,
                            0x49, 0x41, 0xB7, 0x04, 0xC1, 0xCF, 0x73, 0xF6, 0x01, 0x12, 0x9D, 0xF5, 0xA0, 0x0C, 0xDD, 0xBC};
    EXPECT_EQ(keys.key, key);
    EXPECT_EQ(keys.room, "4f5dc197cb2b44878dfa914b8d5fe0fe7c09c72721a3e793cdc4e9fcdfb2e467");
    EXPECT_EQ(MeetKeys(*MeetCode::normalized("abcd-efgh-jkmn-p")), keys) << "two spellings, one room";
    EXPECT_NE(MeetKeys("ABCDEFGHJKMNQ").room, keys.room);
}

TEST(MeetKeys, MemberSecretsAndIDs) {
    const std::string secret = MeetKeys::newMember();
    ASSERT_EQ(secret.size(), 32u);
    EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(MeetKeys::newMember(), secret);
    // printf %s 0123456789abcdef0123456789abcdef | openssl dgst -sha256
    EXPECT_EQ(MeetKeys::memberID("0123456789abcdef0123456789abcdef"), "3eb1bd439947eb762998e566ccc2e099");
    EXPECT_NE(MeetKeys::memberID(secret), secret);
}

TEST(MeetCodeStore, MemoryStoreCopiesShareOneBox) {
    MeetCodeStore store = MeetCodeStore::memory(std::nullopt);
    const MeetCodeStore copy = store;
    EXPECT_EQ(store.load(), std::nullopt);
    // Saving works through a const copy because the value lives in the shared box, not in the
    // store object.
    copy.save("ABCDEFGHJKMN");
    EXPECT_EQ(store.load(), "ABCDEFGHJKMN");
    store.saveSecret("s");
    EXPECT_EQ(copy.loadSecret(), "s");
    store.remove();
    EXPECT_EQ(copy.load(), std::nullopt);
    EXPECT_EQ(copy.loadSecret(), "s") << "forgetting the room keeps the secret";
}

namespace {

// A keyring that holds nothing and refuses every write.
class RefusingKeyring final : public platform::SecretStore {
public:
    std::optional<Secret> load(std::string_view, std::string_view) override { return std::nullopt; }
    // False reports the refusal, which the move from the old file has to notice before it deletes
    // anything.
    bool store(std::string_view, std::string_view, std::string_view, const Secret&) override { return false; }
    void remove(std::string_view, std::string_view) override {}
};

class MeetKeychainTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    MeetCodeStore store(platform::SecretStore& secrets) const {
        return MeetCodeStore::keychain(secrets, [path = oldFile] { return std::optional(path); });
    }
    void writeOldFile(const std::string& json) const {
        // The temporary stream closes at the end of this statement, so the text is written before
        // the mode is set to owner read and write.
        std::ofstream(oldFile) << json;
        std::filesystem::permissions(oldFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // The process id keeps test processes running side by side out of each other's folder; within
    // one process TearDown clears it for the next test.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("meet-store-" + std::to_string(::getpid()));
    const std::filesystem::path oldFile = folder / MeetCodeStore::fileName;
};

TEST_F(MeetKeychainTest, TheCodeAndTheSecretLiveInTheKeyringOnly) {
    testsupport::MemoryKeyring keyring;
    const MeetCodeStore meet = store(keyring);
    EXPECT_EQ(meet.load(), std::nullopt);
    meet.remove();  // nothing to remove: no failure
    meet.save("abcd-efgh-jkmn-p");
    meet.saveSecret("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(meet.load(), "ABCDEFGHJKMNP") << "normalised on load";
    EXPECT_EQ(keyring.text("com.marlo.bramblewick.meet", "room"), "abcd-efgh-jkmn-p");
    EXPECT_EQ(keyring.text("com.marlo.bramblewick.meet", "member"), "0123456789abcdef0123456789abcdef");
    meet.remove();
    EXPECT_EQ(meet.load(), std::nullopt);
    EXPECT_EQ(meet.loadSecret(), "0123456789abcdef0123456789abcdef") << "leaving keeps the secret";
    EXPECT_FALSE(std::filesystem::exists(oldFile)) << "no plain file is ever made";
}

TEST_F(MeetKeychainTest, AnEarlierPlainFileMovesIntoTheKeyringOnceAndIsDeleted) {
    writeOldFile(R"({"room":"ABCDEFGHJKMN","member":"0123456789abcdef0123456789abcdef"})");
    RefusingKeyring refusing;
    // Nothing is returned although the file holds a code: it counts once the keyring has it, and
    // deleting the file before then would lose it.
    EXPECT_EQ(store(refusing).load(), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(oldFile)) << "kept while the keyring refuses";

    testsupport::MemoryKeyring keyring;
    // Fills the secret's place before the move, so the file's own secret has to give way while its
    // code still goes in.
    keyring.store("com.marlo.bramblewick.meet", "member", "", {'n', 'e', 'w'});
    const MeetCodeStore meet = store(keyring);
    EXPECT_EQ(meet.load(), "ABCDEFGHJKMN");
    EXPECT_EQ(meet.loadSecret(), "new") << "what the keyring already holds wins";
    EXPECT_FALSE(std::filesystem::exists(oldFile));

    writeOldFile(R"({"room":"ZZZZZZZZZZZZ"})");
    EXPECT_EQ(meet.load(), "ABCDEFGHJKMN") << "taken over once only";

    // Clears the path whether or not load left the file there: remove accepts a missing file,
    // while create_symlink fails on an existing one.
    std::filesystem::remove(oldFile);
    std::filesystem::create_symlink("/etc/hostname", oldFile);
    testsupport::MemoryKeyring other;
    EXPECT_EQ(store(other).load(), std::nullopt) << "a link in place of the file is not followed";
    EXPECT_TRUE(std::filesystem::is_symlink(oldFile));
}

}  // namespace

TEST(RemoteMeet, TheMemberSecretIsKeptRenewedAndTakenOverFromTheSettings) {
    struct Case { const char* what; std::optional<std::string> stored; std::optional<std::string> legacy; bool kept; };
    const std::string good = "0123456789abcdef0123456789abcdef";
    // A stored secret of 32 characters wins, then one from the settings, and failing both a new
    // one is made. Dropping the first digit of good gives the 31 characters that do not count as
    // stored.
    const Case cases[] = {
        {"a stored secret of 32 characters", good, std::nullopt, true},
        {"a stored secret of 31 characters is replaced", good.substr(1), std::nullopt, false},
        {"none stored: the settings' secret moves over", std::nullopt, good, true},
        {"none anywhere", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        auto defaults = std::make_shared<platform::MemorySettingsStore>();
        if (c.legacy) defaults->set(RemoteMeet::legacySecretKey, platform::SettingsValue(*c.legacy));
        MeetCodeStore store = MeetCodeStore::memory(std::nullopt);
        if (c.stored) store.saveSecret(*c.stored);
        // Works on a copy of the store, yet its writes can be read from store below because memory
        // copies share one box.
        RemoteMeet meet(defaults, platform::SystemClock::shared(), store);
        const std::string secret = meet.memberSecret();
        EXPECT_EQ(secret.size(), 32u) << c.what;
        EXPECT_EQ(secret == good, c.kept) << c.what;
        EXPECT_EQ(store.loadSecret(), secret) << c.what;
        // The old setting has to go once the store holds the secret, or a second copy would stay
        // behind.
        EXPECT_FALSE(defaults->string(RemoteMeet::legacySecretKey)) << c.what;
        // The second call must find the stored secret; a new one each time would also change the
        // id derived from it.
        EXPECT_EQ(meet.memberSecret(), secret) << c.what << ": asked again";
    }
}
