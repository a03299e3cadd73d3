#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/App/Focus/FocusTheme.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopTool.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Animation.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
enum class PoseCard : std::uint8_t;

// The pieces every card of the desktop settings page is made of (first line, tagline, rows,
// switches, explanations, colour swatches) and the page's greeting state: the card whose badge
// hops and the card whose header says hello. Texts handed in are Korean keys; the kit localises
// them. Main thread.
class CardKit {
public:
    struct Services {
        std::function<bool()> reduceMotion;
        // Where a header's switch-on greets the desktop characters.
        std::function<void(PoseCard)> celebrate;
    };
    // Runs a change of the greeting state, animated when the host can; none: at once.
    using Animate = std::function<void(const viewkit::Animation&, const std::function<void()>&)>;

    static constexpr double largeText = 1.15;

    CardKit(const AppSettings& settings, platform::MainQueue& queue, Services services);
    CardKit(const CardKit&) = delete;
    CardKit& operator=(const CardKit&) = delete;

    // 1.15 while the settings ask for larger text, else 1.
    double k() const;
    // The card's tint under the chosen palette; none under plain.
    std::optional<viewkit::Color> tint(DesktopTool tool) const;
    // The tint at half strength while the card's feature is off.
    std::optional<viewkit::Color> cardTint(DesktopTool tool, bool on) const;

    // The card's frame: a Panel in the card's tint, at half strength while its feature is off.
    viewkit::View panel(DesktopTool tool, bool on, std::vector<viewkit::View> content) const;
    viewkit::View tagline(const std::string& text) const;
    viewkit::View badge(const std::string& emoji, const std::string& title, DesktopTool tool) const;
    // Badge, the hello capsule while this card greets, and the feature's main switch; switching
    // it on from off greets.
    viewkit::View header(const std::string& emoji, const std::string& title, DesktopTool tool, viewkit::Binding<bool> isOn);
    viewkit::View row(const std::string& title, viewkit::View content) const;
    viewkit::View onOff(const std::string& title, viewkit::Binding<bool> isOn, DesktopTool tool) const;
    // Explanations whose open state the kit keeps under id until "설명 다 펼치기" changes.
    viewkit::View details(const std::string& id, const std::vector<std::string>& lines);
    viewkit::View swatch(FocusTheme theme, bool chosen, std::function<void()> pick) const;
    // A colour button drawn from a theme's fill, ink and accent ("#RRGGBB"), named by its label.
    viewkit::View swatch(const std::array<std::string_view, 3>& hexes, const std::string& label, bool chosen,
                         std::function<void()> pick) const;
    // Swatches followed by the chosen colour's name, which goes on to a second line where it does
    // not fit beside them.
    viewkit::View swatchRow(std::vector<viewkit::View> swatches, const std::string& chosenName,
                            const std::string& nameId) const;

    // The header switch's binding: writing on over off greets on the card, anything else only
    // writes.
    viewkit::Binding<bool> greets(DesktopTool tool, viewkit::Binding<bool> isOn);
    // Greets on the card and asks the desktop characters to celebrate.
    void cheer(DesktopTool tool);
    std::optional<DesktopTool> hello() const { return hello_; }
    std::optional<DesktopTool> hop() const { return hop_; }

    bool detailsOpen(const std::string& id) const;
    void toggleDetails(const std::string& id);

    // Runs a change with the animation through the host, or at once when motion is reduced or
    // nothing hosts the page.
    void withAnimation(const viewkit::Animation& animation, const std::function<void()>& change) const;

    Animate animate;
    // After each change of the kit's own state; the host rebuilds on it.
    platform::Signal<> changed;

private:
    void apply(bool reduced, const viewkit::Animation& animation, const std::function<void()>& change);

    const AppSettings& settings_;
    platform::MainQueue& queue_;
    Services services_;
    std::optional<DesktopTool> hello_;
    std::optional<DesktopTool> hop_;
    // Every greeting keeps its own two clears, so a later greeting never cancels an earlier one's.
    std::vector<platform::Cancellable> clears_;
    std::map<std::string, bool> opened_;
    bool openedUnder_ = false;  // the "expand all" value the openings were made under
};

}  // namespace kettlemoor
