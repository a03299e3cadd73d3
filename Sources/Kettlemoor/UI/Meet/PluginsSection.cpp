/*
 * Builds the plugin list by turning each entry of plugins::shown() into a row, in the order given,
 * and stacking the rows. It keeps no state, so each call reads the list again, and an empty list
 * gives an empty stack.
 */
#include "Kettlemoor/UI/Meet/PluginsSection.hpp"

#include <limits>

#include "Kettlemoor/Updates/PluginID.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

viewkit::View PluginsSection::body() const {
    using namespace viewkit;
    std::vector<View> rows;
    for (const auto plugin : plugins::shown()) {
        // The order of the modifiers matters: padding and full width come before the background,
        // so the tint covers both. The id is the plugin's raw value, which does not depend on its
        // displayed name or position.
        rows.push_back(HStack(8, Alignment::center,
                              {
                                  Text(std::string(plugins::emoji(plugin))).font(Font::system(18)),
                                  VStack(2, Alignment::leading,
                                         {
                                             Text(plugins::name(plugin)).font(Font::system(12, FontWeight::semibold)),
                                             Text(plugins::line(plugin)).font(Font::system(11)).foregroundColor(Color::secondary),
                                         }),
                                  Spacer(0),
                              })
                           .padding(Edges::horizontal, 8)
                           .padding(Edges::vertical, 5)
                           .frame(FrameLimits().maxWidth(std::numeric_limits<double>::infinity()))
                           .background(RoundedRectangle(8).fill(Color::primary.opacity(0.05)))
                           .id(std::string(plugins::rawValue(plugin))));
    }
    return VStack(6, Alignment::leading, std::move(rows));
}

}  // namespace kettlemoor
