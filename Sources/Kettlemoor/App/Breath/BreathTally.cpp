/*
 * Gives the tally its day key and its praise, worded by count and by politeness.
 */
#include "Kettlemoor/App/Breath/BreathTally.hpp"

#include "Kettlemoor/Models/WorkHours.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string BreathTally::key(double date) { return WorkHours::day(date); }

std::string BreathTally::praise(int count, bool polite) {
    using tessel::L;
    // A count of 0 or below gets the first-break line too.
    if (count <= 1) return polite ? L("숨 한 번 잘 골랐어요. 어깨가 조금 내려갔죠?") : L("숨 한 번 잘 골랐어. 어깨가 조금 내려갔지?");
    if (count == 2) return polite ? L("오늘 두 번째예요. 아까보다 편해 보여요.") : L("오늘 두 번째야. 아까보다 편해 보여.");
    // Widened because %lld expects a long long.
    const long long n = count;
    return polite ? L("오늘 %lld번째 숨 고르기. 나를 잘 챙기고 있어요!", n) : L("오늘 %lld번째 숨 고르기. 나를 잘 챙기고 있네!", n);
}

}  // namespace kettlemoor
