/*
 * Builds the dashboard row from one reading of the guard's log. The day's minutes are fetched once
 * as a map by label, and the same two numbers feed both the ring and the text, so the two agree.
 * The strip beneath gets today's blocks from the same log, with the same now and calendar. Nothing
 * is kept between calls, so the row shows later minutes or a changed watching state only when body
 * runs again.
 */
#include "Kettlemoor/UI/Drift/DriftSummaryRow.hpp"

#include "Kettlemoor/UI/Drift/DriftRing.hpp"
#include "Kettlemoor/UI/Drift/DriftTimeline.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

View DriftSummaryRow::body() const {
    const auto minutes = center.log().minutes(now, center.calendar());
    // A label without an entry in the map counts as 0 minutes, so a day with nothing logged still
    // gives the ring and the text two numbers.
    auto of = [&](DriftLabel label) {
        const auto found = minutes.find(label);
        return found == minutes.end() ? 0 : found->second;
    };
    const int focus = of(DriftLabel::focus), drift = of(DriftLabel::drift);
    return Panel({HStack(10, Alignment::center,
                         {
                             DriftRing{focus, drift, 34}.body(),
                             VStack(4, Alignment::leading,
                                    {
                                        HStack(6, Alignment::center,
                                               {Text(L("딴짓 지킴이")).font(Font::system(12, FontWeight::semibold)),
                                                Text(center.watching() ? L("지켜보는 중") : L("지금은 안 봐요"))
                                                    .font(Font::system(10, FontWeight::medium))
                                                    .foregroundColor(Color::secondary)}),
                                        Text(L("오늘 집중 %lld분 · 딴짓 %lld분", focus, drift))
                                            .font(Font::system(11).monospacedDigit())
                                            .foregroundColor(Color::secondary),
                                        DriftTimeline{center.log().today(now, center.calendar()), now, 8, center.calendar()}.body(),
                                    }),
                         })
                      .accessibilityElement()});
}

}  // namespace kettlemoor
