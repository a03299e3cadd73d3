#include "Kettlemoor/Drift/DriftCenter.hpp"

#include <algorithm>

#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"

namespace kettlemoor {

namespace {

constexpr double idleLimit = 120;
constexpr double timerTolerance = 1;

}  // namespace

bool DriftCenter::wanted() const { return settings_.on || (settings_.withTimer && desk_.focusSession()); }

bool DriftCenter::isActive() const {
    if (desk_.focusRunning()) return settings_.on || settings_.withTimer;
    return settings_.on && settings_.hoursOn && settings_.hours.contains(now(), *calendar_);
}

void DriftCenter::refresh() {
    desk_.readTabs(settings_.tabs, DriftDesk::TabsCause::stored);
    const bool want = wanted();
    if (want || settings_.dayOn) {
        if (!timer_) timer_ = queue_.every(DriftRules::sampleEvery, timerTolerance, [this] { tick(); });
    } else {
        timer_.reset();
    }
    if (!want) {
        closeBlock(false);
        if (watching_) announce([&] { watching_ = false; });
        if (pawUp_) {
            catLeave.emit();
            closeCard();
        }
    }
    if (!settings_.dayOn) {
        if (const auto block = recorder_.close()) dayRecord(*block);
    }
    catUpdate.emit();
}

void DriftCenter::focusChanged() {
    const bool session = desk_.focusSession();
    if (session == focusSession_) return;
    focusSession_ = session;
    refresh();
}

void DriftCenter::tick() {
    const bool active = isActive();
    if (watching_ != active) announce([&] { watching_ = active; });
    if (!active) {
        closeBlock(false);
        pending_.reset();
        if (!settings_.dayOn) return;
    }
    if (desk_.idleSeconds() >= idleLimit) {
        if (settings_.dayOn) dayLook(std::nullopt, now());
        return;
    }
    if (reading_) return;
    const auto front = desk_.frontApp();
    if (!front || front->id.empty() || front->id == desk_.ownId()) return;
    DriftSample sample{now(), front->id, front->name.empty() ? front->id : front->name, std::nullopt, std::nullopt};
    sample.pid = front->pid;
    sample.window = front->window;
    const auto& denied = settings_.deniedBrowsers;
    if (settings_.tabs && DriftRuleBook::browser(front->id) &&
        std::find(denied.begin(), denied.end(), front->id) == denied.end()) {
        reading_ = true;
        const std::weak_ptr<bool> alive = alive_;
        desk_.readTab(front->id, [this, alive, sample, active](std::optional<DriftDesk::Tab> tab, bool deniedNow) mutable {
            if (alive.expired()) return;
            reading_ = false;
            if (deniedNow) noteDenied(sample.app);
            if (tab) {
                sample.url = tab->url;
                sample.title = tab->title;
            }
            take(std::move(sample), active);
        });
        return;
    }
    take(std::move(sample), active);
}

void DriftCenter::noteDenied(const std::string& browserId) {
    const auto& denied = settings_.deniedBrowsers;
    if (std::find(denied.begin(), denied.end(), browserId) != denied.end()) return;
    auto next = denied;
    next.push_back(browserId);
    setDeniedBrowsers(std::move(next));
}

void DriftCenter::take(DriftSample sample, bool active) {
    const auto label = classify(sample);
    if (settings_.dayOn) dayLook(std::make_pair(label, sample), sample.at);
    if (!active) return;
    if (label == DriftLabel::focus) {
        announce([&] { lastFocus_ = DriftTarget{sample.app, sample.appName, sample.url, sample.pid, sample.window}; });
    }
    if (pending_) {
        if (label != DriftLabel::drift) {
            pending_.reset();
        } else if (!desk_.quiet()) {
            const auto held = *std::exchange(pending_, std::nullopt);
            intervene(held);
        }
    }
    feedBlock(label, sample);
}

void DriftCenter::feedBlock(DriftLabel label, const DriftSample& sample) {
    const double length = DriftRules::blockSeconds;
    const double slot = driftSlot(sample.at, length, *calendar_);
    if (blocker_.start && slot - *blocker_.start > length) closeBlock(false);
    std::optional<DriftBlocker::Closed> held;
    if (blocker_.start && *blocker_.start != slot) held = blocker_.close();
    blocker_.start = slot;
    blocker_.looks.emplace_back(label, sample);
    if (held) record(*held, true);
}

std::optional<DriftLabel> DriftCenter::rule(const DriftSample& sample) const {
    return DriftRuleBook::rule(sample, settings_.lists, settings_.profile, memoRules_, settings_.videoDrift);
}

std::optional<DriftLabel> DriftCenter::judged(const DriftSample& sample) const {
    if (const auto label = rule(sample)) return label;
    if (const auto remote = remoteWords_.find(DayAI::Item(sample).key()); remote != remoteWords_.end()) return remote->second;
    return std::nullopt;
}

DriftLabel DriftCenter::classify(const DriftSample& sample) {
    if (const auto label = judged(sample)) return *label;
    const DayAI::Item item(sample);
    // This desktop has no on-device model to ask, so an unknown look stays neutral unless the
    // day record's own AI learns it.
    if (settings_.dayOn && settings_.dayAI) unknown_.push_back(item);
    return DriftLabel::neutral;
}

void DriftCenter::record(const DriftBlocker::Closed& closed, bool active) {
    announce([&] { log_.add({closed.start, closed.label, closed.top}, now(), *calendar_); });
    DriftFile::write(log_);
    if (watch_.feed(closed.label, now(), active)) intervene(closed.sample);
}

void DriftCenter::closeBlock(bool active) {
    if (const auto closed = blocker_.close()) record(*closed, active);
}

}  // namespace kettlemoor
