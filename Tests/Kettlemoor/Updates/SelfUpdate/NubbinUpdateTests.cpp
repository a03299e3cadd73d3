/*
 * Drives NubbinUpdate from the signed manifest to the swapped program, with a site in memory, a
 * queue whose clock the tests move by hand, and a program installed in a temporary folder. publish
 * puts up a release, check or start sets the update going, and settle serves the main queue until
 * it has ended. Fetching runs on the worker pool, so results may be read after settle and not
 * before. Tests judge by the installed file, the names asked for, and the relaunch and terminate
 * counters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "Kettlemoor/Updates/SelfUpdate/SelfUpdate.hpp"
#include "Platform/ManualQueue.hpp"
#include "UpdateTestSupport.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kSite = "https://updates.example/nubbin/";
const std::string kID = "app.bramblewick.kettlemoor";

// The update site as files in memory; records what was asked for.
class FakeSite final : public UpdateFetcher {
public:
    std::optional<std::string> get(const std::string& url, const FetchLimits&) override {
        // get runs on the pool's thread while the test reads or changes the site from its own.
        std::lock_guard lock(mutex_);
        // Names are kept without the site prefix, which each URL must start with. They are noted
        // before the lookup, so requests for missing files count too.
        requests_.push_back(url.substr(kSite.size()));
        const auto found = files_.find(url.substr(kSite.size()));
        // A name never put gives no value; a name put with empty bytes gives an empty body, which
        // is a different answer.
        return found == files_.end() ? std::nullopt : std::optional(found->second);
    }
    void put(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[name] = std::move(bytes);
    }
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> requests_;
};

// The order of the members matters: the program is installed into folder, and update refers to the
// queue, the pool and the site, so it is declared last and destroyed first.
struct Harness {
    updatetest::SigningKey maker;
    updatetest::TempFolder folder;
    FakeSite site;
    platform::ManualQueue queue;
    // A single worker, so one blocked job holds back all later ones.
    platform::WorkerPool pool{1};
    std::optional<ProgramBundle> installed{ProgramBundle{updatetest::installProgram(folder.path() / "prefix", kID, "5")}};
    int relaunched = 0, terminated = 0;
    bool automatic = true;
    // The callbacks read the harness's fields at each call, so a test can switch automatic or
    // reset installed after construction. The relaunch callback raises its counter before
    // comparing it and therefore returns true from the first call on.
    NubbinUpdate update{NubbinUpdate::Site{kSite, maker.publicKeyBase64()},
                        NubbinUpdate::Environment{queue, pool, site, [this] { return installed; },
                                                  folder.path() / "data",
                                                  [this](const ProgramBundle&) { return ++relaunched > 0; },
                                                  [this] { ++terminated; }, [this] { return automatic; }}};

    Harness() { fs::create_directory(folder.path() / "data"); }

    // The signature covers the exact bytes of the JSON. Passing a digest announces one that does
    // not match the archive, while the manifest stays correctly signed.
    void publish(std::int64_t build, const std::string& archive, std::optional<std::string> digest = std::nullopt) {
        const std::string json = R"({"build": )" + std::to_string(build) + R"(, "sha256": ")" +
                                 digest.value_or(NubbinUpdate::sha256(archive)) + R"("})";
        site.put("version.json", json);
        // The line break after the signature has to be tolerated by the reader, as every
        // successful update here includes it.
        site.put("version.json.sig", maker.sign(json) + "\n");
        site.put("NubbinCursor.zip", archive);
    }

    // Serves the main queue until the check has ended.
    void settle() {
        // The deadline turns an update that never ends into a failed assertion instead of a
        // hanging test.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (update.busy() && std::chrono::steady_clock::now() < deadline) {
            queue.runPending();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_FALSE(update.busy());
    }

    // Tells an update that stopped at the manifest from one that went on to the download.
    bool archiveFetched() {
        const auto requests = site.requests();
        return std::find(requests.begin(), requests.end(), "NubbinCursor.zip") != requests.end();
    }
    std::string program() const { return updatetest::readAll(installed->executable()); }
};

}  // namespace

TEST(NubbinUpdate, ANewerSignedBuildIsSwappedInAndTheProgramRestarts) {
    Harness h;
    h.publish(6, updatetest::releaseZip(kID));
    h.update.check();
    h.settle();
    EXPECT_EQ(h.program(), "#!/bin/sh\necho new\n");
    // The manifest offered 6, but the installed build is read from the program that came in the
    // archive, and that one says 42.
    EXPECT_EQ(h.installed->build(), 42);
    EXPECT_EQ(h.relaunched, 1);
    EXPECT_EQ(h.terminated, 1);
    // The working folder, named after the offered build, is gone once the swap is done.
    EXPECT_FALSE(fs::exists(h.folder.path() / "data/nubbin-update-6"));
}

// The offer must be strictly greater than the running build. "5x" counts as 0, so an offer of 1
// installs. "+5" is read as 5: had it counted as 0, the offer of 5 would have been installed.
TEST(NubbinUpdate, NothingIsDownloadedUnlessTheSignedBuildIsNewer) {
    struct Case { std::string name, runningBuild; std::int64_t offered; bool installs; };
    const Case cases[] = {
        {"same build", "5", 5, false},
        {"older offer", "5", 4, false},
        {"newer offer", "5", 6, true},
        {"no build number counts as 0", "", 1, true},
        {"unreadable build number counts as 0", "5x", 1, true},
        {"signed plus sign", "+5", 5, false},
    };
    for (const auto& c : cases) {
        Harness h;
        // Installs over the same root to change the build number from the harness's 5 to the
        // row's.
        updatetest::installProgram(h.installed->root, kID, c.runningBuild);
        h.publish(c.offered, updatetest::releaseZip(kID));
        h.update.check();
        h.settle();
        EXPECT_EQ(h.archiveFetched(), c.installs) << c.name;
        EXPECT_EQ(h.terminated, c.installs ? 1 : 0) << c.name;
    }
}

TEST(NubbinUpdate, EveryFailedStepLeavesTheInstalledProgramRunnable) {
    // fetchesArchive marks where a row stops: problems with the manifest or the installation end
    // the update before the download, and problems with the archive can show only after it.
    struct Case { std::string name; std::function<void(Harness&)> arrange; bool fetchesArchive; };
    // Each row publishes build 6, which is newer than the installed 5, so an update that goes
    // nowhere is due to the row's own defect and not to the version.
    const Case cases[] = {
        {"manifest unsigned", [](Harness& h) { h.publish(6, updatetest::releaseZip(kID)); h.site.put("version.json.sig", "AAAA"); }, false},
        {"no signature file", [](Harness& h) { h.publish(6, updatetest::releaseZip(kID)); h.site.put("version.json.sig", ""); }, false},
        {"not installed", [](Harness& h) { h.publish(6, updatetest::releaseZip(kID)); h.installed.reset(); }, false},
        {"digest differs", [](Harness& h) { h.publish(6, updatetest::releaseZip(kID), std::string(64, '0')); }, true},
        {"archive missing", [](Harness& h) { h.publish(6, updatetest::releaseZip(kID)); h.site.put("NubbinCursor.zip", ""); }, true},
        {"another program", [](Harness& h) { h.publish(6, updatetest::releaseZip("org.someone.else")); }, true},
        {"archive escapes", [](Harness& h) { h.publish(6, updatetest::storedZip({{"../../prefix/bin/Kettlemoor", "evil"}})); }, true},
        {"no program inside", [](Harness& h) { h.publish(6, updatetest::storedZip({{"NubbinCursor.app/readme", "x"}})); }, true},
    };
    for (const auto& c : cases) {
        Harness h;
        // Taken before arrange, because one row resets installed and the program file still has to
        // be found afterwards.
        const auto root = h.installed->root;
        c.arrange(h);
        h.update.check();
        h.settle();
        EXPECT_EQ(h.archiveFetched(), c.fetchesArchive) << c.name;
        EXPECT_EQ(updatetest::readAll(root / "bin/Kettlemoor"), "old") << c.name;
        EXPECT_EQ(h.terminated, 0) << c.name;
    }
}

TEST(NubbinUpdate, ChecksFifteenSecondsAfterStartThenEverySixHoursNeverTwiceAtOnce) {
    Harness h;  // the site serves nothing: every check fails at once
    h.update.start();
    h.queue.advance(14s);
    EXPECT_TRUE(h.site.requests().empty());
    h.queue.advance(1s);
    h.settle();
    // A missing manifest ends the check at once, without asking for the signature.
    EXPECT_EQ(h.site.requests(), std::vector<std::string>{"version.json"});

    // The clock then stands at 15 + (interval - 16), one second before interval. The second check
    // comes a second later, so the long period counts from start and not from the first check.
    h.queue.advance(std::chrono::duration<double>(NubbinUpdate::interval - 15 - 1));
    EXPECT_EQ(h.site.requests().size(), 1u);
    h.queue.advance(1s);
    h.settle();
    EXPECT_EQ(h.site.requests().size(), 2u);
}

TEST(NubbinUpdate, ScheduledRunsAskNothingWhileAutomaticUpdatesAreOff) {
    Harness h;
    h.publish(6, updatetest::releaseZip(kID));
    h.automatic = false;
    h.update.start();
    // This stretch covers both the early run after 15 seconds and the first regular one, and
    // neither asks the site for anything.
    h.queue.advance(std::chrono::duration<double>(NubbinUpdate::interval));
    EXPECT_TRUE(h.site.requests().empty());
    EXPECT_EQ(h.program(), "old");

    h.automatic = true;  // switched back on: the next scheduled run installs
    h.queue.advance(std::chrono::duration<double>(NubbinUpdate::interval));
    h.settle();
    EXPECT_TRUE(h.archiveFetched());
    EXPECT_EQ(h.terminated, 1);
}

TEST(NubbinUpdate, TheTimerFiringWhileACheckRunsDoesNothing) {
    Harness h;
    h.update.start();
    // The gate keeps the only worker waiting, so the first check stays queued and busy while the
    // clock moves on. share makes the future copyable, and with it the job that captures it.
    std::promise<void> gate;
    h.pool.run([released = gate.get_future().share()] { released.wait(); });  // holds the first check back
    h.queue.advance(15s);
    EXPECT_TRUE(h.update.busy());
    h.queue.advance(std::chrono::duration<double>(NubbinUpdate::interval));
    // Must come before settle, which would otherwise wait for its whole deadline. The single
    // request shows that the second firing was dropped and not queued for later.
    gate.set_value();
    h.settle();
    EXPECT_EQ(h.site.requests().size(), 1u);
}

TEST(NubbinUpdate, OnlyACopyInTheUsersOwnFoldersReplacesItself) {
    using Kind = NubbinUpdate::InstallKind;
    updatetest::TempFolder folder;
    const ProgramBundle unpacked{updatetest::installProgram(folder.path() / "prefix", kID, "5")};
    struct Case {
        const char* name;
        ProgramBundle bundle;
        Kind kind;
    };
    // The path is resolved before it is judged: "/usr/lib/../" is the same folder as /usr and
    // gives the same kind. A folder that does not exist counts as fixed, not as replaceable.
    const Case cases[] = {
        {"unpacked into a folder of the user's", unpacked, Kind::replaceable},
        {"the package manager's /usr", ProgramBundle{"/usr"}, Kind::packaged},
        {"the package manager's, named the long way", ProgramBundle{"/usr/lib/../"}, Kind::packaged},
        {"a folder that is not there", ProgramBundle{folder.path() / "gone"}, Kind::fixed},
    };
    for (const auto& c : cases) EXPECT_EQ(NubbinUpdate::kindOf(c.bundle), c.kind) << c.name;

    // installKind looks the running copy up anew at each call, so resetting installed changes the
    // answer of the same update object.
    Harness h;
    EXPECT_EQ(h.update.installKind(), Kind::replaceable) << "the running copy's";
    h.installed.reset();
    EXPECT_EQ(h.update.installKind(), Kind::fixed) << "a running copy not found where copies live";
}
