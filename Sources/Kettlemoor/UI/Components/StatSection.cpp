/*
 * Lays out a row with a symbol column on the left and, beside it, a title above indented detail
 * lines that the caller supplies as finished views. The function keeps no state and handles no
 * input, so fresh figures need a new call.
 */
#include "Kettlemoor/UI/Components/StatSection.hpp"

#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

viewkit::View StatSection(std::string symbol, std::string title, std::vector<viewkit::View> content) {
    using namespace viewkit;
    // The fixed symbol width puts the text of stacked rows at one left edge: 12 padding + 40
    // symbol + 12 spacing = 64, and the detail lines at 74 with their own 10.
    return HStack(12, Alignment::center,
                  {
                      Symbol(symbol)
                          .font(Font::system(28))
                          .foregroundColor(Color::primary.opacity(0.85))
                          .frame(40, std::nullopt)
                          .accessibilityHidden(),
                      VStack(2, Alignment::leading,
                             {
                                 Text(title).font(Font::system(15, FontWeight::semibold).monospacedDigit()).lineLimit(1),
                                 VStack(2, Alignment::leading, std::move(content))
                                     .font(Font::system(12).monospacedDigit())
                                     .foregroundColor(Color::secondary)
                                     .lineLimit(1)
                                     .padding(Edges::leading, 10),
                             })
                          .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)),
                  })
        .padding(Edges::vertical, 9)
        .padding(Edges::horizontal, 12)
        .accessibilityElement(true);
}

}  // namespace kettlemoor
