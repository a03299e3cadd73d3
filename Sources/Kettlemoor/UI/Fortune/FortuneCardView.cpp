// UI/Fortune holds the fortune card.
#include "Kettlemoor/UI/Fortune/FortuneCardView.hpp"

#include <algorithm>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

// The count is clamped first, so the text has five symbols for any input: 3 gives "★★★☆☆", 7 gives
// five filled ones and -1 five hollow ones.
std::string FortuneCardView::stars(int count) {
    const int filled = std::clamp(count, 0, 5);
    std::string text;
    for (int i = 0; i < 5; ++i) text += i < filled ? "★" : "☆";
    return text;
}

View FortuneCardView::body() const {
    // All names share one column width so that the lines beside them start at the same x. English
    // gets the wider column.
    const double nameWidth = appIsEnglish() ? 40 : 26;
    std::vector<View> rows{Text(stars(reading.stars))
                               .font(Font::system(12))
                               .foregroundColor(Color::rgb(0.95, 0.68, 0.1))
                               .accessibilityLabel(tessel::L("별 %lld개", static_cast<long long>(reading.stars)))};
    // The card's 240 points include its padding, so a line has 240 - 20 - 26 - 6 = 188 points, or
    // 174 in English. It wraps there and grows downwards. Rows are identified by area name, so the
    // names within a reading should differ.
    for (const auto& area : reading.areas) {
        // The views have no baseline alignment; the two sizes of text sit on a common top.
        rows.push_back(HStack(6, Alignment::top,
                              {Text(area.name)
                                   .font(Font::system(10, FontWeight::semibold))
                                   .foregroundColor(Color::secondary)
                                   .frame(nameWidth, std::nullopt, Alignment::leading),
                               Text(area.line).font(Font::system(11)).fixedSize(false, true)})
                           .id(area.name));
    }
    rows.push_back(Divider());
    rows.push_back(Text(tessel::L("행운의 물건: %@ · 행운의 색: %@", reading.item, reading.color))
                       .font(Font::system(10))
                       .foregroundColor(Color::secondary));
    // One shape serves both the fill and the border, which keeps their corners in step.
    const Shape card = RoundedRectangle(12);
    return VStack(5, Alignment::leading, std::move(rows))
        .padding(10)
        .frame(240, std::nullopt, Alignment::leading)
        .background(card.fill(Color::windowBackground))
        .overlay(card.strokeBorder(Color::primary.opacity(0.12), 0.5));
}

}  // namespace kettlemoor
