/*
 * Composes a switch from shapes and flips a bound boolean when it is clicked or activated. The on
 * state lives in the binding and the pressed look in the host's control state; body reads both, so
 * a change to either shows only after host.invalidate() leads to a rebuild. Toggle itself is a
 * View around the node that also keeps the label and binding, so that a variant can be made from
 * it.
 */
#include "ViewKit/Controls/Toggle.hpp"

#include "ViewKit/Node.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {
namespace {

View switchView(bool on, const Environment& env, bool pressed) {
    const QSizeF size = switchSize(env.controlSize);
    // The knob and its inset on both sides add up to the switch's height, so it keeps the same gap
    // at the edge it is aligned to. At the regular height of 22 the inset is 1.76 and the knob
    // 18.48.
    const double inset = size.height() * 0.08;
    const double knob = size.height() - 2 * inset;
    const Color track = on ? env.tint.value_or(Color::accent) : Color::primary.opacity(0.1);
    return ZStack(on ? Alignment::trailing : Alignment::leading,
                  {Capsule().fill(track),
                   Capsule().strokeBorder(Color::primary.opacity(on ? 0 : 0.08), 0.5),
                   Circle()
                       .fill(pressed ? Color::rgb(0.92, 0.92, 0.92) : Color::white)
                       .frame(knob, knob)
                       .shadow(Color::black.opacity(0.3), 1, 0, 0.5)
                       .padding(inset)})
        .frame(size.width(), size.height())
        .opacity(env.enabled ? 1 : 0.5);
}

class ToggleNode final : public Node {
public:
    ToggleNode(std::string label, Binding<bool> isOn, bool hidden)
        : label_(std::move(label)), isOn_(std::move(isOn)), hidden_(hidden) {}

    // With the label hidden, the switch is the whole body; the label still reaches assistive
    // technology through describe.
    std::optional<View> body(const Element& element, ViewHost& host) const override {
        const View control = switchView(isOn_.get(), element.environment, host.state(element.identity).pressed);
        if (hidden_) return control;
        return HStack(8, {Text(label_), control});
    }
    bool takesPointer(const Element& element) const override { return element.environment.enabled; }
    void pointer(Element& element, const PointerEvent& event, ViewHost& host) const override {
        ControlState& s = host.state(element.identity);
        const bool inside = element.frame.contains(event.position);
        // Dragging off the control drops the pressed look and dragging back restores it. Up and
        // cancelled both clear it.
        s.pressed = event.phase == PointerEvent::Phase::down || (event.phase == PointerEvent::Phase::moved && inside);
        // Only a release inside flips the value, so a press can be abandoned by moving away first.
        if (event.phase == PointerEvent::Phase::up && inside) isOn_.set(!isOn_.get());
        // Needed in every phase, not just after a flip, because the pressed look is built into the
        // body.
        host.invalidate();
    }
    // Flips the value without a pointer, so it leaves the pressed state alone.
    bool activate(Element&, ViewHost& host) const override {
        isOn_.set(!isOn_.get());
        host.invalidate();
        return true;
    }
    void describe(const Element&, AccessibilityInfo& info) const override {
        if (info.label.empty()) info.label = label_;
        // The state is reported as the text "1" or "0".
        info.value.assign(1, isOn_.get() ? '1' : '0');
        info.isButton = true;
        info.combine = true;
    }

private:
    std::string label_;
    Binding<bool> isOn_;
    bool hidden_;
};

}  // namespace

QSizeF switchSize(ControlSize size) {
    switch (size) {
    case ControlSize::mini: return {26, 15};
    case ControlSize::small: return {32, 18};
    case ControlSize::regular: return {38, 22};
    case ControlSize::large: return {44, 26};
    }
    // Reached only by a value outside the enumerators, which gets the regular size.
    return {38, 22};
}

Toggle::Toggle(std::string_view label, Binding<bool> isOn) : Toggle(std::string(label), std::move(isOn), false) {}
// The base class is initialised before the members, so the node must be given copies here; moving
// into it would leave label_ and isOn_ with emptied values.
Toggle::Toggle(std::string label, Binding<bool> isOn, bool hidden)
    : View(std::make_shared<ToggleNode>(label, isOn, hidden)), label_(std::move(label)), isOn_(std::move(isOn)) {}
// Makes a new toggle on the same binding and leaves this one as it was.
Toggle Toggle::labelsHidden() const { return {label_, isOn_, true}; }

}  // namespace viewkit
