// UI/GroupDraw holds the group draw's panel, canvas, palette, ladder and lots.
#include "Kettlemoor/UI/GroupDraw/DrawCanvas.hpp"

#include <cmath>
#include <memory>

#include "ViewKit/Node.hpp"

namespace kettlemoor {
namespace {

class CanvasNode final : public viewkit::Node {
public:
    explicit CanvasNode(CanvasDrawing draw) : draw_(std::move(draw)) {}

    QSizeF sizeThatFits(viewkit::Element&, const viewkit::Proposal& proposal) const override {
        // As flexible as a spacer, so a stack gives the canvas whatever its fixed siblings leave.
        auto length = [](std::optional<double> v) { return v ? *v : 10.0; };
        return {length(proposal.width), length(proposal.height)};
    }

    void paint(const viewkit::Element& element, QPainter& painter) const override {
        painter.save();
        painter.translate(element.frame.topLeft());
        draw_(painter, element.frame.size(), element.environment);
        painter.restore();
    }

private:
    CanvasDrawing draw_;
};

}  // namespace

viewkit::View Canvas(CanvasDrawing draw) { return viewkit::View(std::make_shared<CanvasNode>(std::move(draw))); }

}  // namespace kettlemoor
