/*
 * Turns presses into begin and stop calls through a node wrapped around the label. The press
 * itself changes nothing in the face: body() picks words, icon and colours from live alone, so the
 * look changes when the button is built again with another live value.
 */
#include "Kettlemoor/UI/Photo/TalkButton.hpp"

#include <limits>

#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;
using tessel::L;

// Told true when the pointer goes down on the view and false when it is let go, wherever that is.
class PressNode final : public Node {
public:
    PressNode(View face, std::function<void(bool)> changed) : Node({std::move(face)}), changed_(std::move(changed)) {}
    // A disabled button takes no pointer, so it starts no talk.
    bool takesPointer(const Element& element) const override { return element.environment.enabled; }
    void pointer(Element&, const PointerEvent& event, ViewHost&) const override {
        // Moves are dropped, so dragging while held neither repeats begin nor ends the talk; a
        // phase other than down or moved counts as letting go.
        if (event.phase == PointerEvent::Phase::moved) return;
        const auto changed = changed_;  // the call may free this node by rebuilding the tree
        changed(event.phase == PointerEvent::Phase::down);
    }

private:
    std::function<void(bool)> changed_;
};

}  // namespace

View TalkButton::body() const {
    // An empty live equals no friendID, which gives the idle face.
    const bool talking = live == friendID;
    const View face =
        Label(talking ? L("말하는 중") : L("누르고 있는 동안 말하기"), talking ? "mic.fill" : "mic")
            .font(Font::system(12, FontWeight::semibold))
            .foregroundColor(talking ? Color::white : Color::primary)
            .frame(FrameLimits().maxWidth(std::numeric_limits<double>::infinity()))
            .padding(Edges::vertical, 8)
            .background(RoundedRectangle(8).fill(talking ? Color::red : Color::primary.opacity(0.08)));
    // The callbacks are copied into the node because it can outlive this TalkButton value. Either
    // may be empty, and calling an empty std::function would throw, hence the checks.
    return View(std::make_shared<PressNode>(face,
                                            [begin = begin, stop = stop](bool down) {
                                                if (down) {
                                                    if (begin) begin();
                                                } else if (stop) {
                                                    stop();
                                                }
                                            }))
        .id("talk")
        .accessibilityLabel(L("무전기"))
        .help(L("누르고 있는 동안 친구에게 목소리를 보내요"));
}

}  // namespace kettlemoor
