/*
 * Builds the text pieces of a card's lines, with the wrapping text as the base that the symbol
 * line and the note share.
 */
#include "Kettlemoor/UI/Agent/CardLine.hpp"

#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor::cardline {

using namespace viewkit;

// Font and colour are set on the stack as well, because the symbol has none of its own. Top
// alignment keeps the symbol beside the first line when the text wraps.
View symbolLine(const std::string& symbol, const std::string& text, double size, const Color& color) {
    return HStack(4, Alignment::top, {Symbol(symbol), wrapping(text, size, color)})
        .font(Font::system(size))
        .foregroundColor(color);
}

View label(const std::string& text) {
    return Text(text)
        .font(Font::system(10))
        .foregroundColor(Color::secondary)
        .frame(52, std::nullopt, Alignment::leading);
}

// The width stays flexible and only the height is fixed to what the text needs, so it wraps
// instead of being cut.
View wrapping(const std::string& text, double size, const Color& color) {
    return Text(text).font(Font::system(size)).foregroundColor(color).fixedSize(false, true);
}

View note(const std::string& text) { return wrapping(text, 10, Color::secondary); }

}  // namespace kettlemoor::cardline
