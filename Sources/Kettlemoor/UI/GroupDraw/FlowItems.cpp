/*
 * Lays the entries out row by row, in their given order, and ties each chip to its position in the
 * list. Nothing is kept between calls: once `remove` has changed the list, the view must be built
 * again, because the old buttons still hold the old positions.
 */
#include "Kettlemoor/UI/GroupDraw/FlowItems.hpp"

#include <limits>

#include "Kettlemoor/UI/GroupDraw/DrawPalette.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t columns = 3;
// As a maximum width, it lets chips and blanks stretch to share the row.
constexpr double infinity = std::numeric_limits<double>::infinity();

// The button passes the position rather than the text, so equal entries can be told apart. The
// colour follows the position too, so chips after a removed one change colour on the next build.
viewkit::View chip(const std::string& item, std::size_t i, const std::function<void(std::size_t)>& remove) {
    using namespace viewkit;
    return HStack(2, {Text(item).font(Font::system(11)).lineLimit(1), Spacer(0),
                      Button(Symbol("xmark").font(Font::system(8, FontWeight::bold)).foregroundColor(Color::secondary),
                             [remove, i] { remove(i); }, ButtonStyles::plain)
                          .accessibilityLabel(tessel::L("%@ 지우기", item))})
        .padding(Edges::horizontal, 6)
        .padding(Edges::vertical, 3)
        .background(RoundedRectangle(6).fill(DrawPalette::color(i).opacity(0.22)))
        .frame(FrameLimits().minWidth(10).maxWidth(infinity));
}

}  // namespace

viewkit::View FlowItems(const std::vector<std::string>& items, std::function<void(std::size_t)> remove) {
    using namespace viewkit;
    std::vector<View> rows;
    // Steps by whole rows: seven entries start rows at 0, 3 and 6, the last holding one chip and
    // two blanks. An empty list gives no rows.
    for (std::size_t first = 0; first < items.size(); first += columns) {
        std::vector<View> cells;
        // The index may run past the end in the last row, so it is checked before the entry is
        // read.
        for (std::size_t i = first; i < first + columns; ++i) {
            // Empty cells keep the three columns equally wide in the last row.
            cells.push_back(i < items.size()
                                ? chip(items[i], i, remove)
                                : Rectangle().fill(Color::clear).frame(FrameLimits().minWidth(10).maxWidth(infinity).maxHeight(1)));
        }
        rows.push_back(HStack(4, std::move(cells)));
    }
    return VStack(4, Alignment::leading, std::move(rows));
}

}  // namespace kettlemoor
