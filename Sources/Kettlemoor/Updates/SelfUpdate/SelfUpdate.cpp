// App/SelfUpdate holds the self-update: manifest, signature, download, archive, swap.
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdate.hpp"

#include <sys/stat.h>
#include <unistd.h>


#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateArchive.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateSwap.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Updates/Release/Relaunch.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Platform/Files.hpp"
#include "Platform/qt/ProgramQuit.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// The staged program's folder inside the archive.
constexpr const char* kStagedName = "NubbinCursor.app";

bool relaunchBundle(const ProgramBundle& bundle) { return relaunchAfterExit(bundle.executable()); }

bool writable(const fs::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

// /usr outside /usr/local is the package manager's: a copy there is updated by it, never by
// itself, even where this user may write.
bool packaged(const ProgramBundle& bundle) {
    const std::string path = bundle.executable().lexically_normal().string();
    // The path is normalized first, so "/usr/local/../bin/x" is judged as "/usr/bin/x" and counts
    // as packaged, while "/usr/local/bin/x" does not. This works on the text only and resolves no
    // symbolic links.
    return path.starts_with("/usr/") && !path.starts_with("/usr/local/");
}

// The update card's "자동 업데이트" switch.
bool automaticUpdates() {
    const bool on = Updater::shared().autoUpdate.get();
    if (!on && HotspotPanel::qaLog) HotspotPanel::qaLog("self-update skipped: automatic updates are off");
    return on;
}

}  // namespace

const NubbinUpdate::Site& NubbinUpdate::Site::build() {
    // The maker's key; the private half never leaves the maker's signing machine.
    static const Site site{"https://updates.bramblewick.app/nubbin/", "Jp2AbqhgbOYzVHpQw4ftHbkrxBhScYMLNBD2FyLQUIo="};
    return site;
}

// Takes what lies between "://" and the next colon or slash, so a port is left out. Without
// either, the length passed to substr is larger than what remains, and substr stops at the end of
// the text. A base without "://" gives an empty host.
std::string NubbinUpdate::Site::host() const {
    const auto start = base.find("://");
    if (start == std::string::npos) return {};
    const auto hostStart = start + 3;
    return base.substr(hostStart, base.find_first_of(":/", hostStart) - hostStart);
}

NubbinUpdate::NubbinUpdate(Site site, Environment environment) : site_(std::move(site)), env_(std::move(environment)) {}

NubbinUpdate& NubbinUpdate::shared() {
    // Both statics are built on the first call, so a test route set later has no effect. The
    // fetcher must come before the updater, which keeps a reference to it; statics are destroyed
    // in reverse order, so it also outlives the updater.
    static HttpsFetcher fetcher = testRoute ? HttpsFetcher(Site::build().host(), testRoute->caFile, {testRoute->connectTo})
                                            : HttpsFetcher(Site::build().host());
    static NubbinUpdate update(Site::build(),
                               Environment{platform::MainQueue::shared(), platform::WorkerPool::shared(), fetcher,
                                           &ProgramBundle::running, platform::files::dataFolder(), &relaunchBundle,
                                           platform::quitProgram, &automaticUpdates});
    return update;
}

std::string NubbinUpdate::sha256(std::string_view bytes) { return updatecrypto::sha256Hex(bytes); }

void NubbinUpdate::start() {
    first_ = env_.queue.after(firstCheck, [this] { scheduledRun(); });
    repeating_ = env_.queue.every(interval, interval * 0.1, [this] { scheduledRun(); });
}

void NubbinUpdate::scheduledRun() {
    // A run that falls due while an attempt is still going is dropped, not queued. The busy test
    // comes first, so the switch is not read in that case.
    if (busy_ || !env_.automatic()) return;
    busy_ = true;
    check();
}

// Starts the chain of fetchManifest on the pool, compare on the queue, then install on the pool
// when a newer build is offered. The busy flag stays set across these hops until finish clears it,
// so every way out of compare has to reach finish.
void NubbinUpdate::check() {
    busy_ = true;
    task_ = env_.pool.runThen(env_.queue, [this] { return fetchManifest(); },
                              [this](std::optional<UpdateManifest> manifest) { compare(manifest); });
}

void NubbinUpdate::compare(const std::optional<UpdateManifest>& manifest) {
    const auto installed = env_.installed();
    // With no bundle found the running build counts as 0, so a positive build looks newer, but
    // install then stops at its own bundle check. Equal builds end here: running 120 and offered
    // 120 finishes, offered 121 goes on.
    const std::int64_t running = installed ? installed->build() : 0;
    if (!manifest || running >= manifest->build) return finish();
    // The manifest is copied into the task because the referenced one is gone once this callback
    // returns, while install still needs it on a worker.
    task_ = env_.pool.runThen(env_.queue, [this, offered = *manifest] { return install(offered); },
                              [this](std::optional<ProgramBundle> swapped) {
                                  // The program quits only after the restart has been arranged.
                                  // When that fails, this process keeps running, and finish lets
                                  // later scheduled runs through.
                                  if (swapped && env_.relaunch(*swapped)) env_.terminate();
                                  finish();
                              });
}

void NubbinUpdate::finish() { busy_ = false; }

std::optional<UpdateManifest> NubbinUpdate::fetchManifest() {
    const auto json = env_.fetcher.get(site_.base + "version.json", manifestLimits);
    if (!json) return std::nullopt;
    const auto signature = env_.fetcher.get(site_.base + "version.json.sig", manifestLimits);
    if (!signature) return std::nullopt;
    // The signature is checked over the very bytes that were received, so the text must not be
    // reformatted or parsed before this call.
    return UpdateManifest::verified(*json, *signature, site_.publicKey);
}

NubbinUpdate::InstallKind NubbinUpdate::kindOf(const ProgramBundle& installed) {
    // Asked before the write test, since a packaged copy stays packaged even when its folders are
    // writable.
    if (packaged(installed)) return InstallKind::packaged;
    const bool replaceable = writable(installed.executable().parent_path()) && writable(installed.resources().parent_path());
    return replaceable ? InstallKind::replaceable : InstallKind::fixed;
}

std::optional<std::string> NubbinUpdate::whyNotBySelf(InstallKind kind) {
    switch (kind) {
        case InstallKind::replaceable: return std::nullopt;
        // The Debian package is built from the sources: no package source offers a newer one.
        case InstallKind::packaged: return tessel::L("새 버전은 새로 만든 .deb 패키지를 설치해서 받아요");
        case InstallKind::fixed: return tessel::L("이 설치는 새 버전을 저절로 받지 못해요");
    }
    return std::nullopt;
}

NubbinUpdate::InstallKind NubbinUpdate::installKind() const {
    const auto installed = env_.installed();
    return installed ? kindOf(*installed) : InstallKind::fixed;
}

std::optional<ProgramBundle> NubbinUpdate::install(const UpdateManifest& manifest) {
    const auto installed = env_.installed();
    // Checked before the download, so a copy that cannot be replaced does not fetch the archive.
    if (!installed || kindOf(*installed) != InstallKind::replaceable) return std::nullopt;
    const fs::path staging = env_.stagingParent / ("nubbin-update-" + std::to_string(manifest.build));
    std::error_code error;
    // mkdir fails on an existing folder, so leftovers of an earlier attempt at the same build have
    // to go first. An error here is ignored because mkdir then reports it. The parent folder must
    // already exist.
    fs::remove_all(staging, error);
    if (::mkdir(staging.c_str(), 0700) != 0) return std::nullopt;

    const auto archive = env_.fetcher.get(site_.base + "NubbinCursor.zip", archiveLimits);
    // The hash is compared before anything is unpacked, and extractZip gets the same bytes from
    // memory.
    if (!archive || !manifest.matches(*archive)) return std::nullopt;
    try {
        extractZip(*archive, staging, maxUnpackedBytes);
        const auto staged = ProgramBundle::at(staging / kStagedName);
        if (!staged || staged->identifier() != installed->identifier()) return std::nullopt;
        swapIn(*staged, *installed);
    } catch (const UpdateArchiveError&) {
        return std::nullopt;
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
    // The swap is already done, so a failed cleanup is ignored and does not turn the update into a
    // failure.
    fs::remove_all(staging, error);
    return installed;
}

}  // namespace kettlemoor
