/*
 * Shared building blocks that give the settings panels the same fonts, colours and spacing; each
 * call returns a fresh view and keeps no state.
 */
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"

#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor::SettingsRows {

using namespace viewkit;

View title(const std::string& text) { return Text(text).font(Font::system(12, FontWeight::semibold)); }

View note(const std::string& text) {
    // Width stays flexible while height follows the content, so long text wraps instead of being
    // cut off.
    return Text(text).font(Font::system(11)).foregroundColor(Color::secondary).fixedSize(false, true);
}

View warning(const std::string& text) {
    return Text(text).font(Font::system(11)).foregroundColor(Color::warn).fixedSize(false, true);
}

// The spacer takes the free width, which keeps the switch at the trailing edge whatever the
// title's length.
View switchRow(const std::string& title, Binding<bool> isOn, bool bold) {
    return HStack(8, Alignment::center,
                  {
                      Text(title).font(Font::system(12, bold ? FontWeight::semibold : FontWeight::regular)),
                      Spacer(),
                      Toggle(title, std::move(isOn)).labelsHidden().controlSize(ControlSize::mini),
                  });
}

}  // namespace kettlemoor::SettingsRows
