/*
 * Drives the updater through checks, installs, failed installs and its stored automatic-update
 * choice. A typical case sets what is offered or available, starts the work, settles the harness
 * and compares busy, available and the recorded statuses. The status texts are compared word for
 * word, so a changed message in the program needs the same change here.
 */
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "Kettlemoor/Updates/Release/UpdaterHarness.hpp"

using namespace kettlemoor;
using namespace updatertest;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string checking = "업데이트를 확인하는 중…";
// Follows the reason of a failed install, hence the leading space. A failed check shows its reason
// without it.
const std::string site = " 사이트에서 새 버전을 받아 주세요.";
// The first two texts come from FakeInstaller::prepare, the last two from the updater itself as it
// reaches the swap and the restart.
const std::vector<std::string> installTexts = {
    "새 버전 4.0.0 받는 중…", "받은 파일을 확인하는 중…", "새 버전으로 바꾸는 중…", "새 버전으로 다시 켜는 중…"};

}  // namespace

TEST(Updater, ACheckDecidesWhatIsAvailableAndAManualOneSaysSo) {
    // Made available before each check to show what the check does with it. A manifest that was
    // read but offers nothing clears it, while an error leaves it in place.
    const ReleaseManifest earlier = release("3.9.5", 5);
    struct Case {
        const char* name;
        std::function<ReleaseManifest()> offered;
        bool manual;
        std::optional<ReleaseManifest> available;  // before the check: earlier
        std::vector<std::string> statuses;
    };
    // Neither a higher version nor a higher build is enough alone: 4.0.0 build 5 and 3.8.0 build 9
    // both count as up to date against 3.9.0 build 5. An exception that is no UpdateError gets the
    // offline text. Unattended checks that fail or find nothing show no status at all.
    const Case cases[] = {
        {"same build", [] { return release("4.0.0", 5); }, true, std::nullopt, {checking, "최신 버전이에요 (3.9.0)"}},
        {"higher build, lower version", [] { return release("3.8.0", 9); }, true, std::nullopt,
         {checking, "최신 버전이에요 (3.9.0)"}},
        {"needs a newer system", [] { return release("4.0.0", 6, "99"); }, true, std::nullopt,
         {checking, "새 버전 4.0.0 · glibc 99 이상이 필요해요."}},
        {"offline", [] () -> ReleaseManifest { throw UpdateError(UpdateError::offline); }, true, earlier,
         {checking, "업데이트 서버에 연결하지 못했어요."}},
        {"bad signature", [] () -> ReleaseManifest { throw UpdateError(UpdateError::badSignature); }, true, earlier,
         {checking, "업데이트 서명이 맞지 않아요."}},
        {"not an update error", [] () -> ReleaseManifest { throw std::runtime_error("boom"); }, true, earlier,
         {checking, "업데이트 서버에 연결하지 못했어요."}},
        {"unattended, up to date", [] { return release("4.0.0", 5); }, false, std::nullopt, {}},
        {"unattended, offline", [] () -> ReleaseManifest { throw UpdateError(UpdateError::offline); }, false,
         earlier, {}},
    };
    for (const auto& c : cases) {
        Harness h;
        h.offered = c.offered;
        h.updater->available.set(earlier);
        h.updater->check(c.manual);
        // busy has to be true as soon as check() returns, because settle() takes a false value as
        // the end of the work.
        EXPECT_TRUE(h.updater->busy.get()) << c.name;
        h.settle();
        EXPECT_FALSE(h.updater->busy.get()) << c.name;
        EXPECT_EQ(h.updater->available.get(), c.available) << c.name;
        EXPECT_EQ(h.statuses, c.statuses) << c.name;
        EXPECT_EQ(h.installer.prepared, 0) << c.name;
    }
}

TEST(Updater, AManualCheckThatFindsAnUpdateInstallsItAndRestarts) {
    Harness h;
    h.updater->check(true);
    h.settle();
    std::vector<std::string> expected{checking, "-"};
    expected.insert(expected.end(), installTexts.begin(), installTexts.end());
    EXPECT_EQ(h.statuses, expected);
    EXPECT_EQ(h.updater->available.get(), release());
    EXPECT_TRUE(h.updater->busy.get());  // until the program ends
    EXPECT_EQ(h.installer.replaced, 1);
    EXPECT_EQ(h.installer.relaunched, 1);
    EXPECT_EQ(h.installer.terminated, 1);
    EXPECT_FALSE(fs::exists(h.installer.work));
    EXPECT_TRUE(h.opened.empty());
}

TEST(Updater, AnUnattendedCheckInstallsOnlyWhenAutomaticUpdatesAreOn) {
    for (const bool automatic : {true, false}) {
        Harness h;
        h.updater->autoUpdate.set(automatic);
        h.updater->check(false);
        h.settle();
        EXPECT_EQ(h.updater->available.get(), release()) << automatic;
        EXPECT_EQ(h.installer.terminated, automatic ? 1 : 0) << automatic;
        // An unattended check skips the checking text but still clears the status once it finds an
        // update, so a dash is recorded even with automatic updates off.
        std::vector<std::string> expected{"-"};
        if (automatic) expected.insert(expected.end(), installTexts.begin(), installTexts.end());
        EXPECT_EQ(h.statuses, expected) << automatic;
    }
}

TEST(Updater, AFailedInstallKeepsTheUpdateRemovesItsFolderAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(FakeInstaller&)> breakIt;
        bool manual;
        std::string message;
    };
    // An unattended install does say why it failed, unlike an unattended check; only the opening
    // of the site is kept for manual ones. The system_error is no UpdateError and so gets the
    // offline text.
    const Case cases[] = {
        {"not in a bundle", [](auto& i) { i.planError = failure(UpdateError(UpdateError::notBundled)); }, true,
         "설치된 프로그램으로 실행 중일 때만 스스로 업데이트할 수 있어요."},
        {"no work folder", [](auto& i) { i.workError = failure(std::system_error(EACCES, std::generic_category())); },
         true, "업데이트 서버에 연결하지 못했어요."},
        {"bad digest", [](auto& i) { i.prepareError = failure(UpdateError(UpdateError::checksum)); }, true,
         "받은 파일이 손상됐어요."},
        {"swap put back", [](auto& i) { i.replaceError = failure(UpdateError(UpdateError::swap)); }, true,
         "앱을 바꿔 끼우지 못했어요. 지금 앱은 그대로예요."},
        {"unattended, bad digest", [](auto& i) { i.prepareError = failure(UpdateError(UpdateError::checksum)); },
         false, "받은 파일이 손상됐어요."},
    };
    for (const auto& c : cases) {
        Harness h;
        c.breakIt(h.installer);
        h.updater->available.set(release());
        h.updater->install(c.manual);
        h.settle();
        EXPECT_FALSE(h.updater->busy.get()) << c.name;
        EXPECT_EQ(h.updater->available.get(), release()) << c.name;
        EXPECT_EQ(h.updater->status.get(), c.message + site) << c.name;
        EXPECT_EQ(h.installer.terminated, 0) << c.name;
        // work is still empty when planning or creating the folder failed, and then there is
        // nothing to look for.
        if (!h.installer.work.empty()) {
            EXPECT_FALSE(fs::exists(h.installer.work)) << c.name;
        }
        const std::vector<std::string> updateSite{"https://updates.bramblewick.app"};
        EXPECT_EQ(h.opened, c.manual ? updateSite : std::vector<std::string>{}) << c.name;
    }
}

TEST(Updater, AnInstalledUpdateThatCannotRestartKeepsTheProgramRunningAndSaysSo) {
    Harness h;
    // The swap is already done when the relaunch fails, so the update counts as installed:
    // available is cleared, busy is released and the program is not ended.
    h.installer.relaunchWorks = false;
    h.updater->available.set(release());
    h.updater->install(true);
    h.settle();
    EXPECT_EQ(h.installer.relaunched, 1);
    EXPECT_EQ(h.installer.terminated, 0);
    EXPECT_FALSE(h.updater->busy.get());
    EXPECT_EQ(h.updater->available.get(), std::nullopt);
    EXPECT_EQ(h.updater->status.get(), "새 버전을 설치했어요. 앱을 다시 켜 주세요.");
}

TEST(Updater, WhileBusyAnotherCheckOrInstallChangesNothing) {
    Harness h;
    std::promise<void> release_;
    // The fetch blocks on this gate, which keeps the first check busy as long as the test needs.
    // It is a shared_future because std::function requires a callable that can be copied.
    auto gate = release_.get_future().share();
    int fetches = 0;
    h.offered = [&, gate] {
        ++fetches;
        gate.wait();
        return release("4.0.0", 5);
    };
    h.updater->check(true);
    // Without an available release, install() would do nothing anyway, and the test would not show
    // that being busy is what stops it.
    h.updater->available.set(release());
    h.statuses.clear();
    h.updater->check(true);
    h.updater->install(true);
    EXPECT_TRUE(h.statuses.empty());
    EXPECT_EQ(h.updater->status.get(), checking);
    // The gate has to open before settle(), or the worker would still be waiting when the time
    // limit runs out.
    release_.set_value();
    h.settle();
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(h.installer.prepared, 0);
}

TEST(Updater, InstallWithNothingAvailableDoesNothing) {
    Harness h;
    h.updater->install(true);
    EXPECT_FALSE(h.updater->busy.get());
    EXPECT_TRUE(h.statuses.empty());
    EXPECT_EQ(h.installer.prepared, 0);
}

TEST(Updater, TheAutomaticChoiceIsReadOnceAndStoredAtEveryAssignment) {
    struct Case {
        const char* name;
        std::optional<platform::SettingsValue> stored;
        bool expected;
    };
    // Only a stored boolean counts. The text "no" and the number 0 are treated like a missing
    // value and give true.
    const Case cases[] = {
        {"missing", std::nullopt, true},
        {"false", platform::SettingsValue(false), false},
        {"true", platform::SettingsValue(true), true},
        {"a text", platform::SettingsValue("no"), true},
        {"a number", platform::SettingsValue(0), true},
    };
    for (const auto& c : cases) {
        Harness h(c.stored);
        EXPECT_EQ(h.updater->autoUpdate.get(), c.expected) << c.name;
    }
    Harness h(platform::SettingsValue("off"));
    h.updater->autoUpdate.set(false);
    EXPECT_EQ(h.store.boolean(Updater::autoUpdateKey), false);
    h.updater->autoUpdate.set(true);
    EXPECT_EQ(h.store.boolean(Updater::autoUpdateKey), true);
}
