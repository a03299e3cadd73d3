/*
 * A button is a View around a ButtonNode, which holds the label, action and style but no changing
 * state. Whether it is pressed or hovered is kept by the ViewHost under the element's identity.
 * Pointer events update the pressed flag and invalidate the host, and body reads the flags back to
 * let the style draw the label. Clicks and activation both end in run().
 */
#include "ViewKit/Controls/Button.hpp"

#include "ViewKit/Node.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {
namespace {

class ButtonNode final : public Node {
public:
    ButtonNode(View label, std::function<void()> action, ButtonStyle style)
        : label_(std::move(label)), action_(std::move(action)), style_(std::move(style)) {}

    std::optional<View> body(const Element& element, ViewHost& host) const override {
        const ControlState& s = host.state(element.identity);
        return style_(label_, {s.pressed, s.hovered, element.environment.enabled});
    }
    bool takesPointer(const Element& element) const override { return element.environment.enabled; }

    void pointer(Element& element, const PointerEvent& event, ViewHost& host) const override {
        ControlState& s = host.state(element.identity);
        const bool inside = element.frame.contains(event.position);
        // Dragging out of the frame releases the look of the button, and a later event inside it
        // while still held presses it again.
        const bool pressed = event.phase != PointerEvent::Phase::up &&
                             event.phase != PointerEvent::Phase::cancelled && inside;
        // Redraws are asked for only when the flag changes, not at every pointer movement.
        if (pressed != s.pressed) {
            s.pressed = pressed;
            host.invalidate();
        }
        // Must stay last, since the action may free this node and the state used above. A release
        // outside or a cancelled press runs nothing.
        if (event.phase == PointerEvent::Phase::up && inside) run();
    }
    bool activate(Element&, ViewHost&) const override {
        run();
        return true;
    }
    void describe(const Element&, AccessibilityInfo& info) const override { info.isButton = true; }

private:
    // The action may rebuild the tree (a pop-up menu turns the event loop), which frees this
    // node: it runs from a copy.
    void run() const {
        const auto action = action_;
        action();
    }
    View label_;
    std::function<void()> action_;
    ButtonStyle style_;
};

}  // namespace

namespace ButtonStyles {

View plain(const View& label, ButtonState state) { return label.opacity(state.pressed ? 0.6 : 1); }

View borderless(const View& label, ButtonState state) {
    return label.foregroundColor(Color::accent).opacity(state.pressed ? 0.6 : 1);
}

View bordered(const View& label, ButtonState state) {
    // Pressed wins over hovered. These factors multiply primary's own alpha, so 0.18 in light
    // appearance comes to about 0.15.
    const Color fill = state.pressed ? Color::primary.opacity(0.18) : Color::primary.opacity(state.hovered ? 0.1 : 0.07);
    return label.padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 3)
        .background(ZStack({RoundedRectangle(5).fill(Color::controlBackground),
                            RoundedRectangle(5).fill(fill),
                            RoundedRectangle(5).strokeBorder(Color::primary.opacity(0.12), 0.5)}))
        .opacity(state.enabled ? 1 : 0.5);
}

View borderedProminent(const View& label, ButtonState state) {
    return label.foregroundColor(Color::white)
        .padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 3)
        .background(RoundedRectangle(5).fill(state.pressed ? Color::accent.opacity(0.75) : Color::accent))
        .opacity(state.enabled ? 1 : 0.5);
}

}  // namespace ButtonStyles

// The base is built before the members, so label and action are copied into the node and only then
// moved into the fields. Moving them in the first step would leave buttonStyle with an empty label
// and action to rebuild from. Slicing a Button to a View loses only these fields, as the node has
// its own copies.
Button::Button(View label, std::function<void()> action, ButtonStyle style)
    : View(std::make_shared<ButtonNode>(label, action, std::move(style))), label_(std::move(label)),
      action_(std::move(action)) {}

Button::Button(std::string_view title, std::function<void()> action, ButtonStyle style)
    : Button(Text(title), std::move(action), std::move(style)) {}

}  // namespace viewkit
