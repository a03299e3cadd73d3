/*
 * Shows the folded papers four to a row, next to a larger paper that opens on the winner's name.
 * DrawRules::lots turns the plan and the time into a moment, whose `hop` picks the lit paper and
 * whose `unfold` drives the opening. Nothing is remembered between calls, so the animation comes
 * from calling LotsView again with a later time.
 */
#include "Kettlemoor/UI/GroupDraw/LotsView.hpp"

#include <algorithm>

#include <QPainterPath>

#include "Kettlemoor/UI/GroupDraw/DrawPalette.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

viewkit::View LotsPaper::paper(bool folded, const viewkit::Color& tint) {
    using namespace viewkit;
    return ZStack({
        RoundedRectangle(3).fill(paperColor),
        RoundedRectangle(3).strokeBorder(tint, 2),
        when(folded, [&] {
            return ZStack({
                Path([](QSizeF) {
                    // These are fixed coordinates for the 40 by 30 frame used in the grid: halfway
                    // down, with 6 left free at each side. Another frame size would put the crease
                    // off centre.
                    QPainterPath crease;
                    crease.moveTo(6, 15);
                    crease.lineTo(34, 15);
                    return crease;
                }).stroke(tint.opacity(0.7), 1),
                Text("?").font(Font::system(11, FontWeight::bold, FontDesign::rounded)).foregroundColor(tint).offset(0, -6),
            });
        }),
    });
}

viewkit::View LotsView(std::vector<std::string> items, DrawPlan plan, double at) {
    using namespace viewkit;
    const auto moment = DrawRules::lots(plan, at);
    const bool opening = moment.unfold > 0;
    const std::size_t n = items.size();

    std::vector<View> rows;
    // Steps by rows of four, the last one cut short by the min: 6 items give 0 to 3, then 4 and 5.
    for (std::size_t first = 0; first < n; first += 4) {
        std::vector<View> cells;
        for (std::size_t i = first; i < std::min(first + 4, n); ++i) {
            const bool lit = static_cast<int>(i) == moment.hop;
            const bool winnerOpening = opening && static_cast<int>(i) == plan.winner;
            View cell = LotsPaper::paper(true, DrawPalette::color(i)).frame(40, 30);
            // Once the opening starts, the winner's folded paper loses its hand and dims with the
            // others, since its open copy now appears beside the grid.
            if (lit && !winnerOpening) {
                cell = cell.overlay(Text("👇").font(Font::system(12)).fixedSize().offset(0, -16), Alignment::top)
                           .offset(0, -4);
            } else {
                cell = cell.opacity(opening ? 0.25 : 1);
            }
            cells.push_back(cell);
        }
        rows.push_back(HStack(6, std::move(cells)));
    }
    const auto grid = VStack(6, std::move(rows)).frame(190, std::nullopt);

    // At 0.5 the open paper is 50 wide, shifted 20 to the left and still blank, as the name needs
    // more than 0.5; at 1 it is 100 wide and unshifted. At 0 it is transparent but keeps its 100
    // by 70 place, so the grid does not jump when it appears.
    const double unfold = moment.unfold;
    // A negative winner is raised to 0 before the cast, which would otherwise make it a huge
    // index. The check against n then covers an empty list.
    const std::size_t winner = static_cast<std::size_t>(std::max(plan.winner, 0));
    const std::string name = winner < n ? items[winner] : std::string();
    // The open paper grows from its leading edge as it unfolds.
    const View open = LotsPaper::paper(false, DrawPalette::color(winner))
                          .overlay(when(unfold > 0.5, Text(name)
                                                          .font(Font::system(14, FontWeight::heavy, FontDesign::rounded))
                                                          .foregroundColor(Color::black)
                                                          .lineLimit(2)
                                                          .multilineTextAlignment(TextAlignment::center)
                                                          .padding(6)))
                          .frame(100 * std::max(0.05, unfold), 70)
                          .frame(100, 70, Alignment::leading)
                          .offset(-40 * (1 - unfold), 0)
                          .opacity(unfold > 0 ? 1 : 0);

    return HStack(12, {grid, open}).accessibilityElement(false).accessibilityLabel(tessel::L("제비뽑기"));
}

}  // namespace kettlemoor
