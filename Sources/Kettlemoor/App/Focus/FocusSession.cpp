/*
 * Does the stopwatch arithmetic of a focus session and words its clock and mood line. The caller
 * passes in the time, so nothing here reads a clock.
 */
#include "Kettlemoor/App/Focus/FocusSession.hpp"

#include <algorithm>
#include <cstdio>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

double FocusSession::elapsed(double now) const {
    // During a pause the pause's beginning stands in for now: start 100, pausedTotal 30 and
    // pausedAt 200 give 70 however late it is.
    const double e = pausedAt.value_or(now) - start - pausedTotal;
    return e > 0 ? e : 0;
}

void FocusSession::pause(double now) {
    // A second pause keeps the first moment, so no paused time is lost.
    if (!pausedAt) pausedAt = now;
}

void FocusSession::resume(double now) {
    if (!pausedAt) return;
    // A clock set back during the pause adds 0 rather than lengthening the focus time.
    pausedTotal += std::max(0.0, now - *pausedAt);
    pausedAt.reset();
}

std::string FocusSession::clock(double seconds) {
    // Not a number or below zero shows zero; a clock of years still fits the buffer.
    const long long s = seconds > 0 ? static_cast<long long>(std::min(seconds, 1e15)) : 0;
    char text[32];
    if (s < 3600) {
        std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
    } else {
        // 3725 seconds give "1:02:05".
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    }
    return text;
}

std::string FocusSession::mood(double elapsed, int hour, bool paused, bool polite) {
    using tessel::L;
    if (paused) return L("잠깐 쉬는 중 ☕");
    // The first match wins, so late night hides the lines for elapsed time.
    if (hour < 5 || hour >= 23) return L("늦은 밤 집중 🌙");
    if (elapsed < 5 * 60 && hour >= 6 && hour <= 8) return L("아침 집중 ☀️");
    if (elapsed < 5 * 60) return L("시작이 반!");
    if (elapsed < 20 * 60) return L("집중 시작!");
    if (elapsed < 45 * 60) return polite ? L("몰입 중이에요 ✨") : L("몰입 중이야 ✨");
    return polite ? L("대단해요, 오래 버텼어요!") : L("대단해, 오래 버텼어!");
}

}  // namespace kettlemoor
