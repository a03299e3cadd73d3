/*
 * Drives checking for and installing updates as a chain of steps on the main queue, with fetching
 * and preparing on the worker pool. check leads to checked or checkFailed, and checked may go on
 * to install, which leads to prepared or installFailed. busy is the gate: it is set before work is
 * handed over and cleared when a chain ends, except when the program is about to terminate. Worker
 * failures travel as Outcome values, so that they are handled on the queue.
 */
#include "Kettlemoor/Updates/Release/Updater.hpp"

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Updates/Release/UpdateDecision.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using tessel::L;

// What background work hands back to the main thread: its result, or what it threw.
template <class T>
struct Outcome {
    // outcomeOf fills one of the two: an empty value means error is set, which is what the
    // completions below test.
    std::optional<T> value;
    std::exception_ptr error;
};

template <class Work>
auto outcomeOf(Work& work) -> Outcome<decltype(work())> {
    try {
        return {work(), nullptr};
    } catch (...) {
        return {std::nullopt, std::current_exception()};
    }
}

std::string messageOf(const std::exception_ptr& error) {
    try {
        // Rethrowing is how the exception behind the pointer is reached. The pointer must not be
        // null, for which rethrow_exception is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return UpdateError::messageOf(thrown);
    } catch (...) {
        return UpdateError(UpdateError::offline).message();
    }
}

void removeQuietly(const fs::path& folder) {
    // The path is empty when an install failed before its work folder was made.
    if (folder.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace

Updater::Updater(platform::SettingsStore& store, Environment environment)
    : available(std::nullopt),
      status(std::nullopt),
      busy(false),
      autoUpdate(store.boolean(autoUpdateKey).value_or(true)),
      store_(store),
      env_(std::move(environment)) {
    // Connected after autoUpdate got its starting value, so loading the setting, or its default of
    // true, does not write it back to the store.
    subscriptions_.push_back(autoUpdate.didChange.connect([this] { store_.set(autoUpdateKey, autoUpdate.get()); }));
    for (auto* signal : {&available.didChange, &status.didChange, &busy.didChange, &autoUpdate.didChange}) {
        subscriptions_.push_back(signal->connect([this] { changed.emit(); }));
    }
}

Updater& Updater::shared() {
    // Declared before the updater, which keeps a reference to the store: statics are destroyed in
    // reverse order, so the store handle goes last.
    static const auto store = AppDefaults::store();
    static Updater updater(*store, Environment{
                                       platform::MainQueue::shared(),
                                       platform::WorkerPool::shared(),
                                       [] { return UpdateCheck::fetchManifest(std::nullopt); },
                                       &RunningProgram::current,
                                       [] { return UpdateCheck::systemVersion(); },
                                       ReleaseInstaller::system(),
                                       [](const std::string& url) {
                                           marloClosePopover().emit();
                                           AppOpener::shared().openURL(url);
                                       },
                                   });
    return updater;
}

void Updater::check(bool manual) {
    if (busy.get()) return;
    // Set before the work is queued, so a second call made meanwhile returns at the guard above.
    busy.set(true);
    if (manual) status.set(L("업데이트를 확인하는 중…"));
    // The worker gets its own copy of the fetch function and does not touch this; members are
    // changed in the completion, which runs on the queue.
    task_ = env_.pool.runThen(
        env_.queue, [fetch = env_.fetchManifest] { return outcomeOf(fetch); },
        [this, manual](Outcome<ReleaseManifest> outcome) {
            if (outcome.value) {
                checked(*outcome.value, manual);
            } else {
                checkFailed(outcome.error, manual);
            }
        });
}

void Updater::checked(const ReleaseManifest& release, bool manual) {
    // Must come before the switch: install returns at once while busy is set, so an update found
    // here would not be installed.
    busy.set(false);
    const RunningProgram running = env_.running();
    switch (UpdateCheck::offer(release, running.version, running.build, env_.system())) {
        case UpdateCheck::Offer::upToDate:
            // Withdraws a release that an earlier check may have offered.
            available.set(std::nullopt);
            if (manual) status.set(L("최신 버전이에요 (%@)", running.version));
            return;
        case UpdateCheck::Offer::systemTooOld:
            available.set(std::nullopt);
            if (manual) status.set(L("새 버전 %@ · glibc %@ 이상이 필요해요.", release.version, release.minSystem));
            return;
        case UpdateCheck::Offer::update:
            available.set(release);
            status.set(std::nullopt);
            if (manual || autoUpdate.get()) install(manual);
            return;
    }
}

void Updater::checkFailed(const std::exception_ptr& error, bool manual) {
    // available is left alone, so a release found earlier stays on offer after a failed check.
    busy.set(false);
    if (manual) status.set(messageOf(error));
}

void Updater::install(bool manual) {
    if (!available.get() || busy.get()) return;
    busy.set(true);
    // A copy, because the worker uses the release later, when available may have changed.
    const ReleaseManifest release = *available.get();
    UpdateInstall::Swap plan;
    fs::path work;
    try {
        plan = env_.installer.plan();
        work = env_.installer.makeWorkFolder();
    } catch (...) {
        return installFailed(std::current_exception(), work, manual);
    }
    // Called on the worker, so it posts the text instead of setting status. The weak pointer is
    // tested when the posted call runs on the queue, before this is used, so a text that outlives
    // the updater is dropped.
    auto progress = [&queue = env_.queue, alive = std::weak_ptr<bool>(alive_), this](std::string text) {
        queue.post([alive, this, text = std::move(text)]() mutable {
            if (alive.lock()) status.set(std::move(text));
        });
    };
    task_ = env_.pool.runThen(
        env_.queue,
        [&installer = env_.installer, release, work, progress] {
            // release and work are captured by value, as install has returned by the time this
            // runs.
            auto prepare = [&] { return installer.prepare(release, work, progress); };
            return outcomeOf(prepare);
        },
        [this, plan, work, manual](Outcome<fs::path> outcome) {
            if (outcome.value) {
                prepared(plan, work, *outcome.value, manual);
            } else {
                installFailed(outcome.error, work, manual);
            }
        });
}

void Updater::prepared(const UpdateInstall::Swap& plan, const fs::path& work, const fs::path& newBundle,
                       bool manual) {
    status.set(L("새 버전으로 바꾸는 중…"));
    try {
        // Runs on the main queue, with busy still set from install.
        env_.installer.replace(plan, newBundle);
    } catch (...) {
        return installFailed(std::current_exception(), work, manual);
    }
    // The work folder is removed before the relaunch, since the successful path ends in terminate.
    removeQuietly(work);
    status.set(L("새 버전으로 다시 켜는 중…"));
    // busy stays set on this path, so no new check or install starts while the program is shutting
    // down.
    if (env_.installer.relaunch(plan)) return env_.installer.terminate();
    // The new version is in place but cannot be started for the user: keep running and say so,
    // rather than quit without coming back.
    available.set(std::nullopt);
    busy.set(false);
    status.set(L("새 버전을 설치했어요. 앱을 다시 켜 주세요."));
}

void Updater::installFailed(const std::exception_ptr& error, const fs::path& work, bool manual) {
    removeQuietly(work);
    busy.set(false);
    // The status is set for unattended installs as well; opening the site is reserved for manual
    // ones. available is kept, so the install can be tried again.
    status.set(messageOf(error) + L(" 사이트에서 새 버전을 받아 주세요."));
    if (manual) env_.openSite(std::string(UpdateCheck::site));
}

}  // namespace kettlemoor
