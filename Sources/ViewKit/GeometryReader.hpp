#pragma once

#include <functional>
#include <vector>

#include "ViewKit/Environment.hpp"
#include "ViewKit/Geometry.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

// Takes all the space it is offered and builds its content for that size, placed at its top
// leading corner (charts and bars that fill their container).
View GeometryReader(std::function<View(QSizeF size)> content);

// Builds its content from the environment it is drawn in (a card whose fill depends on the
// appearance).
View EnvironmentReader(std::function<View(const Environment& environment)> content);

// A measured child of a custom layout.
class Subview {
public:
    explicit Subview(class Element& element) : element_(&element) {}
    QSizeF sizeThatFits(const Proposal& proposal) const;
    void place(const QRectF& rect) const;

private:
    class Element* element_;
};

// A layout of the caller's own: `size` answers the proposal, `place` positions the subviews
// inside the rectangle it was given.
View CustomLayout(std::function<QSizeF(const Proposal&, const std::vector<Subview>&)> size,
                  std::function<void(const QRectF&, const std::vector<Subview>&)> place,
                  std::vector<View> children);

}  // namespace viewkit
