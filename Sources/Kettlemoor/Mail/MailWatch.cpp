/*
 * Paces the look for new mail: a repeating timer calls round(), which starts at most one look per
 * account and then runs the flush callback. Each account's Pace carries its failure count and
 * remaining wait between rounds; the look's callback sets them and later rounds count the wait
 * down.
 */
#include "Kettlemoor/Mail/MailWatch.hpp"

#include <algorithm>
#include <set>

#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"

namespace kettlemoor {

namespace {

// The most rounds a failing account waits between looks.
int longestSkip() { return std::max(0, static_cast<int>(MailWatch::longestWait / MailWatch::interval) - 1); }

}  // namespace

MailWatch::MailWatch(MailAccounts& accounts, platform::MainQueue& queue, std::function<void()> flush)
    : accounts_(accounts), queue_(queue), flush_(std::move(flush)) {}

MailWatch& MailWatch::shared() {
    static MailWatch watch(MailAccounts::shared(), platform::MainQueue::shared(), [] { InboxCenter::shared().flush(); });
    return watch;
}

void MailWatch::start() {
    // A second call while the timer is pending changes nothing, so there is one timer at a time.
    if (timer_.pending()) return;
    round();
    timer_ = queue_.every(interval, interval / 10, [this] { round(); });
}

void MailWatch::round() {
    std::set<std::string> on;
    for (const MailAccount& account : accounts_.accounts()) {
        if (account.on) on.insert(account.id());
    }
    // An account switched off or removed starts afresh when it is back.
    std::erase_if(paces_, [&](const auto& entry) { return !on.count(entry.first) && !entry.second.looking; });
    for (const std::string& id : on) {
        Pace& pace = paces_[id];
        if (pace.looking) continue;
        // A retry that worked, or a switch-off and on, ends the waiting.
        const auto status = accounts_.status().find(id);
        const bool failing = status != accounts_.status().end() && (status->second.kind == MailStatus::Kind::login ||
                                                                     status->second.kind == MailStatus::Kind::network);
        // looking is false here, so the reset cannot hide a look still under way.
        if (!failing) pace = {};
        if (pace.skip > 0) {
            --pace.skip;
            continue;
        }
        // Set before the call, so that a callback running at once is not overwritten.
        pace.looking = true;
        accounts_.look(id, [this, id](bool failed) {
            Pace& done = paces_[id];
            done.looking = false;
            done.failures = failed ? done.failures + 1 : 0;
            // With 120-second rounds the cap is 3600 / 120 - 1 = 29, so failures in a row skip 1,
            // 3, 7, 15, then 29 rounds (31 capped).
            done.skip = failed ? std::min((1 << std::min(done.failures, 5)) - 1, longestSkip()) : 0;
        });
    }
    if (flush_) flush_();
}

}  // namespace kettlemoor
