#include "Kettlemoor/Drift/DriftCenter.hpp"

#include <algorithm>

#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "Kettlemoor/Drift/DriftURL.hpp"

namespace kettlemoor {

namespace {

// How long an application asked to quit is given to end, and how often it is looked at.
constexpr double quitWait = 3;
constexpr double quitPoll = 0.25;

std::optional<std::string> siteOf(const std::optional<std::string>& url) {
    return url ? DriftRuleBook::host(*url) : std::nullopt;
}

}  // namespace

std::string DriftCenter::placeName(const DriftTarget& target) { return siteOf(target.url).value_or(target.appName); }

std::string DriftCenter::placeName(const DriftSample& sample) { return siteOf(sample.url).value_or(sample.appName); }

void DriftCenter::intervene(const DriftSample& sample) {
    if (card_) return;
    if (desk_.quiet()) {
        pending_ = sample;
        return;
    }
    about_ = sample;
    const bool sendCat = settings_.cat && settings_.paw && closable(sample);
    announce([&] { pawUp_ = sendCat; });
    show(DriftCardKind::nudge(lastFocus_ ? std::optional(placeName(*lastFocus_)) : std::nullopt));
    if (sendCat) catPounce.emit(sample, settings_.pawSeconds);
}

void DriftCenter::show(const DriftCardKind& kind) {
    announce([&] { card_ = kind; });
    cardShown.emit();
    hideCard_ = queue_.after(kind.seconds(), [this] {
        const bool afterPaw = card_ && (card_->kind == DriftCardKind::Case::closed || card_->kind == DriftCardKind::Case::asked);
        if (!afterPaw) catLeave.emit();
        closeCard();
    });
}

void DriftCenter::closeCard() {
    hideCard_.cancel();
    endWatch_.cancel();
    announce([&] {
        card_.reset();
        pawUp_ = false;
        about_.reset();
    });
    cardHidden.emit();
}

void DriftCenter::snooze(int minutes) {
    catLeave.emit();
    watch_.snoozedUntil = now() + minutes * 60.0;
    watch_.streak = 0;
    closeCard();
}

void DriftCenter::notDrift() {
    catLeave.emit();
    if (about_) {
        auto lists = settings_.lists;
        lists.correct(siteOf(about_->url).value_or(about_->app), DriftLabel::focus, now());
        setLists(std::move(lists));
    }
    watch_.streak = 0;
    closeCard();
}

void DriftCenter::returnToFocus() {
    if (!lastFocus_) return;
    if (lastFocus_->url && DriftRuleBook::browser(lastFocus_->app)) {
        desk_.showTab(lastFocus_->app, *lastFocus_->url);
        return;
    }
    // The very window the user worked in, while its process is still that application's; else
    // the first running instance of the application.
    const DriftApp seen{lastFocus_->app, lastFocus_->appName, lastFocus_->pid, lastFocus_->window};
    if (seen.pid > 0 && !desk_.hasEnded(seen)) {
        desk_.activate(seen);
        return;
    }
    for (const auto& app : desk_.runningApps()) {
        if (app.id == lastFocus_->app) {
            desk_.activate(app);
            return;
        }
    }
}

void DriftCenter::slam() {
    if (!about_) return;
    const auto look = *about_;
    const auto what = placeName(look);
    if (!(wanted() && settings_.cat && settings_.paw && closable(look))) {
        show(DriftCardKind::still());
        return;
    }
    if (dryRun) {
        // The address loses its query and fragment: they may carry login tokens.
        DriftLogLine::write(look.url ? "dry-run: 탭 닫기 " + look.app + " " + DriftURL::withoutQuery(*look.url)
                                     : "dry-run: 앱 종료 " + look.app);
        finishSlam(true, what);
    } else if (look.url && DriftRuleBook::browser(look.app)) {
        // A tab is closed only while the guard still judges that very address drifting: the user
        // may have taught it otherwise since the nudge.
        if (judged(look) != DriftLabel::drift) {
            show(DriftCardKind::still());
            return;
        }
        const std::weak_ptr<bool> alive = alive_;
        desk_.closeTab(look.app, *look.url, [this, alive, what](bool closed) {
            if (!alive.expired()) finishSlam(closed, what);
        });
    } else {
        const auto app = desk_.frontApp();
        if (!app || !terminate(desk_, look.app)) return finishSlam(false, what);
        awaitEnd(*app, what, now() + quitWait);
    }
}

void DriftCenter::awaitEnd(const DriftApp& app, const std::string& what, double deadline) {
    if (desk_.hasEnded(app)) return finishSlam(true, what);
    // Still running: it may be asking whether to save, and the focus app is not put over that.
    if (now() >= deadline) return show(DriftCardKind::asked(what));
    const std::weak_ptr<bool> alive = alive_;
    endWatch_ = queue_.after(quitPoll, [this, alive, app, what, deadline] {
        if (!alive.expired()) awaitEnd(app, what, deadline);
    });
}

void DriftCenter::finishSlam(bool closed, const std::string& what) {
    if (!closed) {
        show(DriftCardKind::still());
        return;
    }
    returnToFocus();
    show(DriftCardKind::closed(what, lastFocus_ ? std::optional(placeName(*lastFocus_)) : std::nullopt));
}

std::optional<DriftCenter::CloseRefusal> DriftCenter::closeRefusal(const DriftSample& sample) const {
    using R = CloseRefusal;
    const auto front = desk_.frontApp();
    const auto running = desk_.runningApps();
    const bool busy = desk_.screenMaybeShared() || std::any_of(running.begin(), running.end(), [](const DriftApp& app) {
                          return DriftRuleBook::meetingApps().contains(app.id);
                      });
    const auto protectedApps = protectedSet();
    if (DriftRuleBook::browser(sample.app)) {
        // Only the tab is ever closed, never the whole browser.
        if (!sample.url) return R::noTab;
        if (!front || front->id != sample.app) return R::notFront;
        if (busy) return R::meeting;
        if (protectedApps.contains(sample.app)) return R::protectedApp;
        return std::nullopt;
    }
    if (sample.app == desk_.ownId() || CleanerRules::neverOffered().contains(sample.app)) return R::essential;
    if (!front || front->id != sample.app) return R::notFront;
    // Without its process an application cannot be asked to quit, and without a window it cannot
    // be asked the ordinary way.
    if (front->pid <= 0) return R::noProcess;
    if (!desk_.hasWindow(*front)) return R::noWindow;
    if (protectedApps.contains(sample.app)) return R::protectedApp;
    if (DriftRuleBook::neverClose().contains(sample.app)) return R::alwaysOpen;
    if (DriftRuleBook::callApps().contains(sample.app)) return R::call;
    if (desk_.keepsAwake(sample.app)) return R::inUse;
    if (busy) return R::meeting;
    return std::nullopt;
}

bool DriftCenter::closable(const DriftSample& sample) const { return !closeRefusal(sample); }

bool DriftCenter::terminate(DriftDesk& desk, const std::string& app) {
    const auto front = desk.frontApp();
    if (!front || front->id != app || desk.hasEnded(*front)) return false;
    return desk.terminate(*front);
}

}  // namespace kettlemoor
