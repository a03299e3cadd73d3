/*
 * Small helpers that give the cards of the cleaner page the same dividers, empty notes and
 * captions.
 */
#include "Kettlemoor/UI/Cleaner/CleanerRows.hpp"

#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor::cleanerrows {

using namespace viewkit;

std::vector<View> divided(const std::vector<View>& rows) {
    std::vector<View> out;
    for (const auto& row : rows) {
        // Testing the output, not an index, keeps a divider off the top: three rows give five
        // views, and no rows give none.
        if (!out.empty()) out.push_back(Divider());
        out.push_back(row);
    }
    return out;
}

View note(const std::string& text) { return Text(text).font(Font::system(12)).foregroundColor(Color::secondary); }

View caption(const std::string& text) {
    return Text(text)
        .font(Font::system(11))
        .foregroundColor(Color::secondary)
        .fixedSize(false, true)
        .padding(Edges::horizontal, 4);
}

}  // namespace kettlemoor::cleanerrows
