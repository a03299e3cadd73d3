/*
 * Chooses between the plain panel and a tinted card, passing the content on to whichever is built.
 */
#include "Kettlemoor/UI/Drift/TintedPanel.hpp"

#include "Kettlemoor/UI/Components/Panel.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

using namespace viewkit;

View TintedPanel(const std::optional<Color>& tint, std::vector<View> content) {
    if (!tint) return Panel(std::move(content));
    // Copied out of the reference because the background closure below keeps the colour.
    const Color color = *tint;
    return VStack(8, Alignment::leading, std::move(content))
        .padding(12)
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading))
        .background(EnvironmentReader([color](const Environment& environment) {
            // The opacity is picked inside the reader since the appearance is known only from the
            // environment.
            return RoundedRectangle(16).fill(color.opacity(environment.appearance == viewkit::Appearance::dark ? 0.16 : 0.1));
        }))
        .overlay(RoundedRectangle(16).strokeBorder(color.opacity(0.35), 1.5));
}

}  // namespace kettlemoor
