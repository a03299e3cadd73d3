#include "Kettlemoor/UI/Agent/Settings/AgentPanelRows.hpp"

#include <limits>
#include <utility>

#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor::AgentPanelRows {

using namespace viewkit;

View note(const std::string& text) {
    return SettingsRows::note(text).frame(
        FrameLimits().maxWidth(std::numeric_limits<double>::infinity()).alignment(Alignment::leading));
}

View bullet(const std::string& text) {
    return HStack(5, Alignment::top,
                  {Text("·").font(Font::system(11)), Text(text).font(Font::system(11)).fixedSize(false, true)});
}

View section(double spacing, const std::string& title, std::vector<View> rows) {
    rows.insert(rows.begin(), {Divider(), SettingsRows::title(title)});
    return VStack(spacing, Alignment::leading, std::move(rows));
}

}  // namespace kettlemoor::AgentPanelRows
