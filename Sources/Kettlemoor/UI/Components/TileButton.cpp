/*
 * Turns a symbol, a title and an action into a button whose look comes from tileStyle, which
 * receives the finished label and the button's state and draws the card around it.
 */
#include "Kettlemoor/UI/Components/TileButton.hpp"

#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

// The tile's card; the press shows at once, without animation or scaling.
View tileStyle(const View& label, ButtonState state) {
    // Fill and border share one shape so that their corners match.
    const Shape shape = RoundedRectangle(12, Corners::continuous);
    return label.foregroundColor(Color::primary)
        .background(shape.fill(Color::primary.opacity(state.pressed ? 0.16 : 0.07)))
        .overlay(shape.strokeBorder(Color::primary.opacity(0.08), 0.5));
}

}  // namespace

View TileButton(std::string symbol, std::string title, std::function<void()> action) {
    // The unlimited frame is part of the label, so the card drawn behind it covers the whole cell,
    // not only the text.
    View label = VStack(6, Alignment::center,
                        {
                            Symbol(symbol).font(Font::system(22)),
                            Text(title)
                                .font(Font::system(11, FontWeight::medium))
                                .multilineTextAlignment(TextAlignment::center)
                                .lineLimit(2),
                        })
                     .frame(FrameLimits().maxWidth(infinity).maxHeight(infinity));
    // The title is moved only here, after the label has been built from it.
    return Button(label, std::move(action), tileStyle).accessibilityLabel(std::move(title));
}

}  // namespace kettlemoor
