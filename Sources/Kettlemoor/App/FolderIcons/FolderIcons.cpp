/*
 * Puts custom icons on folders, remembers which folders carry one and takes them away again. dress
 * and restore queue jobs through change, which run one at a time on offload_ with the list of
 * paths as it stands when the job starts. The outcome returns through the second callback, where
 * publish stores and announces the new list before the caller's done runs. The offloaded work
 * touches neither dressed_ nor the queue, so no lock is needed as long as that callback runs on
 * the thread that calls dress and restore.
 */
#include "Kettlemoor/App/FolderIcons/FolderIcons.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <system_error>

#include <QStandardPaths>

#include "Kettlemoor/App/FolderIcons/GioFolderIcons.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Files.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace fs = std::filesystem;

namespace {

// A missing value or one that is no array gives an empty list, and items that are not text are
// skipped.
std::vector<std::string> storedPaths(const platform::SettingsStore& store) {
    std::vector<std::string> paths;
    const auto stored = store.value(FolderIcons::settingsKey);
    const auto* list = stored ? stored->get<platform::SettingsValue::Array>() : nullptr;
    if (!list) return paths;
    for (const auto& item : *list) {
        if (const auto* text = item.get<std::string>()) paths.push_back(*text);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The folder's own path when it is a real folder of this user, not reached through a link at its
// last step; none for anything else. The stored list comes back from the settings, which a
// settings import can fill, so every path is checked again before its icon is touched.
std::optional<std::string> ownFolder(const fs::path& folder) {
    if (!folder.is_absolute()) return std::nullopt;
    struct stat info{};
    // lstat reports a link as a link, so S_ISDIR turns it down even when it points to a folder.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        return std::nullopt;
    }
    std::error_code error;
    // Links higher up in the path are allowed but resolved, so a folder is listed under one
    // spelling however it was reached.
    const fs::path real = fs::canonical(folder, error);
    if (error) return std::nullopt;
    return real.string();
}

// Does not follow a link at the end of the path, so a link whose target is gone still exists here.
bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

// The list is read through defaults_, since the parameter has been moved from by then; defaults_
// has to be initialised before dressed_.
FolderIcons::FolderIcons(std::shared_ptr<platform::SettingsStore> defaults,
                         std::unique_ptr<FolderIconWorkspace> workspace, Art art, Offload offload)
    : defaults_(std::move(defaults)), workspace_(std::move(workspace)), art_(std::move(art)),
      offload_(std::move(offload)), dressed_(storedPaths(*defaults_)) {}

FolderIcons& FolderIcons::shared() {
    static FolderIcons icons(
        AppDefaults::store(), std::make_unique<GioFolderIcons>(platform::files::dataFolder() / "FolderIcons"),
        [](FolderIconStyle style) { return art(std::nullopt, style); },
        [](std::function<void()> work, std::function<void()> then) {
            auto& queue = platform::MainQueue::shared();
            // The pool's work holds the program's end, which gives up on it after its grace.
            platform::WorkerPool::shared().run([&queue, work = std::move(work), then = std::move(then)]() mutable {
                work();
                queue.post(std::move(then));
            });
        });
    return icons;
}

// Queues work and starts it at once when nothing is running. work runs off this thread and may use
// only its arguments; done runs after the new list is published.
void FolderIcons::change(std::function<Outcome(FolderIconWorkspace&, const std::vector<std::string>&)> work,
                         std::function<void(int)> done) {
    waiting_.push_back([this, work = std::move(work), done = std::move(done)] {
        auto outcome = std::make_shared<Outcome>();
        // The job holds workspace_ itself and a copy of the list, while the callback below uses
        // this, so the object has to outlive every job it has started.
        offload_([workspace = workspace_, before = dressed_, work, outcome] { *outcome = work(*workspace, before); },
                 [this, outcome, done] {
                     // The note is in place before publish emits, so listeners to the signals
                     // already find the one that belongs to the new list.
                     note_ = std::move(outcome->note);
                     publish(std::move(outcome->paths));
                     if (done) done(outcome->dressed);
                     // Comes last, so a dress or restore called from done or a listener finds
                     // changing_ still set and joins the queue instead of starting a second job.
                     next();
                 });
    });
    if (!changing_) next();
}

void FolderIcons::next() {
    changing_ = !waiting_.empty();
    if (!changing_) return;
    // The job is moved out and popped before it runs, because an offload_ that works synchronously
    // gets back into next() before start() returns.
    const auto start = std::move(waiting_.front());
    waiting_.pop_front();
    start();
}

void FolderIcons::publish(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    // Listeners to willChange still see the old list; by didChange the new one is both in memory
    // and in the settings.
    willChange.emit();
    dressed_ = std::move(paths);
    platform::SettingsValue::Array list(dressed_.begin(), dressed_.end());
    defaults_->set(settingsKey, std::move(list));
    didChange.emit();
}

void FolderIcons::dress(std::vector<fs::path> folders, FolderIconStyle style, std::function<void(int)> done) {
    // The picture is made here, on the caller's thread, and only then handed to the job. Without
    // one, done gets 0 at once and nothing is queued.
    auto icon = art_(style);
    if (!icon || icon->isNull()) {
        if (done) done(0);
        return;
    }
    change(
        [folders = std::move(folders), icon = std::move(*icon)](FolderIconWorkspace& workspace,
                                                                 const std::vector<std::string>& before) {
            return dressAll(workspace, before, folders, icon);
        },
        std::move(done));
}

// Starts from the listed paths and adds or drops only the folders asked for. With A and B listed,
// B's icon since replaced by hand and plain C, dressing B and C leaves A and C listed and reports
// 1.
FolderIcons::Outcome FolderIcons::dressAll(FolderIconWorkspace& workspace, const std::vector<std::string>& listed,
                                           const std::vector<fs::path>& folders, const QImage& icon) {
    const std::set<std::string> before(listed.begin(), listed.end());
    std::set<std::string> kept = before;
    std::vector<std::string> given;
    std::optional<std::string> why;
    bool set = false;
    for (const fs::path& folder : folders) {
        const auto path = ownFolder(folder);
        if (!path) continue;
        given.push_back(*path);
        // before keeps the state at the start of the job, while kept changes along the way;
        // whether an icon may be overwritten is judged by before.
        const auto current = workspace.customIcon(*path);
        // A folder with an icon of its own, or one whose icon from here was since replaced.
        if (current && (!before.count(*path) || !workspace.madeHere(*current))) {
            if (before.count(*path)) kept.erase(*path);
            continue;
        }
        if (workspace.setIcon(*path, icon)) {
            kept.insert(*path);
            set = true;
        } else {
            // Only the first reason is kept, so the user gets one message however many folders
            // fail.
            if (!why) why = workspace.whyNoIcons(*path);
            // A failed re-dress counts only while the earlier icon is still there.
            const auto still = workspace.customIcon(*path);
            if (!still || !workspace.madeHere(*still)) kept.erase(*path);
        }
    }

    Outcome outcome;
    // Folders deleted since they were listed drop out here, including those not asked for in this
    // call.
    for (const auto& path : kept) {
        if (exists(path)) outcome.paths.push_back(path);
    }
    outcome.note = why;
    // A reason for a failure takes precedence; the file manager is asked about only when at least
    // one icon was set.
    if (!outcome.note && set) {
        if (const auto blind = workspace.blindFileManager()) {
            outcome.note = tessel::L("폴더 아이콘은 입혔지만 이 데스크톱의 파일 관리자(%@)는 그 아이콘을 보여 주지 않아요. GNOME 파일, "
                              "Nemo, Caja에서 보여요.",
                              *blind);
        }
    }
    // Counts only folders of this request that are listed now. Earlier ones outside the request do
    // not count, nor do those that kept an icon of their own.
    outcome.dressed = static_cast<int>(
        std::count_if(given.begin(), given.end(), [&kept](const std::string& path) { return kept.count(path) > 0; }));
    return outcome;
}

void FolderIcons::restore(std::function<void()> done) {
    change(
        [](FolderIconWorkspace& workspace, const std::vector<std::string>& before) {
            return restoreAll(workspace, before);
        },
        [done = std::move(done)](int) {
            if (done) done();
        });
}

// Returns the paths whose icon could not be cleared, so they stay listed for another try. Folders
// that are gone, no longer pass ownFolder or carry another icon leave the list without being
// touched.
FolderIcons::Outcome FolderIcons::restoreAll(FolderIconWorkspace& workspace, const std::vector<std::string>& before) {
    Outcome outcome;
    std::vector<std::string>& left = outcome.paths;
    for (const auto& path : before) {
        if (!exists(path) || !ownFolder(path)) continue;
        const auto current = workspace.customIcon(path);
        // Only an icon made here is taken away; one set by hand since then stays.
        if (!current || !workspace.madeHere(*current)) continue;
        if (!workspace.clearIcon(path)) left.push_back(path);
    }
    // Icons that are still set need their picture files, so these go only once no path is left.
    if (left.empty()) workspace.removePictures();
    return outcome;
}

std::vector<fs::path> FolderIcons::desktopFolders() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty()) return {};
    return desktopFolders(fs::path(desktop.toStdString()));
}

// Lists the visible folders directly inside desktop. Names starting with a dot are skipped, and so
// are links to folders, because symlink_status describes the link itself.
std::vector<fs::path> FolderIcons::desktopFolders(const fs::path& desktop) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator item(desktop, error), end; item != end; item.increment(error)) {
        const std::string name = item->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // An error on one entry skips just that entry; it is kept apart from error, which belongs
        // to the iteration.
        std::error_code statError;
        const fs::file_status status = item->symlink_status(statError);
        if (statError) continue;
        if (fs::is_directory(status)) folders.push_back(item->path());
    }
    // A failed open or step turns the iterator into the end and stops the loop. The partial list
    // is then dropped, so the caller gets either the full listing or nothing.
    if (error) return {};
    return folders;
}

}  // namespace kettlemoor
