/*
 * Runs FileSettingsStore against real files under a private XDG_CONFIG_HOME and compares three
 * views: what the store answers from memory, what an independent read of the file gives, and what
 * trouble or signals it reports. Opening a suite reads its file, set changes memory, and flush or
 * the writing thread saves it. Stores are shared by suite name while somebody holds them, so tests
 * that want the file read afresh must first drop their handle. Locks on folders are scoped so that
 * they end before the folder is cleaned up.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Settings/FileSettingsStore.hpp"
#include "Platform/PropertyList.hpp"

using platform::FileSettingsStore;
using platform::PropertyList;
using platform::SettingsTrouble;
using platform::SettingsValue;
namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened reads as an empty string; the read-only test relies
// on that kind of equality for its case without a file.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Parses the bytes on disk without going through a store, so a value that exists only in memory
// cannot pass for a saved one.
std::optional<SettingsValue> fileContents(const fs::path& path) {
    const auto bytes = readBytes(path);
    return PropertyList::read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The structure starts zeroed, so a failed stat gives mode 0 and fails the comparison. The mask
// drops the file type and keeps the nine permission bits.
mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Makes a folder read-only for this process while it lives: for root, which may write anywhere,
// by marking it immutable; done() is false when the file system cannot.
class ReadOnly {
public:
    // Callers must ask done() before relying on the lock, as neither way is sure to work on every
    // file system.
    explicit ReadOnly(fs::path folder) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            done_ = ::chmod(folder_.c_str(), 0500) == 0;
        } else {
            done_ = setImmutable(true);
        }
    }
    // Undoes only what the constructor did. It has to run before the folder is removed, or
    // remove_all could not delete what is inside; that is why tests hold this object in an inner
    // block.
    ~ReadOnly() {
        if (!done_) return;
        if (::geteuid() != 0) ::chmod(folder_.c_str(), 0700);
        else setImmutable(false);
    }
    // A copy's destructor would unlock the folder while the first object still claims to hold it.
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

    bool done() const { return done_; }

private:
    // Changes one flag and writes the others back as they were read, so turning the mark off again
    // restores the folder's earlier flags.
    bool setImmutable(bool on) const {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        // If reading the flags fails, the variable is still 0 apart from the bit changed below;
        // the && before the second ioctl keeps that from being written over the real flags.
        bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return set;
    }

    fs::path folder_;
    bool done_ = false;
};

// Every test gets its own empty XDG_CONFIG_HOME.
class SettingsFileStore : public ::testing::Test {
protected:
    // mkdtemp fills in the X's inside the string itself, so pattern is the real folder's path only
    // after the call. The config folder below it is not made here: a store or the test has to
    // create it.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Copied into a string before setenv, which may invalidate the pointer getenv gave. An
        // optional keeps "not set" apart from "set to nothing" for TearDown.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous_ = old;
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    void TearDown() override {
        if (previous_) ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
    }
    fs::path folder() const { return root_ / "config" / "Kettlemoor"; }
    // For example, suite qa.a is expected at config/Kettlemoor/qa.a.plist under the test's root.
    fs::path suiteFile(const std::string& name) const { return folder() / (name + ".plist"); }
    // The writing thread may still hold a store for the write it took up; until it lets go,
    // opening the suite gives that same store back, file and all.
    static void waitUntilLetGo(const std::weak_ptr<FileSettingsStore>& store) {
        // The deadline turns a store that is never released into a failed test instead of a hang.
        // The weak pointer lets the wait watch the store without keeping it alive.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!store.expired() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(store.expired()) << "the writing thread still holds the store";
    }

    fs::path root_;
    std::optional<std::string> previous_;
};

TEST_F(SettingsFileStore, TypedValuesSurviveAReload) {
    // The values come in near pairs, false beside "false" and 1 beside 1.0, so a format that loses
    // the type would show. The date has a fraction and the bytes include 0 and 255 for the same
    // reason.
    const SettingsValue::Dictionary written{
        {"flag", false},
        {"falseText", "false"},
        {"one", 1},
        {"oneReal", 1.0},
        {"when", SettingsValue::Date{1'766'000'000.5}},
        {"bytes", SettingsValue::Data{0, 10, 255}},
        {"nested", SettingsValue::Array{SettingsValue::Dictionary{{"a", SettingsValue::Array{2, "b"}}}}},
    };
    {
        auto store = FileSettingsStore::openSuite("qa.kettlemoor.snapshot");
        for (const auto& [key, value] : written) store->set(key, value);
        EXPECT_TRUE(store->flush());
    }
    // This is the check of the disk: the reopened store below may be the same object, if the
    // writing thread still holds it.
    EXPECT_EQ(fileContents(suiteFile("qa.kettlemoor.snapshot")), SettingsValue(written));

    const auto reopened = FileSettingsStore::openSuite("qa.kettlemoor.snapshot");
    for (const auto& [key, value] : written) EXPECT_EQ(reopened->value(key), value) << key;
    EXPECT_EQ(reopened->boolean("flag"), false);
    // The typed getters do not convert: the text "false" is no boolean, and the real 1.0 is no
    // integer.
    EXPECT_EQ(reopened->boolean("falseText"), std::nullopt);
    EXPECT_EQ(reopened->integer("oneReal"), std::nullopt);
}

TEST_F(SettingsFileStore, TheFolderAndTheFileAreTheUsersOnly) {
    const auto store = FileSettingsStore::openUserDomain();
    store->set("k", 1);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->path(), suiteFile("Kettlemoor"));
    // SetUp left this folder unmade, so its mode is the one the store gave it.
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(store->path()), 0600u);
}

TEST_F(SettingsFileStore, OneStorePerSuiteAndEachSuiteItsOwnFile) {
    const auto a = FileSettingsStore::openSuite("qa.a");
    // Compares the pointers: while a is held, a second open must return the same object, or two
    // stores would write one file from separate memories.
    EXPECT_EQ(FileSettingsStore::openSuite("qa.a"), a);
    const auto b = FileSettingsStore::openSuite("qa.b");
    a->set("k", "a");
    b->set("k", "b");
    FileSettingsStore::flushAll();
    EXPECT_EQ(fileContents(suiteFile("qa.a")), SettingsValue(SettingsValue::Dictionary{{"k", "a"}}));
    EXPECT_EQ(fileContents(suiteFile("qa.b")), SettingsValue(SettingsValue::Dictionary{{"k", "b"}}));
}

TEST_F(SettingsFileStore, RemoveAllEmptiesTheSuiteForTheNextOpen) {
    {
        auto store = FileSettingsStore::openSuite("qa.kettlemoor.day");
        store->set("a", 1);
        store->set("b", 2);
        ASSERT_TRUE(store->flush());
        // Removing one key rewrites the file with the rest, while removeAll below takes the file
        // itself away.
        store->remove("a");
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(fileContents(store->path()), SettingsValue(SettingsValue::Dictionary{{"b", 2}}));
        store->removeAll();
        ASSERT_TRUE(store->flush());
        EXPECT_FALSE(fs::exists(store->path()));
    }
    EXPECT_TRUE(FileSettingsStore::openSuite("qa.kettlemoor.day")->keys().empty());
}

TEST_F(SettingsFileStore, ABurstIsWrittenWithoutAFlushAndEndsWithTheLastValue) {
    const auto store = FileSettingsStore::openSuite("qa.burst");
    for (int i = 0; i <= 1000; ++i) store->set("counter", i);
    const SettingsValue expected(SettingsValue::Dictionary{{"counter", 1000}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The writing thread may save any number of values on the way to 1000; those are let pass, and
    // only the final state counts. No flush is called, so the save has to come from that thread.
    while (fileContents(store->path()) != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(fileContents(store->path()), expected);
}

TEST_F(SettingsFileStore, AnUnreadableFileIsKeptAsideAndTheSuiteStartsEmpty) {
    const auto valid = PropertyList::write(SettingsValue::Dictionary{{"k", "v"}});
    const auto arrayRoot = PropertyList::write(SettingsValue::Array{1, 2});
    // The data alone is as long as the limit, so with the key and the format's own bytes around it
    // the file must exceed it.
    const auto large = PropertyList::write(
        SettingsValue::Dictionary{{"k", SettingsValue::Data(FileSettingsStore::maxFileBytes, 7)}});
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"not a property list", "this is not a property list"},
        {"truncated", std::string(valid.begin(), valid.end() - 3)},
        {"root is not a dictionary", std::string(arrayRoot.begin(), arrayRoot.end())},
        {"empty", ""},
        {"over the size limit", std::string(large.begin(), large.end())},
    };
    for (const auto& c : cases) {
        const auto path = suiteFile("qa.broken");
        // The plain .unreadable name is taken by the earlier copy written below, so the damaged
        // file must go to -2.
        const fs::path kept = path.string() + ".unreadable-2";
        writeBytes(path, c.bytes);
        writeBytes(path.string() + ".unreadable", "an earlier copy");
        std::weak_ptr<FileSettingsStore> opened;
        {
            const auto store = FileSettingsStore::openSuite("qa.broken");
            opened = store;
            EXPECT_TRUE(store->keys().empty()) << c.name;
            EXPECT_EQ(store->trouble(), (SettingsTrouble{SettingsTrouble::Kind::keptAside, kept})) << c.name;
            EXPECT_EQ(readBytes(kept), c.bytes) << c.name;
            EXPECT_EQ(readBytes(path.string() + ".unreadable"), "an earlier copy") << c.name;
            // Once the damaged file is out of the way the suite works normally: this value has to
            // reach a new file under the old name.
            store->set("fresh", true);
            EXPECT_TRUE(store->flush()) << c.name;
        }
        EXPECT_EQ(fileContents(path), SettingsValue(SettingsValue::Dictionary{{"fresh", true}})) << c.name;
        // Saving and flushing must not set a second copy aside.
        EXPECT_FALSE(fs::exists(path.string() + ".unreadable-3")) << c.name;
        // Trouble belongs to the opening of a store. Getting the same object back would report the
        // old trouble again, so the reopening below has to read the new file.
        waitUntilLetGo(opened);
        EXPECT_EQ(FileSettingsStore::openSuite("qa.broken")->trouble(), std::nullopt) << c.name;
        // The next case expects its copy at -2 again, so both copies go; the settings file is
        // simply overwritten by that case.
        fs::remove(path.string() + ".unreadable");
        fs::remove(kept);
    }
}

TEST_F(SettingsFileStore, ALinkedFileIsReadAndWrittenWhereTheLinkLeadsAndTheLinkStays) {
    struct Case {
        const char* name;
        fs::path target;    // where the file lives, under root_
        fs::path linkText;  // what the link in the settings folder holds; empty: the target's absolute path
        std::optional<std::string> before;  // the file's value of "k"; none: no file yet
    };
    const Case cases[] = {
        {"absolute", "dotfiles/a.plist", {}, "old"},
        {"relative", "dotfiles/b.plist", "../../dotfiles/b.plist", "old"},
        {"to a file not made yet", "dotfiles/c.plist", {}, std::nullopt},
        {"through a linked folder", "linked/d.plist", {}, "old"},
    };
    fs::create_directories(root_ / "dotfiles");
    fs::create_directory_symlink(root_ / "dotfiles", root_ / "linked");
    for (const auto& c : cases) {
        const auto path = suiteFile("qa.link");
        const auto target = root_ / c.target;
        if (c.before) {
            // The second key is not touched by the test; finding it after the save shows that the
            // old contents were read through the link and not started anew.
            const auto bytes = PropertyList::write(SettingsValue::Dictionary{{"k", *c.before}, {"other", 1}});
            writeBytes(target, std::string(bytes.begin(), bytes.end()));
        }
        fs::create_directories(folder());
        fs::create_symlink(c.linkText.empty() ? target : c.linkText, path);
        {
            const auto store = FileSettingsStore::openSuite("qa.link");
            // For the link that leads to no file yet, both sides are empty, and the next line
            // requires that to be no trouble.
            EXPECT_EQ(store->string("k"), c.before) << c.name;
            EXPECT_EQ(store->trouble(), std::nullopt) << c.name;
            store->set("k", "new");
            EXPECT_TRUE(store->flush()) << c.name;
        }
        // A save that renamed a new file over this path would replace the link with a plain file
        // and leave the target stale.
        EXPECT_TRUE(fs::is_symlink(path)) << c.name;
        SettingsValue::Dictionary expected{{"k", "new"}};
        if (c.before) expected.emplace("other", 1);
        EXPECT_EQ(fileContents(target), SettingsValue(expected)) << c.name;
        std::weak_ptr<FileSettingsStore> opened;
        {
            const auto store = FileSettingsStore::openSuite("qa.link");
            opened = store;
            // Without a link, removeAll deletes the file. Through a link, the target stays and
            // holds an empty dictionary.
            store->removeAll();
            EXPECT_TRUE(store->flush()) << c.name;
        }
        EXPECT_TRUE(fs::is_symlink(path)) << c.name;
        EXPECT_EQ(fileContents(target), SettingsValue(SettingsValue::Dictionary{})) << c.name << ": emptied, still there";
        // The next case's link leads elsewhere: its open must read it afresh.
        waitUntilLetGo(opened);
        fs::remove(path);
        fs::remove(target);
    }
}

TEST_F(SettingsFileStore, AnUnreadableLinkedFileIsKeptAsideBesideItselfAndTheLinkStays) {
    const auto path = suiteFile("qa.link");
    const auto target = root_ / "dotfiles" / "a.plist";
    writeBytes(target, "not a property list");
    fs::create_directories(folder());
    fs::create_symlink(target, path);
    {
        const auto store = FileSettingsStore::openSuite("qa.link");
        // The copy is expected next to the target, as dotfiles/a.plist.unreadable, and not in the
        // settings folder beside the link.
        const fs::path kept = target.string() + ".unreadable";
        EXPECT_EQ(store->trouble(), (SettingsTrouble{SettingsTrouble::Kind::keptAside, kept}));
        EXPECT_EQ(readBytes(kept), "not a property list");
        store->set("fresh", true);
        EXPECT_TRUE(store->flush());
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fileContents(target), SettingsValue(SettingsValue::Dictionary{{"fresh", true}}));
}

TEST_F(SettingsFileStore, AFileThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* name;
        // Puts something at the settings path that exists but cannot be read as a file.
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& path) { writeBytes(path / "inside", "precious"); }},
        {"links in a loop",
         [](const fs::path& path) {
             // Two links that point at each other: opening either one fails, though both entries
             // are there.
             fs::create_symlink(path.string() + ".other", path);
             fs::create_symlink(path, path.string() + ".other");
         }},
    };
    for (const auto& c : cases) {
        const auto path = suiteFile("qa.odd");
        fs::create_directories(folder());
        c.make(path);
        // The type is taken without following links, so the comparison after the flush tells a
        // link from a file that replaced it.
        const auto made = fs::symlink_status(path).type();
        {
            const auto store = FileSettingsStore::openSuite("qa.odd");
            ASSERT_TRUE(store->trouble()) << c.name;
            EXPECT_EQ(store->trouble(), (SettingsTrouble{SettingsTrouble::Kind::unread, path})) << c.name;
            store->set("k", 1);
            // Settings still work in memory for this store; only the save is refused, since it
            // would destroy something whose contents were not seen.
            EXPECT_EQ(store->integer("k"), 1) << c.name;
            EXPECT_FALSE(store->flush()) << c.name;
        }
        EXPECT_EQ(fs::symlink_status(path).type(), made) << c.name;
        // Nothing may be set aside either: what could not be read has to stay under its own name.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".unreadable"))) << c.name;
        fs::remove_all(folder());
    }
}

TEST_F(SettingsFileStore, AReadOnlyFolderIsReportedAndWhatItHoldsStaysAsItWas) {
    const auto valid = PropertyList::write(SettingsValue::Dictionary{{"k", "v"}});
    struct Case {
        const char* name;
        std::string bytes;
        // Empty where the file is missing or unreadable; reading the good file has to work even
        // though its folder is locked.
        std::optional<std::string> value;  // of "k" once opened
        SettingsTrouble::Kind kind;
        // For an unreadable file the trouble names that file; in the other two cases the loss is
        // that nothing can be saved, and it names the folder.
        bool reportsTheFile;  // else the folder
    };
    const Case cases[] = {
        {"a readable file", std::string(valid.begin(), valid.end()), "v", SettingsTrouble::Kind::notKept, false},
        {"no file", {}, std::nullopt, SettingsTrouble::Kind::notKept, false},
        {"an unreadable file, which cannot be set aside", "not a property list", std::nullopt,
         SettingsTrouble::Kind::unread, true},
    };
    for (const auto& c : cases) {
        const auto path = suiteFile("qa.locked");
        fs::create_directories(folder());
        if (!c.bytes.empty()) writeBytes(path, c.bytes);
        {
            // The file is written before this lock and the folder removed after it, as neither
            // would work while it holds.
            const ReadOnly locked(folder());
            if (!locked.done()) GTEST_SKIP() << "this machine cannot make a folder read-only";
            const auto store = FileSettingsStore::openSuite("qa.locked");
            EXPECT_EQ(store->trouble(), (SettingsTrouble{c.kind, c.reportsTheFile ? path : folder()}))
                << c.name;
            EXPECT_EQ(store->string("k"), c.value) << c.name;
            store->set("k", "changed");
            EXPECT_EQ(store->string("k"), "changed") << c.name;
            EXPECT_FALSE(store->flush()) << c.name;
        }
        // A missing file counts as empty text here, which matches the empty bytes of the case
        // without a file.
        EXPECT_EQ(fs::exists(path) ? readBytes(path) : "", c.bytes) << c.name;
        // Counts every entry in the folder, so a temporary file of the failed save or a copy set
        // aside would be noticed whatever its name.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), c.bytes.empty() ? 0 : 1)
            << c.name << ": nothing set aside or left behind";
        fs::remove_all(folder());
    }
}

TEST_F(SettingsFileStore, ASaveThatFailsWhileTheProgramRunsIsToldOnceAndOverWhenASaveWorksAgain) {
    const auto store = FileSettingsStore::openSuite("qa.later");
    // The lists are declared before the subscriptions, whose callbacks refer to them, so the
    // subscriptions are destroyed first.
    std::vector<SettingsTrouble> told;
    std::vector<SettingsTrouble> over;
    const auto watching = FileSettingsStore::saveFailed().connect([&](const SettingsTrouble& trouble) { told.push_back(trouble); });
    const auto recovering = FileSettingsStore::savedAgain().connect([&](const SettingsTrouble& trouble) { over.push_back(trouble); });
    store->set("k", 1);
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(over.empty()) << "a first save that works ends no failures";
    const SettingsTrouble refused{SettingsTrouble::Kind::notKept, suiteFile("qa.later")};
    // Round one: 2, 3 and 4 fail and are told once, then 5 is saved and ends the run. Round two
    // must tell a second time, which shows that the successful save reset the "already told"
    // state.
    for (int round = 1; round <= 2; ++round) {
        const auto runs = static_cast<std::size_t>(round);
        {
            const ReadOnly locked(folder());
            if (!locked.done()) GTEST_SKIP() << "this machine cannot make a folder read-only";
            for (int change = 2; change <= 4; ++change) {
                store->set("k", change);
                EXPECT_FALSE(store->flush()) << "round " << round;
            }
            // The file keeps the last value that was saved: 1 from before the first lock, then 6
            // from the end of round one.
            EXPECT_EQ(fileContents(suiteFile("qa.later")), SettingsValue(SettingsValue::Dictionary{{"k", round == 1 ? 1 : 6}}));
            // Raised under the store's write lock, which the last flush took after it. (Once the
            // folder can be written, the writing thread may save before this test does.)
            EXPECT_EQ(told, std::vector<SettingsTrouble>(runs, refused)) << "round " << round;
            EXPECT_EQ(over, std::vector<SettingsTrouble>(runs - 1, refused)) << "round " << round;
        }
        store->set("k", 5);
        EXPECT_TRUE(store->flush()) << "round " << round;
        EXPECT_EQ(over, std::vector<SettingsTrouble>(runs, refused)) << "round " << round << ": the run is over";
        store->set("k", 6);
        EXPECT_TRUE(store->flush()) << "round " << round;
        // The save of 6 also works but follows a save that worked, so the count stays at the
        // round's number.
        EXPECT_EQ(over.size(), runs) << "round " << round << ": only the first save that works ends the run";
    }
    EXPECT_EQ(store->trouble(), std::nullopt) << "what opening found stays what it found";
}

TEST_F(SettingsFileStore, AFolderFoundReadOnlyAtOpeningIsTheFirstRunOfFailuresUntilASaveWorks) {
    fs::create_directories(folder());
    // The lock lives only inside this function: the store is opened while the folder is read-only,
    // and the folder is writable again on return. A null pointer means that the lock could not be
    // made.
    const auto store = [this] {
        const ReadOnly locked(folder());
        return locked.done() ? FileSettingsStore::openSuite("qa.lockedfirst") : nullptr;
    }();
    if (!store) GTEST_SKIP() << "this machine cannot make a folder read-only";
    const SettingsTrouble found{SettingsTrouble::Kind::notKept, folder()};
    ASSERT_EQ(store->trouble(), found);
    std::vector<SettingsTrouble> told;
    std::vector<SettingsTrouble> over;
    const auto watching = FileSettingsStore::saveFailed().connect([&](const SettingsTrouble& trouble) { told.push_back(trouble); });
    const auto recovering = FileSettingsStore::savedAgain().connect([&](const SettingsTrouble& trouble) { over.push_back(trouble); });
    {
        // Locked again so that the first save fails as the opening foretold; that must not be told
        // a second time.
        const ReadOnly locked(folder());
        store->set("k", 1);
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(told.empty()) << "the folder found read-only has been told of already";
        EXPECT_TRUE(over.empty());
    }
    store->set("k", 2);
    EXPECT_TRUE(store->flush());
    // The recovery carries the same trouble as the opening, naming the folder, so a listener can
    // match the two.
    EXPECT_EQ(over, std::vector<SettingsTrouble>{found}) << "the save that works ends what opening found";
    EXPECT_EQ(fileContents(suiteFile("qa.lockedfirst")), SettingsValue(SettingsValue::Dictionary{{"k", 2}}));
    {
        const ReadOnly locked(folder());
        store->set("k", 3);
        EXPECT_FALSE(store->flush());
    }
    // This failure names the file and not the folder: it comes from a save, and no longer from
    // what opening found.
    EXPECT_EQ(told, (std::vector<SettingsTrouble>{{SettingsTrouble::Kind::notKept, suiteFile("qa.lockedfirst")}}))
        << "a failure after the save that worked is news";
}

TEST_F(SettingsFileStore, LeftoversOfCutShortSavesGoAtStartButNoWriteInProgressAndNothingElse) {
    const auto store = FileSettingsStore::openSuite("qa.left");
    store->set("k", 1);
    ASSERT_TRUE(store->flush());
    const fs::path outside = root_ / "outside";
    writeBytes(outside, "another file");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool removed;
    };
    // Filled by the case that takes the lock and closed near the end; the lock lasts as long as
    // this descriptor stays open.
    int writing = -1;
    const auto file = [](const fs::path& path) { writeBytes(path, "half a settings file"); };
    const Case cases[] = {
        {".qa.left.plist.Ab3x9Z", file, true},
        {".qa.left.plist.000000", file, true},
        {".qa.left.plist.Zz9Yy8",  // a write of another copy, which holds it locked until it is renamed
         [&](const fs::path& path) {
             file(path);
             writing = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
             // flock belongs to the opened file, not to the process, so an attempt through another
             // open call conflicts with it even within this one process.
             ASSERT_EQ(::flock(writing, LOCK_EX), 0);
         },
         false},
        {".qa.other.plist.Ab3x9Z", file, false},
        {".Kettlemoor.plist.Ab3x9Z", file, false},
        {".qa.left.plist.Ab3x9", file, false},
        {".qa.left.plist.Ab3x9Z1", file, false},
        {".qa.left.plist.Ab-x9Z", file, false},
        {"qa.left.plist.Ab3x9Z", file, false},
        {".qa.left.plist.Qq1Ww2", [](const fs::path& path) { fs::create_directory(path); }, false},
        {".qa.left.plist.Ll0Kk9", [&](const fs::path& path) { fs::create_symlink(outside, path); }, false},
    };
    for (const auto& c : cases) c.make(folder() / c.name);
    // Just the two unlocked files with fitting names. A third fits as well but is held.
    EXPECT_EQ(store->removeLeftovers(), 2u);
    // Looks at the entries themselves, so the link case is judged by the link and not by the file
    // it leads to.
    for (const auto& c : cases) EXPECT_EQ(!fs::exists(fs::symlink_status(folder() / c.name)), c.removed) << c.name;
    EXPECT_EQ(readBytes(outside), "another file");
    EXPECT_EQ(fileContents(suiteFile("qa.left")), SettingsValue(SettingsValue::Dictionary{{"k", 1}}));
    ::close(writing);
    // Closing the descriptor released the lock, so the third fitting file now counts as a
    // leftover; the first two are already gone.
    EXPECT_EQ(store->removeLeftovers(), 1u) << "the write's file once it is no longer held";
}

TEST_F(SettingsFileStore, AConfigurationFolderThatCannotBeMadeKeepsTheSettingsInMemory) {
    const fs::path home = root_ / "home";
    fs::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    // The lock is on the parent, so .config cannot be created in it. As a local it is released
    // before TearDown removes the root.
    const ReadOnly locked(home);
    if (!locked.done()) GTEST_SKIP() << "this machine cannot make a folder read-only";
    const auto store = FileSettingsStore::openSuite("qa.homeless");
    EXPECT_EQ(store->trouble(), (SettingsTrouble{SettingsTrouble::Kind::notKept, home / ".config"}));
    // Sharing by name has to work without a file too, or two parts of the program would hold
    // different settings.
    EXPECT_EQ(FileSettingsStore::openSuite("qa.homeless"), store);
    store->set("k", 1);
    EXPECT_EQ(store->integer("k"), 1);
    EXPECT_FALSE(store->flush());
    // An empty path tells callers that this store has no file at all, so they must not take it for
    // a place to write.
    EXPECT_TRUE(store->path().empty());
}

TEST_F(SettingsFileStore, ADomainTooLargeToReadBackIsNotWrittenAndTheFileKeepsWhatItHeld) {
    const auto store = FileSettingsStore::openSuite("qa.large");
    std::vector<SettingsTrouble> told;
    const auto watching = FileSettingsStore::saveFailed().connect([&](const SettingsTrouble& trouble) { told.push_back(trouble); });
    store->set("k", "small");
    ASSERT_TRUE(store->flush());
    // The value fills the whole limit by itself, so the encoded domain is larger than what opening
    // would accept. Written out, it would be set aside as unreadable at the next start.
    store->set("k", SettingsValue::Data(FileSettingsStore::maxFileBytes, 7));
    EXPECT_FALSE(store->flush());
    // The refusal has to come before the old file is touched: the last contents that fitted stay.
    EXPECT_EQ(fileContents(store->path()), SettingsValue(SettingsValue::Dictionary{{"k", "small"}}));
    EXPECT_EQ(told, (std::vector<SettingsTrouble>{{SettingsTrouble::Kind::tooBig, store->path()}}))
        << "told as too big, not as a file that cannot be written";
    std::vector<SettingsTrouble> over;
    const auto recovering = FileSettingsStore::savedAgain().connect([&](const SettingsTrouble& trouble) { over.push_back(trouble); });
    store->set("k", "small again");
    EXPECT_TRUE(store->flush());
    // The same kind and path as in the refusal, so whoever was told of it can tell which trouble
    // is over.
    EXPECT_EQ(over, told) << "the save that fits again ends the refusal it was told by";
}

// What room() measures is what the file takes, so an import can know beforehand what would fit.
TEST_F(SettingsFileStore, TheRoomItTellsIsTheSizeOfTheFileItWrites) {
    const auto store = FileSettingsStore::openSuite("qa.room");
    // From one byte to half the limit, since the format's overhead changes with the size; half
    // leaves ample room for the other keys.
    for (const std::size_t size : {std::size_t{1}, std::size_t{70'000}, FileSettingsStore::maxFileBytes / 2}) {
        const SettingsValue::Dictionary contents = {{"data", SettingsValue::Data(size, 7)}, {"text", "한글"}, {"n", 3}};
        // Every round sets the same three keys, so the store holds exactly these contents and the
        // file's size can be compared with the estimate for them.
        for (const auto& [key, value] : contents) store->set(key, value);
        ASSERT_TRUE(store->flush()) << size;
        // Measured from the contents passed in, while the size below is that of a file really
        // written; the two must agree to the byte.
        const auto room = store->room(contents);
        ASSERT_TRUE(room) << size;
        EXPECT_EQ(room->needed, fs::file_size(store->path())) << size;
        EXPECT_EQ(room->most, FileSettingsStore::maxFileBytes);
    }
}

TEST_F(SettingsFileStore, SuiteNamesThatCouldChangeThePathAreRefused) {
    // The name becomes part of a file name, so separators, dots that could climb or hide, control
    // characters and malformed UTF-8 are refused, as is the user domain's own name. The explicit
    // length of 8 keeps the zero byte inside the string, which would otherwise end there.
    const std::string refused[] = {
        "", "a/b", "..", "qa..x", ".hidden", std::string("nul\0byte", 8), "tab\there", "bell\x7f",
        "c1\xc2\x85", std::string(201, 'x'), std::string(FileSettingsStore::userDomain),
        "bad\xff", "\xbd\xc3\xc7\xe8" /* EUC-KR */, "cut\xed\x95", "surrogate\xed\xa0\x80",
    };
    for (const auto& name : refused) {
        EXPECT_THROW((void)FileSettingsStore::openSuite(name), platform::SettingsError) << name;
    }
    // Has to come before the names that are accepted, as opening those may create the folder.
    EXPECT_TRUE(fs::is_empty(root_)) << "a refused name creates nothing";
    // 200 bytes is the longest name allowed; 201 is refused above.
    EXPECT_NO_THROW((void)FileSettingsStore::openSuite(std::string(200, 'x')));
    // Valid text beyond ASCII is a proper name: only broken encodings are refused.
    EXPECT_NO_THROW((void)FileSettingsStore::openSuite("qa.kettlemoor.스냅샷"));
}

TEST_F(SettingsFileStore, ConcurrentWritersEndWithTheFileMatchingMemory) {
    const auto store = FileSettingsStore::openSuite("qa.threads");
    constexpr int threads = 4, rounds = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The thread's number is captured by value because the loop goes on changing it while the
        // thread runs.
        workers.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                // Each thread has a key of its own, whose last value is known, and all of them
                // fight over one shared key, whose last value is not.
                store->set("key" + std::to_string(t), i);
                store->set("shared", t);
                (void)store->value("shared");
                // Flushes at 0, 100, 200, 300 and 400 in every thread, so saves overlap with
                // changes and with one another.
                if (i % 100 == 0) store->flush();
            }
        });
    }
    for (auto& worker : workers) worker.join();
    // Only after all threads have been joined is memory settled; this flush must then bring the
    // file level with it.
    ASSERT_TRUE(store->flush());
    SettingsValue::Dictionary memory;
    // The expected contents come from the store itself, since the winner of the shared key differs
    // from run to run.
    for (const auto& key : store->keys()) memory.emplace(key, *store->value(key));
    EXPECT_EQ(fileContents(store->path()), SettingsValue(memory));
    // A fixed point beside that comparison: thread 3 ends with 499, so a change lost in memory as
    // well as on disk would still be caught.
    EXPECT_EQ(store->integer("key3"), rounds - 1);
}

}  // namespace
