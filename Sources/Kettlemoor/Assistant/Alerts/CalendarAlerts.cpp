/*
 * Turns coming calendar events into spoken alerts in a loop of two steps: read asks the store to
 * load a window of events, and plan says the leads now due and sets a timer that calls read again.
 * Both steps cancel the old timer first, so at most one is pending. The set said_ joins the
 * rounds, keeping an alert from being said twice however often a change triggers a new plan.
 */
#include "Kettlemoor/Assistant/Alerts/CalendarAlerts.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Kettlemoor/Services/Text/LinePick.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"
#include "Kettlemoor/Assistant/Settings/Nudge.hpp"

namespace kettlemoor {
namespace {

// The stored leads that can be said, longest first, each once.
std::vector<int> leadsOf(const AssistantSettings& settings) {
    // Zero and negative leads are dropped, and the sort has to come before unique, which removes
    // only neighbouring duplicates: 10, 30, 0, 10 becomes 30, 10. Callers take front() as the
    // longest lead.
    std::vector<int> leads;
    for (const int minutes : settings.calendarLeads.get())
        if (minutes > 0) leads.push_back(minutes);
    std::sort(leads.begin(), leads.end(), std::greater<>());
    leads.erase(std::unique(leads.begin(), leads.end()), leads.end());
    return leads;
}

// The whole minutes left until `start`, rounded up; a timer a moment late still says the lead.
int minutesLeft(double start, double now) { return std::max(1, static_cast<int>(std::ceil((start - now - 0.5) / 60))); }

}  // namespace

CalendarAlerts::CalendarAlerts(AssistantSettings& settings, CalendarStore& store, platform::MainQueue& queue, Hooks hooks)
    : settings_(settings), store_(store), queue_(queue), hooks_(std::move(hooks)) {}

void CalendarAlerts::start() {
    if (started_) return;
    started_ = true;
    // The settings announce before they change: look once the change is made.
    settingsChange_ = settings_.willChange.connect([this] { soon_ = queue_.after(0, [this] { read(); }); });
    storeChange_ = store_.changed.connect([this] { plan(); });
    read();
}

void CalendarAlerts::read() {
    timer_.cancel();
    const auto leads = leadsOf(settings_);
    if (!settings_.calendar.get() || leads.empty()) return;
    const double now = queue_.clock().now();
    // The answer may come after this object is gone; the weak pointer then fails to lock and plan
    // is not called.
    store_.whenRead(now, now + leads.front() * 60.0 + lookAhead, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) plan();
    });
}

void CalendarAlerts::plan() {
    timer_.cancel();
    const auto leads = leadsOf(settings_);
    if (!settings_.calendar.get() || leads.empty() || !store_.fullAccess(CalendarEntity::events)) return;
    const double now = queue_.clock().now();
    const double horizon = now + leads.front() * 60.0 + lookAhead;
    // Keys of events that have begun are dropped, so the set does not grow without end.
    std::erase_if(said_, [now](const auto& key) { return std::get<1>(key) <= now; });

    auto events = store_.events(now, horizon);
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    double next = now + lookAhead;
    std::vector<const CalendarStore::Event*> due;
    for (const auto& event : events) {
        if (event.start <= now || event.start > horizon || !CalendarLink::spokenOf(event)) continue;
        bool dueNow = false;
        for (const int lead : leads) {
            const double at = event.start - lead * 60.0;
            // The start is part of the key, so an event moved to another time gets its alerts
            // again.
            const auto key = std::tuple{event.id, event.start, lead};
            if (said_.contains(key)) continue;
            // With leads of 30, 10 and 5 and an event 7 minutes away, 30 and 10 are both marked as
            // said but give one line, and the 5 sets the timer 2 minutes on.
            if (at <= now) {
                said_.insert(key);
                dueNow = true;
            } else {
                next = std::min(next, at);
            }
        }
        if (dueNow) due.push_back(&event);
    }
    // The soonest event is said last, so that its bubble is the one that stays.
    for (auto at = due.rbegin(); at != due.rend(); ++at)
        hooks_.say(line(**at, minutesLeft((*at)->start, now)), (*at)->start - now);
    timer_ = queue_.after(next - now, [this] { read(); });
}

std::string CalendarAlerts::line(const CalendarStore::Event& event, int minutes) const {
    const bool titled = event.title && !event.title->empty();
    const Nudge nudge{Nudge::Calendar{titled ? *event.title : "일정", minutes, event.location.value_or("")}};
    // The user's own line wins over the built-in templates.
    if (auto own = LineOverrides::line(nudge.lineKey(), nudge.lineValues(), settings_.lines.get())) return *own;
    return LinePick::pick(nudge.lineKey(), nudge.templates(hooks_.polite()));
}

}  // namespace kettlemoor
