// UI/Season holds the season board's view, panel, paper, icon and settings.
#include "Kettlemoor/UI/Season/DragArea.hpp"

#include <memory>

#include "ViewKit/Node.hpp"

namespace kettlemoor {
namespace {

// Holds its own copy of the handlers, because the DragArea that made it is often a temporary, gone
// before the first press.
class DragNode final : public viewkit::Node {
public:
    DragNode(viewkit::View content, DragArea handlers) : Node({std::move(content)}), handlers_(std::move(handlers)) {}

    // Claims the pointer wherever it is asked, whatever the content would do.
    bool takesPointer(const viewkit::Element&) const override { return true; }

    void pointer(viewkit::Element&, const viewkit::PointerEvent& event, viewkit::ViewHost&) const override {
        using Phase = viewkit::PointerEvent::Phase;
        // Any phase other than down or moved counts as a release.
        const auto& handler = event.phase == Phase::down    ? handlers_.pressed
                              : event.phase == Phase::moved ? handlers_.moved
                                                            : handlers_.released;
        // A handler left empty is skipped, since calling an empty std::function throws.
        if (handler) handler(event.position);
    }

private:
    DragArea handlers_;
};

}  // namespace

viewkit::View DragArea::wrap(const viewkit::View& content) const {
    return viewkit::View(std::make_shared<DragNode>(content, *this));
}

}  // namespace kettlemoor
