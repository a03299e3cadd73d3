/*
 * Turns the state of the speed test into dashboard rows. A running test shows only its progress;
 * otherwise the rows depend on whether there is a last reading, with the reason for a failure
 * added when there is one. The button starts the test, and its results come back through the same
 * state that body reads.
 */
#include "Kettlemoor/UI/Components/SpeedRowView.hpp"

#include "Kettlemoor/Metrics/Commands/SpeedRow.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

// A null symbol gives a button with the title alone.
View SpeedRowView::measureButton(const std::string& title, const char* symbol) const {
    View label = symbol ? HStack(4, Alignment::center, {Symbol(symbol).accessibilityHidden(), Text(title)}) : View(Text(title));
    // Captures a reference to the speed test, not to this row, so the button works after the row
    // object is gone; the speed test itself must outlive the button.
    return Button(label.foregroundColor(Color::accent), [&speed = speed_] { speed.run(); }, ButtonStyles::plain)
        .help(SpeedTest::helpText());
}

std::vector<View> SpeedRowView::body() const {
    // Checked first, so the measure button is absent during a run and a second run can't be
    // started from here.
    if (speed_.isRunning.get()) {
        return {HStack(5, Alignment::center,
                       {ProgressView().controlSize(ControlSize::mini), Text(L("인터넷 속도 재는 중… (약 30초)"))})};
    }
    const auto& last = speed_.last.get();
    const auto& failed = speed_.failed.get();
    // Why the last run failed, on a line of its own so that it wraps instead of being cut: the
    // section's one-line rows do not hold it.
    const auto why = [&failed] {
        // Wrapped in a function because the reason may be read only when there is one:
        // dereferencing an empty optional is undefined.
        return Text(L("측정 실패: %@", *failed))
            .foregroundColor(Color::warn)
            .font(Font::system(11))
            .lineLimit(std::nullopt)
            .fixedSize(false, true);
    };
    // Without a reading there is no age to show, and `last` must not be dereferenced below.
    if (!last) {
        return {measureButton(L("인터넷 속도 재기"), "speedometer"), when(failed.has_value(), why)};
    }
    const std::string down = SpeedRow::number(last->downMbps), up = SpeedRow::number(last->upMbps);
    // The accessibility label replaces the arrows with the words for download and upload, and
    // names the unit after each number.
    const View reading = Text(L("인터넷 속도: ↓ ") + down + " · ↑ " + up + " Mbps")
                             .accessibilityLabel(L("인터넷 속도 다운로드 ") + down + " Mbps" + ", " + L("업로드 ") +
                                                 up + " Mbps");
    const View status =
        Text(SpeedRow::age(last->date, clock_.now()) + L(" 측정")).foregroundColor(Color::primary.opacity(0.3));
    // A failure is added below the last reading and does not replace it, so the older numbers stay
    // visible with their age.
    return {reading,
            HStack(6, Alignment::center, {status, measureButton(L("다시 재기"), nullptr)}).font(Font::system(11)),
            when(failed.has_value(), why)};
}

}  // namespace kettlemoor
