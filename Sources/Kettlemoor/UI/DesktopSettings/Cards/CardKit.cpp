// UI/DesktopSettings/Cards holds the desktop settings page's cards.
#include "Kettlemoor/UI/DesktopSettings/Cards/CardKit.hpp"

#include <algorithm>

#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/DesktopSettings/Details.hpp"
#include "Kettlemoor/UI/Drift/FlowRow.hpp"
#include "Kettlemoor/UI/Drift/FocusThemeColors.hpp"
#include "Kettlemoor/UI/Drift/TintedPanel.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

const Animation kHop = Animation::spring(0.35, 0.55);

View tinted(View view, const std::optional<Color>& tint) { return tint ? view.tint(*tint) : view; }

}  // namespace

CardKit::CardKit(const AppSettings& settings, platform::MainQueue& queue, Services services)
    : settings_(settings), queue_(queue), services_(std::move(services)) {}

double CardKit::k() const { return settings_.settingsTextLarge.get() ? largeText : 1.0; }

// The namespace is spelled out because a plain tint here would find this member, which hides the
// free function.
std::optional<Color> CardKit::tint(DesktopTool tool) const { return kettlemoor::tint(settings_.palette.get(), tool); }

std::optional<Color> CardKit::cardTint(DesktopTool tool, bool on) const {
    const auto color = tint(tool);
    if (!color || on) return color;
    return color->opacity(0.5);
}

View CardKit::panel(DesktopTool tool, bool on, std::vector<View> content) const {
    return TintedPanel(cardTint(tool, on), std::move(content));
}

View CardKit::tagline(const std::string& text) const {
    return Text(L(text)).font(Font::system(12 * k())).foregroundColor(Color::primary.opacity(0.8)).fixedSize(false, true);
}

View CardKit::badge(const std::string& emoji, const std::string& title, DesktopTool tool) const {
    const auto color = tint(tool);
    // hop_ may be set while motion is reduced; the badge then keeps scale 1 and the hello capsule
    // alone shows the greeting.
    const bool hops = hop_ == tool && !services_.reduceMotion();
    return HStack(8, Alignment::center,
                  {
                      Text(emoji)
                          .font(Font::system(14 * k()))
                          .frame(26 * k(), 26 * k())
                          .background(Circle().fill(color ? color->opacity(0.25) : Color::primary.opacity(0.08)))
                          .scaleEffect(hops ? 1.25 : 1)
                          .accessibilityHidden()
                          .id("badge." + std::to_string(rawValue(tool))),
                      Text(L(title)).font(Font::system(13 * k(), FontWeight::bold, FontDesign::rounded)).fixedSize(false, true),
                  });
}

// The old value is read before the write, because afterwards isOn.get() could already give the new
// one and the switch-on would go unnoticed. False to true writes, then cheers; true to true and
// true to false only write. The setter holds this, so the kit must outlive the binding.
Binding<bool> CardKit::greets(DesktopTool tool, Binding<bool> isOn) {
    return {isOn.get, [this, isOn, tool](bool value) {
                const bool old = isOn.get();
                isOn.set(value);
                if (value && !old) cheer(tool);
            }};
}

View CardKit::header(const std::string& emoji, const std::string& title, DesktopTool tool, Binding<bool> isOn) {
    const auto color = tint(tool);
    return HStack(8, Alignment::center,
                  {
                      badge(emoji, title, tool),
                      when(hello_ == tool, [&] {
                          return View(Text(L("안녕! 나왔어요"))
                                          .font(Font::system(11 * k(), FontWeight::semibold, FontDesign::rounded))
                                          .padding(Edges::horizontal, 8)
                                          .padding(Edges::vertical, 2)
                                          .background(Capsule().fill(color.value_or(Color::accent).opacity(0.3)))
                                          .id("hello." + std::to_string(rawValue(tool))));
                      }),
                      Spacer(),
                      tinted(Toggle(L(title), greets(tool, std::move(isOn))).labelsHidden().controlSize(ControlSize::small), color)
                          .accessibilityLabel(L(title))
                          .id("switch." + std::to_string(rawValue(tool))),
                  });
}

// Minimum and maximum width are equal, which gives the titles one fixed column so that contents
// line up between rows: 92 normally, 92 * 1.15 = 105.8 with large text.
View CardKit::row(const std::string& title, View content) const {
    return HStack(10, Alignment::center,
                  {
                      Text(L(title))
                          .font(Font::system(12 * k()))
                          .foregroundColor(Color::secondary)
                          .frame(FrameLimits().minWidth(92 * k()).maxWidth(92 * k()).alignment(Alignment::leading))
                          .fixedSize(false, true),
                      std::move(content),
                  });
}

// Writes through isOn without greets(), so switching it on does not cheer.
View CardKit::onOff(const std::string& title, Binding<bool> isOn, DesktopTool tool) const {
    return tinted(Toggle(L(title), std::move(isOn)).labelsHidden().controlSize(ControlSize::mini), tint(tool));
}

// A stored choice counts only while the expand-all setting equals the value it was made under;
// otherwise the setting decides for every id. With openedUnder_ false and the setting now true, an
// entry saying closed is passed over and the result is true.
bool CardKit::detailsOpen(const std::string& id) const {
    const bool all = settings_.expandDetails.get();
    if (all != openedUnder_) return all;
    const auto found = opened_.find(id);
    return found != opened_.end() ? found->second : all;
}

// Flips what detailsOpen() reports now, which may come from the setting rather than the map. If
// the setting went from false to true, toggling one explanation empties the old map, sets
// openedUnder_ to true and stores false for that id alone, so the others stay open.
void CardKit::toggleDetails(const std::string& id) {
    const bool open = !detailsOpen(id);
    apply(services_.reduceMotion(), Animation::easeOut(0.2), [&] {
        if (settings_.expandDetails.get() != openedUnder_) {
            opened_.clear();
            openedUnder_ = settings_.expandDetails.get();
        }
        opened_[id] = open;
    });
}

View CardKit::details(const std::string& id, const std::vector<std::string>& lines) {
    std::vector<std::string> shown;
    shown.reserve(lines.size());
    for (const auto& line : lines) shown.push_back(L(line));
    return Details(shown, k(), detailsOpen(id), [this, id] { toggleDetails(id); }).id("details." + id);
}

View CardKit::swatch(FocusTheme theme, bool chosen, std::function<void()> pick) const {
    return swatch(focusThemeHexes(theme, false), label(theme), chosen, std::move(pick));
}

// The order of hexes matters: fill, ink, accent. An unchosen swatch has the ink ring too, at
// opacity 0, and the frame stays 18 plus 2 of padding on both sides, 22 in either state.
View CardKit::swatch(const std::array<std::string_view, 3>& hexes, const std::string& label, bool chosen,
                     std::function<void()> pick) const {
    const Color fill = Color::hex(hexes[0]), ink = Color::hex(hexes[1]), accent = Color::hex(hexes[2]);
    return Button(Circle()
                      .fill(fill)
                      .overlay(Circle().strokeBorder(accent, chosen ? 2 : 1))
                      .frame(18, 18)
                      .padding(2)
                      .overlay(Circle().strokeBorder(ink.opacity(chosen ? 1 : 0), 1.5)),
                  std::move(pick), ButtonStyles::plain)
        .help(label)
        .accessibilityLabel(label)
        .accessibilitySelected(chosen);
}

View CardKit::swatchRow(std::vector<View> swatches, const std::string& chosenName, const std::string& nameId) const {
    swatches.push_back(Text(chosenName)
                           .font(Font::system(11 * k()))
                           .foregroundColor(Color::secondary)
                           .padding(Edges::leading, 2)
                           .id(nameId));
    return FlowRow{6, true}.body(std::move(swatches));
}

// Emits no changed, unlike apply(), so it suits changes to state held outside the kit.
void CardKit::withAnimation(const Animation& animation, const std::function<void()>& change) const {
    if (animate && !services_.reduceMotion()) {
        animate(animation, change);
    } else {
        change();
    }
}

// The caller passes reduced so that a delayed step can use the value read when its greeting began.
// animate must run change before it returns, because callers hand in lambdas that capture locals
// by reference and changed is emitted right after.
void CardKit::apply(bool reduced, const Animation& animation, const std::function<void()>& change) {
    if (animate && !reduced) {
        animate(animation, change);
    } else {
        change();
    }
    changed.emit();
}

void CardKit::cheer(DesktopTool tool) {
    if (services_.celebrate) services_.celebrate(PoseCard::wave);
    const bool reduced = services_.reduceMotion();
    apply(reduced, kHop, [&] {
        hop_ = tool;
        hello_ = tool;
    });
    // Timers that are no longer pending are dropped before two more are added, so the list does
    // not keep growing with each greeting.
    std::erase_if(clears_, [](const platform::Cancellable& clear) { return !clear.pending(); });
    // Clears the hop only if it still belongs to this card. With card A greeting at 0 and card B
    // at 0.2, A's timer at 0.3 finds B in hop_ and leaves it, and B's own at 0.5 clears it.
    clears_.push_back(queue_.after(0.3, [this, tool, reduced] {
        if (hop_ == tool) apply(reduced, kHop, [&] { hop_.reset(); });
    }));
    // The hello outlasts the hop, 1.5 against 0.3, and has the same guard against a later greeting
    // on another card.
    clears_.push_back(queue_.after(1.5, [this, tool, reduced] {
        if (hello_ == tool) apply(reduced, Animation::easeOut(0.3), [&] { hello_.reset(); });
    }));
}

}  // namespace kettlemoor
