/*
 * Builds the dashboard row from a single read of today's blocks. That one list gives both the
 * totals for the ring and the text line and, once filtered, the coloured strip, so the three views
 * agree. Nothing is kept between builds, and the button only opens the day window.
 */
#include "Kettlemoor/UI/Day/DaySummaryRow.hpp"

#include "Kettlemoor/UI/Day/DayWindow.hpp"
#include "Kettlemoor/UI/Drift/DriftRing.hpp"
#include "Kettlemoor/UI/Drift/DriftTimeline.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

View DaySummaryRow::body() const {
    const auto blocks = center.day().day(now, center.calendar());
    const DaySummary summary(blocks);
    std::vector<DriftLog::Block> strip;
    // A strip entry needs a label, so blocks without one, which stand for time away, are left out;
    // the test also keeps the dereference valid. The summary above was built from the unfiltered
    // list.
    for (const auto& block : blocks)
        if (block.label) strip.push_back({block.start, *block.label, block.top});
    return Panel({HStack(10, Alignment::center,
                         {
                             DriftRing{summary.focus, summary.drift, 34}.body(),
                             VStack(4, Alignment::leading,
                                    {
                                        HStack(6, Alignment::center,
                                               {Text(L("하루 기록")).font(Font::system(12, FontWeight::semibold)), Spacer(),
                                                Button(L("타임라인"), [] { DayWindow::open(); }).controlSize(ControlSize::mini)}),
                                        Text(L("오늘 집중 %@ · 딴짓 %@", DayLog::duration(summary.focus), DayLog::duration(summary.drift)))
                                            .font(Font::system(11))
                                            .foregroundColor(Color::secondary)
                                            .monospacedDigit(),
                                        DriftTimeline{strip, now, 8, center.calendar()}.body(),
                                    }),
                         })
                      .accessibilityElement()});
}

}  // namespace kettlemoor
