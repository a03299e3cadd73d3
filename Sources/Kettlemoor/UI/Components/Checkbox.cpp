/*
 * Draws a small check box and its title as one plain button. It holds no state of its own: the
 * caller's binding is read to draw the box and written when the button is clicked.
 */
#include "Kettlemoor/UI/Components/Checkbox.hpp"

#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

View checkbox(const std::string& title, Binding<bool> isOn, double textSize) {
    // Read once per build, so that the fill, the check mark, the selected state and the click all
    // rest on the same value: a click writes the opposite of what was drawn.
    const bool on = isOn.get();
    // The grey border fades to opacity 0 while on, leaving only the accent fill and the white
    // mark.
    const View box = RoundedRectangle(3, Corners::circular)
                         .fill(on ? Color::accent : Color::controlBackground)
                         .overlay(RoundedRectangle(3, Corners::circular).strokeBorder(Color::secondary.opacity(on ? 0 : 0.6), 1))
                         .overlay(when(on, Symbol("checkmark").font(Font::system(8, FontWeight::bold)).foregroundColor(Color::white)))
                         .frame(12, 12);
    return Button(HStack(4, Alignment::center, {box, Text(title).font(Font::system(textSize))}),
                  [isOn, on] { isOn.set(!on); }, ButtonStyles::plain)
        .accessibilityLabel(title)
        .accessibilitySelected(on);
}

}  // namespace kettlemoor
