// The pet's rules: decay, care, signals, attendance, missions, levels, focus, the day change, the
// diary line and furniture. Operations on the PetState value; the caller supplies the moment.

#include <algorithm>

#include "Kettlemoor/Pet/PetState.hpp"
#include "Kettlemoor/Sprite/PetRoom/PetCatalog.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr double kHour = 3'600;
// Caps the loss for one long gap: after a week without an update food drops by 60 points, as it
// would after 12 hours.
constexpr double kMaxDecay = 12 * kHour;
constexpr double kAwayAfterNoCare = 3 * 24 * kHour;
constexpr double kLateFocus = 120;      // a period end caught this late, or later, was missed
constexpr std::int64_t kFocusReward = 15;
constexpr double kRestAfterFocus = 300;
constexpr double kEyeRestAfter = 1'200;

double clamped(double gauge) { return std::clamp(gauge, 0.0, 100.0); }

// Adds to a gauge; true when it rose by enough to earn experience.
bool raiseGauge(double& gauge, double amount) {
    const double before = gauge;
    // The rise is measured after clamping, so caring for a nearly full pet earns nothing: 97 plus
    // 30 stops at 100, a rise of 3.
    gauge = clamped(gauge + amount);
    return gauge - before >= 5;
}

}  // namespace

// Brings the state up to now and appends what happened to events. care and apply call it first, so
// that they act on current gauges and on the right day. The result is the time to credit to a
// sample, in hours.
double PetState::advance(double now, PetEvents& events, const LocalCalendar& calendar) {
    const double since = now - updated;
    if (since > 0) {
        updated = now;
        if (!isAway()) {
            const double hours = std::min(since, kMaxDecay) / kHour;
            food = clamped(food - 5 * hours);
            mood = clamped(mood - 4 * hours);
            energy = clamped(energy - 3 * hours);
            clean = clamped(clean - 2.5 * hours);
        }
        // The day turns before the focus period is settled, so a period noticed after midnight
        // counts for the new day and the diary entry holds only the old one.
        rollDay(now, calendar);
        finishFocus(now, events, since);
        // Leaving takes both a food gauge of 10 or less and three days without care. It also
        // cancels a running focus period.
        if (!isAway() && food <= 10 && now - lastCare >= kAwayAfterNoCare) {
            awaySince = now;
            focus.reset();
            events.push_back(PetEvent::wentAway());
        }
        // Told once per hungry spell: the flag is set below 25 and cleared only from 50 up, so a
        // gauge wavering around 25 does not repeat the event.
        if (food < 25 && !hungryNoted && !isAway()) {
            hungryNoted = true;
            events.push_back(PetEvent::hungry());
        }
        if (food >= 50) hungryNoted = false;
        // At most a minute, 1/60 of an hour, however long the gap was, so one sample cannot stand
        // for hours nobody measured.
        return std::min(since, 60.0) / kHour;
    }
    if (since < 0) {
        // The clock went back: nothing may stay in the future.
        updated = now;
        if (lastCare > now) lastCare = now;
        if (activeSince && *activeSince > now) activeSince = now;
        // A period that now ends more than 25 minutes ahead would outlast a full work period, so
        // it is dropped.
        if (focus && focus->endsAt > now + 1'500) focus.reset();
        rollDay(now, calendar);
    }
    return 0;
}

PetEvents PetState::care(Care kind, double now, const LocalCalendar& calendar) {
    PetEvents events;
    advance(now, events, calendar);
    // Set after advance, which needs the old value to see that the pet was neglected. A late feed
    // can therefore report wentAway and cameHome in the same call.
    lastCare = now;
    switch (kind) {
        case Care::feed:
            // Only feeding brings the pet home, with mood at 40 or better. Petting and washing an
            // absent pet return early, without experience, mission progress or attendance.
            if (isAway()) {
                awaySince.reset();
                mood = std::max(mood, 40.0);
                events.push_back(PetEvent::cameHome());
            }
            if (raiseGauge(food, 30)) gainXP(3, events);
            // The mission counts each feed, even one that raised the gauge too little for
            // experience.
            count(PetMissionKind::feed, events);
            if (food >= 50) hungryNoted = false;
            break;
        case Care::pet:
            if (isAway()) return events;
            if (raiseGauge(mood, 20)) gainXP(2, events);
            count(PetMissionKind::pet, events);
            break;
        case Care::wash:
            if (isAway()) return events;
            if (raiseGauge(clean, 35)) gainXP(2, events);
            count(PetMissionKind::wash, events);
            break;
    }
    attend(now, events, calendar);
    return events;
}

PetEvents PetState::apply(const PetSignal& signal, double now, const LocalCalendar& calendar) {
    PetEvents events;
    const double hours = advance(now, events, calendar);
    if (isAway()) return events;

    if (const auto* cleaned = std::get_if<PetSignal::Cleaned>(&signal.value)) {
        // 10 points and 10 more per gigabyte freed, at most 40.
        clean = clamped(clean + std::min(static_cast<double>(cleaned->bytes) / 1e9 * 10 + 10, 40.0));
        count(PetMissionKind::cleaner, events);
        return events;
    }
    if (std::holds_alternative<PetSignal::SpeedTest>(signal.value)) {
        mood = clamped(mood + 15);
        count(PetMissionKind::speedTest, events);
        return events;
    }

    // std::get throws when the signal holds anything else, so a new kind of signal needs its own
    // branch above this line.
    const auto& sample = std::get<PetSignal::Sample>(signal.value);
    if (sample.battery) {
        // These rates come on top of the decay advance has already taken: charging nets 20 points
        // an hour, while a low battery off the mains doubles the loss to 10.
        if (sample.battery->isCharging) food = clamped(food + 25 * hours);
        if (sample.battery->percent <= 20 && !sample.battery->isPluggedIn) food = clamped(food - 5 * hours);
    }
    if (sample.load > 0.6) energy = clamped(energy - sample.load * 8 * hours);
    if (sample.idle >= 120) energy = clamped(energy + 20 * hours);
    if (sample.idle >= 300) {
        // One break counts once however long it lasts. The flag falls only when idle time is under
        // 60 seconds; between 60 and 300 it keeps its value.
        if (!resting) {
            resting = true;
            count(PetMissionKind::breaks, events);
        }
    } else if (sample.idle < 60) {
        resting = false;
    }
    // A minute without input ends the active stretch, and such a sample does not count as
    // attendance.
    if (sample.idle >= 60) {
        activeSince.reset();
        return events;
    }
    if (!activeSince) activeSince = now;
    if (eyeRest && now - *activeSince >= kEyeRestAfter) {
        // Starting the stretch again makes the next reminder wait another 20 minutes instead of
        // coming with each sample.
        activeSince = now;
        events.push_back(PetEvent::eyeRest());
    }
    attend(now, events, calendar);
    return events;
}

// Pays the daily coins once per day. A day attended right after the previous one extends the
// streak; after any longer gap it starts again at 1.
void PetState::attend(double now, PetEvents& events, const LocalCalendar& calendar) {
    const std::int64_t day = calendar.dayNumber(now);
    std::int64_t streak = 1;
    if (lastAttendDay) {
        if (*lastAttendDay > day) {
            // Attended while the clock ran ahead: count that as today, so the streak carries on.
            lastAttendDay = day;
            return;
        }
        if (*lastAttendDay == day) return;
        if (*lastAttendDay == day - 1) streak = attendStreak + 1;
    }
    attendStreak = streak;
    lastAttendDay = day;
    // The first day pays 10, the second 12, and from the seventh on it stays at 22.
    const std::int64_t coinsEarned = 10 + 2 * std::min<std::int64_t>(streak - 1, 6);
    coins += coinsEarned;
    today.coins += coinsEarned;
    events.push_back(PetEvent::attended(coinsEarned, streak));
}

void PetState::count(PetMissionKind kind, PetEvents& events) {
    // Counted whether or not the kind is one of today's missions, because the diary line and the
    // focus log read these counts too.
    const std::int64_t counted = ++today.counts[kind];
    const auto dayMissions = missions(today.day);
    if (std::find(dayMissions.begin(), dayMissions.end(), kind) == dayMissions.end()) return;
    // done keeps a mission from paying twice when the count goes on past its goal.
    if (today.done.contains(kind) || counted < goal(kind)) return;
    today.done.insert(kind);
    const std::int64_t coinsEarned = reward(kind);
    coins += coinsEarned;
    today.coins += coinsEarned;
    gainXP(5, events);
    events.push_back(PetEvent::missionDone(kind, coinsEarned));
}

void PetState::gainXP(std::int64_t amount, PetEvents& events) {
    xp += amount;
    // The price depends on the level being left, so it is subtracted before level goes up. At
    // level 1 with 28 points, 5 more make 33: 30 are spent, 3 remain, and level 2 pays 12 coins.
    // The loop covers a gain worth several levels.
    while (xp >= level * 10 + 20) {
        xp -= level * 10 + 20;
        const PetStage before = petStage(level);
        level += 1;
        today.levelUps += 1;
        coins += level + 10;
        today.coins += level + 10;
        events.push_back(PetEvent::levelUp(level));
        if (petStage(level) != before) events.push_back(PetEvent::evolved(petStage(level)));
    }
}

// Settles a period whose end has passed; gap is the time since the previous update. The period is
// removed in every such case, even when it is too late for an event or reward.
void PetState::finishFocus(double now, PetEvents& events, double gap) {
    if (!focus || focus->endsAt > now) return;
    const PetFocus ended = *focus;
    focus.reset();
    if (now - ended.endsAt >= kLateFocus) return;
    if (ended.mode == PetFocus::Mode::rest) {
        events.push_back(PetEvent::restDone());
        return;
    }
    // Not updated during the last two minutes: nobody was there to finish it.
    if (gap >= kLateFocus) return;
    coins += kFocusReward;
    today.coins += kFocusReward;
    events.push_back(PetEvent::focusDone(kFocusReward));
    gainXP(5, events);
    // The rest runs from the moment work ended, not from when that was noticed: work ending at
    // 10:25:00 and caught at 10:25:50 gives a rest until 10:30:00.
    focus = PetFocus{PetFocus::Mode::rest, ended.endsAt + kRestAfterFocus};
    count(PetMissionKind::focus, events);
}

std::int64_t PetState::focusCount(std::int64_t day) const {
    // Today's number lives only in today.counts until rollDay moves it to the log.
    if (day == today.day) {
        const auto found = today.counts.find(PetMissionKind::focus);
        return found == today.counts.end() ? 0 : found->second;
    }
    const auto found = focusLog.find(day);
    return found == focusLog.end() ? 0 : found->second;
}

void PetState::rollDay(double now, const LocalCalendar& calendar) {
    const std::int64_t day = calendar.dayNumber(now);
    if (today.day > day) {
        // The clock had run ahead and is back: the real day starts afresh instead of waiting for
        // the future one to come round.
        today = PetDay{};
        today.day = day;
        return;
    }
    if (today.day == day) return;
    // The diary is kept only for an adopted pet, but the focus log below is written either way.
    if (adopted) {
        // Only the last recorded day gets an entry; days the program did not run leave none.
        diary.insert(diary.begin(),
                     PetDiaryEntry{today.day, calendar.daysBefore(now, day - today.day), diaryLine(today, level)});
        // New entries go in at the front, so cutting the tail drops the oldest.
        if (diary.size() > diaryLimit) diary.resize(diaryLimit);
    }
    if (const auto focused = today.counts.find(PetMissionKind::focus);
        focused != today.counts.end() && focused->second > 0) {
        focusLog[today.day] = focused->second;
    }
    // Keeps the 370 days before this one: on day 1000, entries up to 629 go and 630 stays.
    std::erase_if(focusLog, [&](const auto& entry) { return entry.first <= day - 371; });
    today = PetDay{};
    today.day = day;
}

// Puts an item in a slot, or empties the slot when id is empty. Every check comes before the first
// change, so a refused call leaves the room as it was.
bool PetState::place(const std::optional<std::string>& id, std::int64_t slot) {
    if (slot < 0 || slot >= static_cast<std::int64_t>(slots.size())) return false;
    if (id) {
        const PetItem* item = PetCatalog::item(*id);
        const auto fits = slot < 3 ? PetItem::Kind::wall : PetItem::Kind::floor;
        if (!owned.contains(*id) || !item || item->kind != fits) return false;
        // An item stands in one place at a time, so placing it again moves it.
        for (auto& placed : slots) {
            if (placed == id) placed.reset();
        }
    }
    slots[static_cast<std::size_t>(slot)] = id;
    return true;
}

// Lists the day's care in the order of the table, skipping kinds that did not occur; speed tests
// have no piece of their own. rollDay calls it before anything in the new day can raise the level,
// so level is the one the day ended with.
std::string PetState::diaryLine(const PetDay& day, std::int64_t level) {
    static constexpr std::pair<PetMissionKind, std::string_view> pieces[] = {
        {PetMissionKind::feed, "밥 %lld번"},          {PetMissionKind::pet, "쓰다듬기 %lld번"},
        {PetMissionKind::wash, "목욕 %lld번"},        {PetMissionKind::focus, "집중 %lld번"},
        {PetMissionKind::breaks, "쉬는 시간 %lld번"}, {PetMissionKind::cleaner, "청소 %lld번"},
    };
    std::string line;
    for (const auto& [kind, piece] : pieces) {
        const auto found = day.counts.find(kind);
        if (found == day.counts.end() || found->second <= 0) continue;
        if (!line.empty()) line += ", ";
        line += tessel::L(piece, found->second);
    }
    line = line.empty() ? tessel::L("조용한 하루였어요.") : line + ".";
    if (!day.done.empty()) line += tessel::L(" 미션 %lld개 완료.", static_cast<std::int64_t>(day.done.size()));
    if (day.levelUps > 0) line += tessel::L(" 레벨 %lld까지 컸어요.", level);
    if (day.coins > 0) line += tessel::L(" 코인 %lld개.", day.coins);
    return line;
}

}  // namespace kettlemoor
