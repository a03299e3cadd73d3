#include "Kettlemoor/UI/Components/FlexibleGrid.hpp"

#include <algorithm>
#include <limits>

#include "ViewKit/Stack.hpp"

namespace kettlemoor {

viewkit::View FlexibleGrid(const GridColumns& columns, double rowSpacing, std::vector<viewkit::View> cells) {
    using namespace viewkit;
    const auto count = static_cast<std::size_t>(std::max(1, columns.count));
    // One ideal width for every column: a stack shares what is left over the ideal widths, so
    // cells of different content would otherwise come out of different widths.
    const auto column = FrameLimits()
                            .minWidth(columns.minimum)
                            .idealWidth(columns.minimum)
                            .maxWidth(std::numeric_limits<double>::infinity())
                            .alignment(Alignment::top);
    std::vector<View> rows;
    for (std::size_t first = 0; first < cells.size(); first += count) {
        std::vector<View> row;
        for (std::size_t i = first; i < first + count; ++i)
            row.push_back(i < cells.size() ? cells[i].frame(column) : Spacer(0).frame(column));
        rows.push_back(HStack(columns.spacing, Alignment::top, std::move(row)));
    }
    return VStack(rowSpacing, Alignment::center, std::move(rows));
}

}  // namespace kettlemoor
