/*
 * Stacks a card over a dimmed backdrop. Both ways of dismissing it, a click on the backdrop and
 * Escape, run the same onClose.
 */
#include "Kettlemoor/UI/Components/Sheet.hpp"

#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

using namespace viewkit;

View Sheet(const View& content, double width, std::function<void()> onClose) {
    const Shape card = RoundedRectangle(14, Corners::continuous);
    // The card comes second, so it lies above the backdrop. Its empty tap handler takes clicks
    // that would otherwise reach the backdrop and close the sheet.
    return ZStack(Alignment::center,
                  {Rectangle()
                       .fill(Color::black.opacity(0.28))
                       .onTapGesture(std::move(onClose))
                       .keyboardShortcut(Key::escape),
                   content.padding(14)
                       .frame(width, std::nullopt)
                       .background(card.fill(Color::windowBackground))
                       .overlay(card.strokeBorder(Color::primary.opacity(0.12), 1))
                       .shadow(Color::black.opacity(0.25), 12, 0, 4)
                       .onTapGesture([] {})});
}

}  // namespace kettlemoor
