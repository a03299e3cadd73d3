/*
 * Lays out titled option rows in two columns whose widths are shared by the whole grid.
 * OptionGridRow pairs a title with its control, and the grid node reaches through each row to
 * measure and place the two cells itself. Measuring and placing both start from the same arrange
 * step, which is worked out anew on each call, so nothing has to be kept in step between them.
 */
#include "Kettlemoor/UI/Customize/OptionGrid.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ViewKit/Node.hpp"

namespace kettlemoor {
namespace {

using viewkit::Element;
using viewkit::Proposal;

// Only holds the two cells, title first; it has no layout of its own, because the title column's
// width depends on the other rows.
class RowNode final : public viewkit::Node {
public:
    RowNode(viewkit::View title, viewkit::View content) : Node({std::move(title), std::move(content)}) {}
};

class GridNode final : public viewkit::Node {
public:
    GridNode(double columnSpacing, double rowSpacing, std::vector<viewkit::View> rows)
        : Node(std::move(rows)), columnSpacing_(columnSpacing), rowSpacing_(rowSpacing) {}

    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        const Layout layout = arrange(element, p);
        double width = 0, height = 0;
        for (const Row& row : layout.rows) {
            width = std::max(width, row.content.width());
            height += row.height;
        }
        // Gaps lie between rows only: three rows add two of them. The check for empty also keeps
        // size() - 1 from wrapping round, as size() is unsigned.
        if (!layout.rows.empty()) height += rowSpacing_ * double(layout.rows.size() - 1);
        return {layout.titleWidth + columnSpacing_ + width, height};
    }

    void place(Element& element, const QRectF& rect) const override {
        // Arranged again for the final rectangle, whose width may differ from the one proposed
        // when measuring.
        const Layout layout = arrange(element, Proposal::of(rect.size()));
        const auto& rows = element.laidOutChildren();
        double y = rect.top();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& row = layout.rows[i];
            rows[i]->frame = QRectF(rect.left(), y, rect.width(), row.height);
            const auto cells = rows[i]->laidOutChildren();
            if (cells.size() == 2) {
                // Ends the title at the column's trailing edge and centres it in height: a title
                // 40 wide in a column of 60 starts 20 in, and one 14 high in a row of 24 sits 5
                // down.
                cells[0]->place(QRectF(rect.left() + layout.titleWidth - row.title.width(),
                                       y + (row.height - row.title.height()) / 2, row.title.width(),
                                       row.title.height()));
                cells[1]->place(QRectF(rect.left() + layout.titleWidth + columnSpacing_,
                                       y + (row.height - row.content.height()) / 2, row.content.width(),
                                       row.content.height()));
            }
            y += row.height + rowSpacing_;
        }
    }

private:
    struct Row {
        QSizeF title, content;
        double height = 0;
    };
    struct Layout {
        double titleWidth = 0;
        std::vector<Row> rows;
    };

    // Takes two passes, since the width left for the controls is known only once the widest title
    // has been found.
    Layout arrange(Element& element, const Proposal& p) const {
        Layout layout;
        const auto& rows = element.laidOutChildren();
        layout.rows.resize(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto cells = rows[i]->laidOutChildren();
            // A row that does not have exactly two laid out cells keeps zero sizes, but still
            // counts for the row spacing.
            if (cells.size() == 2) layout.rows[i].title = cells[0]->sizeThatFits(Proposal::unspecified());
            layout.titleWidth = std::max(layout.titleWidth, layout.rows[i].title.width());
        }
        std::optional<double> contentWidth;
        // With 300 proposed, titles of 60 and a gap of 10, the controls are offered 230; a grid
        // narrower than its titles offers 0, not a negative width. Without a finite width the
        // controls are measured with no width given.
        if (p.width && std::isfinite(*p.width)) {
            contentWidth = std::max(0.0, *p.width - layout.titleWidth - columnSpacing_);
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Row& row = layout.rows[i];
            const auto cells = rows[i]->laidOutChildren();
            if (cells.size() == 2) row.content = cells[1]->sizeThatFits({contentWidth, std::nullopt});
            row.height = std::max(row.title.height(), row.content.height());
        }
        return layout;
    }

    double columnSpacing_;
    double rowSpacing_;
};

}  // namespace

viewkit::View OptionGrid(double columnSpacing, double rowSpacing, std::vector<viewkit::View> rows) {
    return viewkit::View(std::make_shared<GridNode>(columnSpacing, rowSpacing, std::move(rows)));
}

viewkit::View OptionGridRow(viewkit::View title, viewkit::View content) {
    return viewkit::View(std::make_shared<RowNode>(std::move(title), std::move(content)));
}

}  // namespace kettlemoor
