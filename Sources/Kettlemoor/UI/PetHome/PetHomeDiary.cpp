/*
 * Builds the diary tab as one panel: a live line for today, then the stored entries. The line for
 * today is composed from the current state on each build, while older rows show text already saved
 * in the diary. Both kinds go through diaryRow, whose fixed label width keeps the texts aligned.
 */
#include <algorithm>

#include "Kettlemoor/AIDraw/IcuText.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "Kettlemoor/UI/PetHome/PetHomeView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t kShownDays = 14;
constexpr double kLabelWidth = 84;

}  // namespace

viewkit::View PetHomeView::diaryRow(const std::string& label, const std::string& text) {
    using namespace viewkit;
    return HStack(8, Alignment::top,
                  {Text(label)
                       .foregroundColor(Color::secondary)
                       .lineLimit(1)
                       .fixedSize()
                       .frame(kLabelWidth, std::nullopt, Alignment::leading),
                   Text(text).fixedSize(false, true), Spacer()})
        .font(Font::system(12))
        .accessibilityElement();
}

viewkit::View PetHomeView::diarySection() {
    using namespace viewkit;
    using tessel::L;
    std::vector<View> rows{Text(L("성장 일기")).font(Font::system(13, FontWeight::semibold)),
                           diaryRow(L("오늘"), PetState::diaryLine(state().today, state().level))};
    const auto& diary = state().diary;
    // The hint joins the row for today, which is present even with an empty diary.
    if (diary.empty())
        rows.push_back(Text(L("하루가 지나면 여기에 한 줄씩 적혀요."))
                           .font(Font::system(11))
                           .foregroundColor(Color::secondary));
    // Reads from the front of the diary: 20 entries give 14 rows, 3 give 3.
    for (std::size_t n = 0; n < std::min(diary.size(), kShownDays); ++n) {
        const auto& entry = diary[n];
        // The stored date is in seconds and the formatter takes milliseconds; a failed format
        // leaves the label blank.
        const std::string date = icutext::displayed(entry.date * 1000, "MMMdE").value_or("");
        rows.push_back(diaryRow(date, entry.text).id("diary-" + std::to_string(entry.day)));
    }
    return Panel(std::move(rows));
}

}  // namespace kettlemoor
