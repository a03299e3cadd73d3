/*
 * Builds a disclosure button and, while open, the lines of text beneath it.
 */
#include "Kettlemoor/UI/DesktopSettings/Details.hpp"

#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

// Holds no state of its own: a click only runs toggle, and the chevron and lines change once the
// caller builds again with the other value of open.
View Details(const std::vector<std::string>& lines, double k, bool open, std::function<void()> toggle) {
    std::vector<View> items{
        Button(HStack(4, Alignment::center,
                      {
                          Symbol("chevron.right").font(Font::system(9 * k, FontWeight::bold)).rotationEffect(open ? 90 : 0),
                          Text(L("자세히")).font(Font::system(11 * k, FontWeight::medium)),
                      })
                   .foregroundColor(Color::secondary),
               std::move(toggle), ButtonStyles::plain)
            .accessibilityValue(L(open ? "펼침" : "접힘")),
    };
    // Closed, the stack holds the button alone, so the lines take no space.
    if (open) {
        for (const auto& line : lines) {
            items.push_back(Text(line).font(Font::system(11 * k)).foregroundColor(Color::secondary).fixedSize(false, true));
        }
    }
    return VStack(5, Alignment::leading, std::move(items));
}

}  // namespace kettlemoor
