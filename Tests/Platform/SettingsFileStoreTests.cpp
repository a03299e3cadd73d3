#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Platform/FileSettingsStore.hpp"
#include "Platform/PropertyList.hpp"

using platform::FileSettingsStore;
using platform::PropertyList;
using platform::SettingsValue;
namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::optional<SettingsValue> fileContents(const fs::path& path) {
    const auto bytes = readBytes(path);
    return PropertyList::read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Every test gets its own empty XDG_CONFIG_HOME.
class SettingsFileStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) previous_ = old;
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    void TearDown() override {
        if (previous_) ::setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
    }
    fs::path folder() const { return root_ / "config" / "Kettlemoor"; }
    fs::path suiteFile(const std::string& name) const { return folder() / (name + ".plist"); }

    fs::path root_;
    std::optional<std::string> previous_;
};

TEST_F(SettingsFileStore, TypedValuesSurviveAReload) {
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
    EXPECT_EQ(fileContents(suiteFile("qa.kettlemoor.snapshot")), SettingsValue(written));

    const auto reopened = FileSettingsStore::openSuite("qa.kettlemoor.snapshot");
    for (const auto& [key, value] : written) EXPECT_EQ(reopened->value(key), value) << key;
    EXPECT_EQ(reopened->boolean("flag"), false);
    EXPECT_EQ(reopened->boolean("falseText"), std::nullopt);
    EXPECT_EQ(reopened->integer("oneReal"), std::nullopt);
}

TEST_F(SettingsFileStore, TheFolderAndTheFileAreTheUsersOnly) {
    const auto store = FileSettingsStore::openUserDomain();
    store->set("k", 1);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->path(), suiteFile("Kettlemoor"));
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(store->path()), 0600u);
}

TEST_F(SettingsFileStore, OneStorePerSuiteAndEachSuiteItsOwnFile) {
    const auto a = FileSettingsStore::openSuite("qa.a");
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fileContents(store->path()) != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(fileContents(store->path()), expected);
}

TEST_F(SettingsFileStore, AnUnreadableFileIsKeptAsideAndTheSuiteStartsEmpty) {
    const auto valid = PropertyList::write(SettingsValue::Dictionary{{"k", "v"}});
    const auto arrayRoot = PropertyList::write(SettingsValue::Array{1, 2});
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"not a property list", "this is not a property list"},
        {"truncated", std::string(valid.begin(), valid.end() - 3)},
        {"root is not a dictionary", std::string(arrayRoot.begin(), arrayRoot.end())},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const auto path = suiteFile("qa.broken");
        writeBytes(path, c.bytes);
        writeBytes(path.string() + ".unreadable", "an earlier copy");
        {
            const auto store = FileSettingsStore::openSuite("qa.broken");
            EXPECT_TRUE(store->keys().empty()) << c.name;
            EXPECT_EQ(readBytes(path.string() + ".unreadable-2"), c.bytes) << c.name;
            EXPECT_EQ(readBytes(path.string() + ".unreadable"), "an earlier copy") << c.name;
            store->set("fresh", true);
            EXPECT_TRUE(store->flush()) << c.name;
        }
        EXPECT_EQ(fileContents(path), SettingsValue(SettingsValue::Dictionary{{"fresh", true}})) << c.name;
        EXPECT_FALSE(fs::exists(path.string() + ".unreadable-3")) << c.name;
        fs::remove(path.string() + ".unreadable");
        fs::remove(path.string() + ".unreadable-2");
    }
}

TEST_F(SettingsFileStore, AFileThatCannotBeReadIsNeverReplaced) {
    const auto path = suiteFile("qa.link");
    writeBytes(root_ / "elsewhere.plist", "precious");
    fs::create_directories(folder());
    fs::create_symlink(root_ / "elsewhere.plist", path);
    {
        const auto store = FileSettingsStore::openSuite("qa.link");
        store->set("k", 1);
        EXPECT_EQ(store->integer("k"), 1);
        EXPECT_FALSE(store->flush());
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(readBytes(root_ / "elsewhere.plist"), "precious");
}

TEST_F(SettingsFileStore, SuiteNamesThatCouldChangeThePathAreRefused) {
    const std::string refused[] = {
        "", "a/b", "..", "qa..x", ".hidden", std::string("nul\0byte", 8), "tab\there", "bell\x7f",
        "c1\xc2\x85", std::string(201, 'x'), std::string(FileSettingsStore::userDomain),
    };
    for (const auto& name : refused) {
        EXPECT_THROW((void)FileSettingsStore::openSuite(name), platform::SettingsError) << name;
    }
    EXPECT_TRUE(fs::is_empty(root_)) << "a refused name creates nothing";
    EXPECT_NO_THROW((void)FileSettingsStore::openSuite(std::string(200, 'x')));
    EXPECT_NO_THROW((void)FileSettingsStore::openSuite("qa.kettlemoor.스냅샷"));
}

TEST_F(SettingsFileStore, ConcurrentWritersEndWithTheFileMatchingMemory) {
    const auto store = FileSettingsStore::openSuite("qa.threads");
    constexpr int threads = 4, rounds = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                store->set("key" + std::to_string(t), i);
                store->set("shared", t);
                (void)store->value("shared");
                if (i % 100 == 0) store->flush();
            }
        });
    }
    for (auto& worker : workers) worker.join();
    ASSERT_TRUE(store->flush());
    SettingsValue::Dictionary memory;
    for (const auto& key : store->keys()) memory.emplace(key, *store->value(key));
    EXPECT_EQ(fileContents(store->path()), SettingsValue(memory));
    EXPECT_EQ(store->integer("key3"), rounds - 1);
}

}  // namespace
