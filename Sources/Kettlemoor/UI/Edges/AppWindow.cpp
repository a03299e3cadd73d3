// UI/Edges holds the screen-edge scenes: desk, hanging and place scenes.
#include "Kettlemoor/UI/Edges/AppWindow.hpp"

#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

// Stacks a title bar fixed at 30 high over placeholder lines, then clips both to one rounded
// shape. The shadow is applied after the clip, so the clip does not cut it away.
viewkit::View AppWindow::body() const {
    using namespace viewkit;
    const auto button = [](const Color& color) { return Circle().fill(color.opacity(0.85)).frame(11, 11); };
    std::vector<View> lines;
    // The remainder varies the widths without random numbers, so each build looks the same: 380,
    // 343, 306, 269, 232, then 185 % 160 = 25 gives 355.
    for (int i = 0; i < 6; ++i) {
        lines.push_back(RoundedRectangle(3).fill(Color::secondary.opacity(0.22)).frame(380 - (37 * i) % 160, 9));
    }
    return VStack(0, Alignment::leading,
                  {
                      HStack(7, Alignment::center, {button(Color::red), button(Color::yellow), button(Color::green), Spacer()})
                          .padding(Edges::horizontal, 12)
                          .frame(FrameLimits().maxWidth(infinity).minHeight(30).maxHeight(30))
                          .background(Color::windowBackground),
                      VStack(10, Alignment::leading, std::move(lines)).padding(18),
                  })
        .background(Color::controlBackground)
        .clipShape(RoundedRectangle(10))
        .shadow(Color::black.opacity(0.25), 10, 0, 4);
}

}  // namespace kettlemoor
