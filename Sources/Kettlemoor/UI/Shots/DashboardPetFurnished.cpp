/*
 * Builds the pet that the sample screens show: fixed figures, with each date and day number worked
 * out from the given time and calendar. The state takes its day from its constructor, and that day
 * picks the missions, which are counted through the pet's own counting. The purse, diary and focus
 * log are written over the result, so they do not depend on what the counting paid. The shorter
 * form only adds the system calendar.
 */
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "Kettlemoor/Pet/LocalCalendar.hpp"
#include "Kettlemoor/Pet/PetState.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"

namespace kettlemoor {
namespace {

// How often the sample counts a mission's action: enough to finish the first two missions of
// the day and to leave the third short of its goal.
std::int64_t sampleCount(PetMissionKind kind, bool firstTwo) {
    using K = PetMissionKind;
    // These counts must reach the goals of the day's first two missions, while the lower ones
    // further down must stay under the goal: breaks counts 3 here but 2 there, feed 2 but 1.
    if (firstTwo) {
        switch (kind) {
            case K::breaks: return 3;
            case K::feed: return 2;
            case K::cleaner: return 1;
            case K::pet: return 3;
            default: return 1;
        }
    }
    switch (kind) {
        case K::breaks: return 2;
        case K::pet: return 2;
        case K::feed: return 1;
        default: return 0;
    }
}

// A past day of the diary, written in the words the pet itself uses for such a day.
PetDiaryEntry diaryEntry(std::int64_t day, double date, std::map<PetMissionKind, std::int64_t> counts,
                         std::set<PetMissionKind> done, std::int64_t coins, std::int64_t levelUps,
                         std::int64_t level) {
    PetDay past;
    past.day = day;
    past.counts = std::move(counts);
    past.done = std::move(done);
    past.coins = coins;
    past.levelUps = levelUps;
    // The text comes from the same counts, coins and level-ups as the sample day, so the line
    // cannot disagree with them; the level is handed over separately.
    return PetDiaryEntry{day, date, PetState::diaryLine(past, level)};
}

}  // namespace

PetState DashboardSnapshot::furnished(double now, bool focus) {
    return furnished(now, focus, LocalCalendar::system());
}

PetState DashboardSnapshot::furnished(double now, bool focus, const LocalCalendar& calendar) {
    using K = PetMissionKind;
    constexpr double day = 86'400;
    constexpr std::int64_t coins = 230;
    constexpr std::int64_t level = 16;

    PetState state(now, calendar);
    state.adopted = true;
    state.food = 72;
    state.mood = 88;
    state.energy = 54;
    state.clean = 31;
    state.level = level;
    state.xp = 120;
    state.coins = coins;
    for (const char* item : {"window", "clock", "shelf", "plant", "desk", "lamp", "paper-mint", "floor-tile"}) {
        state.owned.insert(item);
    }
    state.slots = {"window", "clock", "shelf", "bed", "desk", "plant"};
    state.wallpaper = "paper-mint";
    state.attendStreak = 6;
    state.lastAttendDay = calendar.dayNumber(now);

    const std::int64_t d = state.today.day;
    // Counting reports its events here; nothing reads them afterwards.
    PetEvents dropped;
    const auto todays = missions(d);
    for (std::size_t i = 0; i < todays.size(); ++i) {
        // One call counts one action. A third mission of kind cleaner gets 0, so the loop body
        // never runs for it.
        for (auto n = sampleCount(todays[i], i < 2); n > 0; --n) state.count(todays[i], dropped);
    }
    // Finishing missions pays coins; the sample shows the same purse whatever they paid.
    state.coins = coins;

    // Newest first, each date a further 86,400 s back to go with its day number. The last entry
    // has no counts at all, which shows the diary's line for an idle day.
    state.diary = {
        diaryEntry(d - 1, now - day, {{K::feed, 3}, {K::pet, 4}, {K::focus, 2}}, {K::breaks, K::feed, K::pet}, 62,
                   0, level),
        diaryEntry(d - 2, now - 2 * day, {{K::feed, 2}, {K::wash, 1}, {K::breaks, 3}}, {K::feed, K::breaks}, 45, 1,
                   level),
        diaryEntry(d - 3, now - 3 * day, {}, {}, 0, 0, level),
    };
    // Pairs of days ago and periods: {8, 1} stores 1 under day d - 8. Days left out get no entry.
    static constexpr std::pair<std::int64_t, std::int64_t> focusHistory[] = {
        {1, 2}, {2, 4}, {3, 1}, {5, 3}, {8, 1}, {9, 2}, {15, 1}, {22, 3}, {30, 2},
    };
    for (const auto& [daysAgo, periods] : focusHistory) state.focusLog[d - daysAgo] = periods;
    // 1060 s leaves 17 min 40 s on the timer.
    if (focus) state.focus = PetFocus{PetFocus::Mode::work, now + 1060};
    return state;
}

}  // namespace kettlemoor
