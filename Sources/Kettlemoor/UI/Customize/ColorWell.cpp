// UI/Customize holds the customize page, its inputs, option grid and dialogs.
#include "Kettlemoor/UI/Customize/ColorWell.hpp"

#include "Kettlemoor/UI/Components/RGBColorOf.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

// The swatch and the accessibility value show the colour as it was when the view was built. The
// button captures its arguments by value because it is clicked after this function has returned.
viewkit::View ColorWell(const std::string& label, viewkit::Binding<viewkit::Color> selection, ColorChooser chooser) {
    using namespace viewkit;
    const Color current = selection.get();
    const View swatch = RoundedRectangle(4)
                            .fill(current)
                            .overlay(RoundedRectangle(4).strokeBorder(Color::primary.opacity(0.25), 1))
                            .frame(28, 16);
    return Button(HStack(5, {Text(label), swatch}),
                  [label, selection, chooser] {
                      // Reads the binding again, since the colour may have changed since the
                      // build. Without a chooser the click does nothing.
                      if (chooser) chooser(label, selection.get(), selection.set);
                  },
                  ButtonStyles::plain)
        .accessibilityLabel(label)
        .accessibilityValue(rgbColorOf(current).hex());
}

}  // namespace kettlemoor
