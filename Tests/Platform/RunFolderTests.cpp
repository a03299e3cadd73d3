/*
 * Makes entries in a temporary base folder, runs RunFolder::removeLeftovers over it and checks
 * both the count it returns and what is left on disk; a last test follows one RunFolder from
 * construction to destruction. The suite set through files::useSuite is shared state that decides
 * how a new folder is named and which leftovers a sweep takes. Each test therefore sets it just
 * before the call that depends on it, and it is reset afterwards.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Files.hpp"
#include "Platform/RunFolder.hpp"
#include "Platform/Uuid.hpp"
#include "Support/TempFolder.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Every sweep here gets both prefixes in one call, so a case made for one of them also shows that
// the other does no harm.
constexpr std::array<std::string_view, 2> prefixes = {"kettlemoor-ask-", "tessel-agent-"};

class RunFolderTest : public testing::Test {
public:
    // An ASSERT that fails returns from the test with a suite still set, and the next test would
    // then run under it; resetting here covers that.
    void TearDown() override { files::useSuite(std::nullopt); }

    // A folder as a killed copy leaves it: nobody holds it, the token still inside.
    fs::path left(const std::string& name) const {
        // The mode is set explicitly because create_directory leaves it to the process's umask.
        const fs::path path = base.path() / name;
        fs::create_directory(path);
        fs::permissions(path, fs::perms::owner_all);
        std::ofstream(path / "token") << "secret";
        return path;
    }

    testsupport::TempFolder base{"run-folders"};
};

// The start's sweep takes only what a killed copy of this suite (or of the user's own use) left:
// a live copy's folder, another user's, another suite's, other names and links stay.
TEST_F(RunFolderTest, TheSweepRemovesOnlyTheFoldersThatKilledCopiesOfOursLeft) {
    struct Case {
        const char* why;
        std::optional<std::string> suite;  // of the sweeping copy
        // Returns the path to look at after the sweep. A case that needs a live folder puts its
        // RunFolder in the vector, which keeps it held until the checks are done.
        std::function<fs::path(RunFolderTest&, std::vector<std::unique_ptr<RunFolder>>&)> make;
        bool kept;
    };
    // The name is captured by value because the returned function is called later from the table,
    // when the argument is gone.
    const auto named = [](std::string name) {
        return [name](RunFolderTest& test, auto&) { return test.left(name); };
    };
    const std::string uuid = newUUID();
    const Case cases[] = {
        {"a killed copy's question", std::nullopt, named("kettlemoor-ask-" + uuid), false},
        {"a killed copy's tool server token", std::nullopt, named("tessel-agent-" + uuid), false},
        {"a killed test run's, swept by the same suite", "qa.one", named("tessel-agent-qa.one." + uuid), false},
        {"a live copy's", std::nullopt,
         [](RunFolderTest& test, auto& live) {
             // Held by the vector and not by a local: the destructor would delete the folder
             // before the sweep could meet it.
             live.push_back(std::make_unique<RunFolder>("kettlemoor-ask-", test.base.path()));
             return live.back()->path();
         },
         true},
        {"a live test run's, beside the user's own start", std::nullopt,
         [](RunFolderTest& test, auto& live) {
             // The suite is in force only while the folder is constructed, so its name carries
             // qa.live while the sweep runs as the user's own start.
             files::useSuite("qa.live");
             live.push_back(std::make_unique<RunFolder>("tessel-agent-", test.base.path()));
             files::useSuite(std::nullopt);
             return live.back()->path();
         },
         true},
        {"a test run's, beside the user's own start", std::nullopt, named("kettlemoor-ask-qa.one." + uuid), true},
        {"the user's own, beside a test run's start", "qa.one", named("kettlemoor-ask-" + uuid), true},
        {"another suite's, beside a test run's start", "qa.one", named("kettlemoor-ask-qa.two." + uuid), true},
        {"a name with no UUID", std::nullopt, named("kettlemoor-ask-notes"), true},
        {"a name with more after the UUID", std::nullopt, named("kettlemoor-ask-" + uuid + ".old"), true},
        {"another prefix", std::nullopt, named("kettlemoor-draw-" + uuid), true},
        {"a file of the name", std::nullopt,
         [&uuid](RunFolderTest& test, auto&) {
             const fs::path path = test.base.path() / ("kettlemoor-ask-" + uuid);
             std::ofstream(path) << "notes";
             return path;
         },
         true},
        {"a link of the name to a folder", std::nullopt,
         [&uuid](RunFolderTest& test, auto&) {
             // The target's name begins with neither prefix, so only the link can match; the token
             // inside the target shows whether a removal went through the link.
             const fs::path target = test.left("elsewhere");
             const fs::path link = test.base.path() / ("tessel-agent-" + uuid);
             fs::create_directory_symlink(target, link);
             return link;
         },
         true},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty base, so the count returned by the sweep speaks of this
        // case's entry alone. The previous round's live folders were already released at the end
        // of its loop body.
        fs::remove_all(base.path());
        fs::create_directory(base.path());
        std::vector<std::unique_ptr<RunFolder>> live;
        const fs::path path = c.make(*this, live);
        files::useSuite(c.suite);
        const auto removed = RunFolder::removeLeftovers(base.path(), prefixes);
        files::useSuite(std::nullopt);
        // symlink_status looks at the entry itself; plain exists(path) would follow the link and
        // answer for its target.
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), c.kept) << c.why;
        EXPECT_EQ(removed, c.kept ? 0u : 1u) << c.why;
        if (fs::exists(base.path() / "elsewhere")) {
            EXPECT_TRUE(fs::exists(base.path() / "elsewhere" / "token")) << c.why << ": the link was followed";
        }
    }
}

// Another user's folder of such a name is theirs, however it looks; only root can make one here.
TEST_F(RunFolderTest, TheSweepLeavesAnotherUsersFolderAlone) {
    const fs::path theirs = left("kettlemoor-ask-" + newUUID());
    // Root could delete this folder whoever owns it, so permissions alone would not keep it: the
    // sweep has to leave it by choice.
    if (::chown(theirs.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "only root can give a folder to another user";
    EXPECT_EQ(RunFolder::removeLeftovers(base.path(), prefixes), 0u);
    EXPECT_TRUE(fs::exists(theirs / "token"));
}

// A run's folder is private, named for the suite in use, and goes with everything in it.
TEST_F(RunFolderTest, ARunsFolderIsPrivateNamedForItsSuiteAndGoesWithItsFiles) {
    for (const auto& suite : {std::optional<std::string>(), std::optional<std::string>("qa.one")}) {
        files::useSuite(suite);
        // Declared outside the inner block so that the path can still be checked once the folder
        // object is gone.
        fs::path path;
        {
            const RunFolder folder("tessel-agent-", base.path());
            path = folder.path();
            const std::string name = path.filename().string();
            // With no suite the expected start is "tessel-agent-"; with qa.one it is
            // "tessel-agent-qa.one.", and the rest of the name must be a UUID in both rounds.
            const std::string expected = "tessel-agent-" + (suite ? *suite + "." : "");
            // Fatal, because substr below throws when the name is shorter than the expected start.
            ASSERT_TRUE(name.starts_with(expected)) << name;
            EXPECT_TRUE(canonicalUUID(name.substr(expected.size()))) << name;
            EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all);
            std::ofstream(path / "mcp.json") << "{}";
        }
        // The block's end destroyed the RunFolder, which must take mcp.json along and not stop at
        // a folder that is not empty.
        EXPECT_FALSE(fs::exists(path));
    }
}

}  // namespace
}  // namespace platform
