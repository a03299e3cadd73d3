/*
 * Builds the settings card from the center's manifest and state as they are at that moment. The
 * switch and the colour chips write back through setOn() and setState(), and a new call of body()
 * is what shows the change. Their callbacks refer to the center itself, so it must outlive the
 * view, while the SeasonSettings may be a temporary.
 */
#include "Kettlemoor/UI/Season/SeasonSettings.hpp"

#include <vector>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCatalog.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

// The chosen chip differs in weight and fill, and also carries the selected flag for screen
// readers, so one value of on has to drive all three.
View SeasonSettings::chip(const std::string& title, bool on, std::function<void()> action) const {
    const Color accent = paletteAccent(settings.palette.get());
    return Button(Text(title)
                      .font(Font::system(11, on ? FontWeight::semibold : FontWeight::regular))
                      .padding(Edges::horizontal, 8)
                      .padding(Edges::vertical, 3)
                      .background(Capsule().fill(on ? accent.opacity(0.22) : Color::secondary.opacity(0.10))),
                  std::move(action), ButtonStyles::plain)
        .accessibilitySelected(on);
}

View SeasonSettings::body() const {
    const auto& manifest = center.manifest();
    const auto& state = center.state();
    const Color accent = paletteAccent(settings.palette.get());

    // Both stay default views while seasons are off, and the stack below still takes them as its
    // last two entries.
    View tickets;
    View colours;
    if (center.isOn()) {
        // %lld reads a long long, so both counts are cast to match it.
        tickets = HStack(8, Alignment::center,
                         {Text(L("뽑기권 %lld장 · 모은 꾸미기 %lld개", static_cast<long long>(state.tickets),
                                 static_cast<long long>(state.owned.size())))
                              .font(Font::system(11)),
                          Spacer(), Button(L("뽑기판 열기"), openBoard).controlSize(ControlSize::small)});
        std::vector<View> chips;
        for (const auto& bubble : SeasonCatalog::bubbles()) {
            // Colours not yet collected are left out altogether, not shown as disabled.
            if (!state.owns(bubble.id)) continue;
            // The init capture binds to the center that the member refers to, not to this, so the
            // click still works once this SeasonSettings is gone. The id is copied for the same
            // reason.
            chips.push_back(chip(bubble.name, state.bubble == bubble.id, [&center = center, id = bubble.id] {
                // Asked again on the click, since the state may have been replaced after the chip
                // was built.
                if (!center.state().owns(id)) return;
                // Starts from the state at the click and changes only the colour. A state captured
                // with the chip would bring back old tickets and openings.
                SeasonState changed = center.state();
                changed.bubble = id;
                center.setState(std::move(changed));
            }));
        }
        // With no colour owned there is nothing to choose between, so the default chip and the
        // caption are left out too.
        if (!chips.empty()) {
            chips.insert(chips.begin(), chip(L("기본"), !state.bubble, [&center = center] {
                SeasonState changed = center.state();
                // An empty bubble stands for the default colour, which is also what marks this
                // chip as selected.
                changed.bubble.reset();
                center.setState(std::move(changed));
            }));
            // Put in front after the default chip, so the row reads caption, default, colours; two
            // owned colours give four views.
            chips.insert(chips.begin(), Text(L("말풍선 색")).font(Font::system(11)).foregroundColor(Color::secondary));
            colours = HStack(4, Alignment::center, std::move(chips));
        }
    }
    // The switch's binding keeps no value of its own: it asks isOn() and calls setOn(). The title
    // follows the app's language, and the dates appear as the manifest's own strings.
    return VStack(6, Alignment::leading,
                  {Toggle(L("시즌 뽑기판 쓰기"),
                          Binding<bool>{[&center = center] { return center.isOn(); },
                                        [&center = center](bool on) { center.setOn(on); }})
                       .controlSize(ControlSize::small)
                       .tint(accent),
                   Text(L("%@ · %@ ~ %@", appIsEnglish() ? manifest.title.en : manifest.title.ko, manifest.starts,
                          manifest.ends))
                       .font(Font::system(11, FontWeight::semibold)),
                   Text(L("무료 뽑기권으로 종이를 뜯어 이번 시즌 꾸미기를 모아요. 판 구성은 다 보여 주고, 판을 다 열면 전부 가져요. 결제는 없어요."))
                       .font(Font::system(11))
                       .foregroundColor(Color::secondary)
                       .fixedSize(false, true),
                   tickets, colours});
}

}  // namespace kettlemoor
