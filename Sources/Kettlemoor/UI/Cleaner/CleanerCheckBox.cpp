/*
 * Draws a check box out of a filled square, a border and a mark, and wraps it in a plain button.
 * The version with three states does the work; the one for a binding reads the value once and
 * passes it on with the binding's setter.
 */
#include "Kettlemoor/UI/Cleaner/CleanerCheckBox.hpp"

#include <utility>

#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"

namespace kettlemoor {

using namespace viewkit;

View CleanerCheckBox(std::string title, std::optional<bool> state, std::function<void(bool)> set) {
    const bool mixed = !state;
    // Mixed is tested first, so an empty state is never dereferenced, here or in the lines below.
    const bool filled = mixed || *state;
    View mark = mixed ? Rectangle().fill(Color::white).frame(7, 1.5) : when(*state, Symbol("checkmark"));
    View box = RoundedRectangle(3, Corners::circular)
                   .fill(filled ? Color::accent : Color::controlBackground)
                   .overlay(RoundedRectangle(3, Corners::circular).strokeBorder(Color::secondary.opacity(filled ? 0 : 0.6), 1))
                   .overlay(mark.font(Font::system(9, FontWeight::bold)).foregroundColor(Color::white))
                   .frame(14, 14);
    // Compared with true, both off and mixed give true and only on gives false. The state is the
    // one from when the box was built, so the view has to be rebuilt after a change for the next
    // click to turn it back.
    return Button(box, [set = std::move(set), state] { set(state != true); }, ButtonStyles::plain)
        .accessibilityLabel(std::move(title))
        .accessibilityValue(mixed ? "mixed" : *state ? "on" : "off")
        .accessibilitySelected(state == true);
}

View CleanerCheckBox(std::string title, Binding<bool> isOn) {
    return CleanerCheckBox(std::move(title), isOn.get(), isOn.set);
}

}  // namespace kettlemoor
