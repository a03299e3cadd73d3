/*
 * Lays an hour menu and a minute menu side by side, both bound to the same date; a pick swaps its
 * own part of the minute count and turns the result back into a date through TimeOfDay.
 */
#include "Kettlemoor/UI/Assistant/Settings/TimePicker.hpp"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "Kettlemoor/UI/Assistant/Settings/TimeOfDay.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

namespace {

std::vector<std::pair<std::string, int>> numbered(int count) {
    std::vector<std::pair<std::string, int>> options;
    for (int i = 0; i < count; ++i) options.emplace_back(fmt::format("{:02}", i), i);
    return options;
}

}  // namespace

View TimePicker(const std::string& label, Binding<double> date) {
    const auto part = [date](int unit, int count) {
        return Binding<int>{[date, unit, count] { return TimeOfDay::minutes(date.get()) / unit % count; },
                            [date, unit, count](int value) {
                                const double shown = date.get();
                                const int now = TimeOfDay::minutes(shown);
                                // Takes the old part out and puts the new one in: at 14:35 now is
                                // 875, and picking hour 9 gives 875 - 14 * 60 + 9 * 60 = 575,
                                // which is 09:35.
                                const int changed = now - (now / unit % count) * unit + value * unit;
                                // shown supplies the day, and the seconds become 0; without a
                                // result nothing is written.
                                if (const auto picked = TimeOfDay::date(changed, shown)) date.set(*picked);
                            }};
    };
    return HStack(2, Alignment::center,
                  {
                      Picker(label, part(60, 24), numbered(24)).fixedSize(),
                      Text(":"),
                      Picker(label, part(1, 60), numbered(60)).fixedSize(),
                  });
}

}  // namespace kettlemoor
