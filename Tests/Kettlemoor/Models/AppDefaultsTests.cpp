/*
 * Exercises the guard around the program's settings, which drops writes once the
 * SetupFile::replaced flag is raised, and the handling of the installed store and its owner. The
 * fixture puts a Guarded store over an in-memory domain, so a test can write through the guard and
 * look at the domain underneath. One table of mutations is run with the flag down, with it raised,
 * and on a plain store. The last tests use the static AppDefaults functions, whose installed store
 * is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Models/SetupFile.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/ScopedVariable.hpp"

using kettlemoor::AppDefaults;
using platform::MemorySettingsStore;
using platform::SettingsStore;
using platform::SettingsValue;

namespace {

// The import's flag is process-wide: each test starts and ends with it lowered.
class AppDefaultsGuard : public ::testing::Test {
protected:
    void SetUp() override { kettlemoor::SetupFile::replaced = false; }
    void TearDown() override { kettlemoor::SetupFile::replaced = false; }

    // Reads the domain directly instead of through the guard, so a write that the guard let
    // through cannot be hidden by what the guard reports.
    SettingsValue::Dictionary domainContents() const {
        SettingsValue::Dictionary contents;
        for (const auto& key : domain_->keys()) contents.emplace(key, *domain_->value(key));
        return contents;
    }

    // Declared before guarded_, which is built from it; members are initialised in the order of
    // their declaration.
    std::shared_ptr<MemorySettingsStore> domain_ = std::make_shared<MemorySettingsStore>(SettingsValue::Dictionary{
        {"flag", true}, {"count", 3}, {"ratio", 0.5}, {"name", "dog"}, {"photoPath", "/a.jpg"}});
    AppDefaults::Guarded guarded_{domain_};
};

struct Mutation {
    const char* name;
    std::function<void(SettingsStore&)> apply;
};

// Each entry changes the fixture's starting contents, also when they run one after another. An
// entry that wrote a value already there would fail the pass-through test and prove nothing in the
// dropping test.
const Mutation mutations[] = {
    {"a value of any kind", [](SettingsStore& s) { s.set("name", SettingsValue::Array{"cat"}); }},
    {"an integer", [](SettingsStore& s) { s.set("count", 4); }},
    {"a single-precision float", [](SettingsStore& s) { s.set("ratio", 0.25f); }},
    {"a double", [](SettingsStore& s) { s.set("ratio", 0.75); }},
    {"a Boolean", [](SettingsStore& s) { s.set("flag", false); }},
    {"a path", [](SettingsStore& s) { s.set("photoPath", "/b.jpg"); }},
    {"a removal", [](SettingsStore& s) { s.remove("flag"); }},
};

TEST_F(AppDefaultsGuard, WritesPassThroughWhileTheFlagIsDown) {
    for (const auto& m : mutations) {
        // Taken anew in each round because the writes add up: the float leaves ratio at 0.25, and
        // the double then moves it to 0.75.
        const auto before = domainContents();
        m.apply(guarded_);
        EXPECT_NE(domainContents(), before) << m.name;
    }
    // The table first sets flag to false and later removes it, so nothing is left to read.
    EXPECT_EQ(guarded_.boolean("flag"), std::nullopt);
    EXPECT_EQ(guarded_.integer("count"), 4);
}

TEST_F(AppDefaultsGuard, EveryWriteAndRemovalIsDroppedOnceTheFlagIsRaised) {
    // Taken once, before the flag goes up: no round may change anything, so all are held against
    // the same contents.
    const auto before = domainContents();
    kettlemoor::SetupFile::replaced = true;
    for (const auto& m : mutations) {
        m.apply(guarded_);
        EXPECT_EQ(domainContents(), before) << m.name;
    }
    guarded_.set("newKey", 1);
    EXPECT_FALSE(domain_->has("newKey"));
    // Reads still reach the domain while writes are dropped.
    EXPECT_EQ(guarded_.boolean("flag"), true);
    EXPECT_EQ(guarded_.string("name"), "dog");
    EXPECT_EQ(guarded_.keys(), domain_->keys());
}

TEST_F(AppDefaultsGuard, ObserversOfTheGuardHearTheDomain) {
    int heard = 0;
    auto subscription = guarded_.observe("count", [&] { ++heard; });
    domain_->set("count", 9);
    guarded_.set("count", 10);
    // One call comes from the write made directly to the domain, the other from the write through
    // the guard.
    EXPECT_EQ(heard, 2);
}

TEST_F(AppDefaultsGuard, APlainSuiteIsNotGuarded) {
    MemorySettingsStore suite;
    kettlemoor::SetupFile::replaced = true;
    for (const auto& m : mutations) m.apply(suite);
    EXPECT_EQ(suite.string("photoPath"), "/b.jpg");
    EXPECT_FALSE(suite.has("flag"));
}

TEST(AppDefaults, TheOwnerIsKnownByIdentityWhicheverStoreIsInstalled) {
    // Keeps the user's real configuration folder out of the test should this make the owner.
    const auto owner = [] {
        const testsupport::ScopedVariable config(
            "XDG_CONFIG_HOME", (std::filesystem::temp_directory_path() / "appdefaults-test-config").c_str());
        return AppDefaults::owner();
    }();

    // Put back at the end, since later tests in this process share the installed store. The checks
    // between are EXPECTs, so a failed one does not skip that last step.
    const auto installed = AppDefaults::store();
    EXPECT_EQ(AppDefaults::owner(), owner);
    const auto suite = std::make_shared<MemorySettingsStore>();
    AppDefaults::setStore(suite);
    EXPECT_EQ(AppDefaults::store(), suite);
    EXPECT_FALSE(AppDefaults::isOwner(*AppDefaults::store()));
    AppDefaults::setStore(owner);
    EXPECT_TRUE(AppDefaults::isOwner(*AppDefaults::store()));
    // A plain store holding the same contents is still not the owner.
    MemorySettingsStore lookalike;
    EXPECT_FALSE(AppDefaults::isOwner(lookalike));
    AppDefaults::setStore(installed);
}

TEST(AppDefaults, OpenSuiteRefusesANameThatWouldLeaveTheFolder) {
    EXPECT_THROW((void)AppDefaults::openSuite("../escape"), std::exception);
}

}  // namespace
