#pragma once

#include <functional>
#include <string_view>

#include "ViewKit/View.hpp"

namespace viewkit {

struct ButtonState {
    bool pressed = false;
    bool hovered = false;
    bool enabled = true;
};

// Draws a button's label for its state.
using ButtonStyle = std::function<View(const View& label, ButtonState state)>;

namespace ButtonStyles {
// The label as it is, dimmed while pressed.
View plain(const View& label, ButtonState state);
// The label in the accent colour, without a bezel.
View borderless(const View& label, ButtonState state);
// The label on a rounded bezel.
View bordered(const View& label, ButtonState state);
// The label in white on the accent colour.
View borderedProminent(const View& label, ButtonState state);
}  // namespace ButtonStyles

// A control that runs its action when clicked (press and release inside it), when its keyboard
// shortcut is pressed or when assistive technology presses it. Its whole rectangle takes clicks.
class Button : public View {
public:
    Button(View label, std::function<void()> action, ButtonStyle style = ButtonStyles::bordered);
    Button(std::string_view title, std::function<void()> action, ButtonStyle style = ButtonStyles::bordered);

    Button buttonStyle(ButtonStyle style) const { return {label_, action_, std::move(style)}; }

private:
    View label_;
    std::function<void()> action_;
};

}  // namespace viewkit
