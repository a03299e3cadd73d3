/*
 * Wraps a title and an action in a button whose look comes from a style closure that is given the
 * pressed state.
 */
#include "Kettlemoor/UI/Drift/PillButton.hpp"

#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

View PillButton(const std::string& title, Color fill, Color text, double scale, std::function<void()> action) {
    ButtonStyle style = [fill, text, scale](const View& label, ButtonState state) {
        // Text and padding grow together: scale 1.5 gives 18-point text with 18 and 7.5 of
        // padding. Opacity comes last so that it dims the capsule along with the text.
        return label.font(Font::system(12 * scale, FontWeight::bold, FontDesign::rounded))
            .foregroundColor(text)
            .padding(Edges::horizontal, 12 * scale)
            .padding(Edges::vertical, 5 * scale)
            .background(Capsule().fill(fill))
            .opacity(state.pressed ? 0.7 : 1);
    };
    return Button(Text(title), std::move(action), std::move(style));
}

}  // namespace kettlemoor
