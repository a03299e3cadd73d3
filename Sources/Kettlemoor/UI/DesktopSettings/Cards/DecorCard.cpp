/*
 * Builds the card for the general look and sound settings, with its controls bound to AppSettings.
 * body() gathers the palette dots and motion levels, then places them in one panel with the rows
 * for text size, sounds, expand-all and drawing style. CardKit reads the palette, text size and
 * expand-all settings too, so with the same AppSettings object these controls also decide how the
 * other cards are tinted, sized and unfolded.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/DecorCard.hpp"

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/RenderStyleArt.hpp"
#include "Kettlemoor/UI/Drift/TintedPanel.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

template <class T>
Binding<T> bind(Setting<T>& setting) {
    // Reads the setting at each get instead of keeping a copy from when the view was built. The
    // setting is captured by reference and must outlive the binding.
    return {[&setting] { return setting.get(); }, [&setting](T value) { setting.set(std::move(value)); }};
}

}  // namespace

// sampleChime may be empty; body() then gives the button a lambda that does nothing.
DecorCard::DecorCard(CardKit& kit, AppSettings& settings, std::function<void()> sampleChime)
    : kit_(kit), settings_(settings), sampleChime_(std::move(sampleChime)) {}

// Repeats the sizes of CardKit::badge() by hand, because that one needs a DesktopTool for its tint
// and hop and this card has none. A change to one should be made in both to keep the headers
// alike. The 26 circle scales with k and becomes 29.9 with large text.
View DecorCard::title() const {
    const auto color = accent(settings_.palette.get());
    const double k = kit_.k();
    return HStack(8, Alignment::center,
                  {
                      Text("🎀")
                          .font(Font::system(14 * k))
                          .frame(26 * k, 26 * k)
                          .background(Circle().fill(color ? color->opacity(0.25) : Color::primary.opacity(0.08)))
                          .accessibilityHidden(),
                      Text(L("꾸미기")).font(Font::system(13 * k, FontWeight::bold, FontDesign::rounded)),
                  });
}

View DecorCard::paletteDot(AppPalette palette) const {
    const bool chosen = settings_.palette.get() == palette;
    // A palette without an accent still needs a visible dot, so it gets a mid grey.
    const Color fill = accent(palette).value_or(Color::rgb(0.62, 0.62, 0.62));
    // An unchosen dot has the ring and shadow as well, at opacity 0, and the frame stays the same
    // in both states: 20 plus 2 of padding on both sides, 24.
    return Button(Circle()
                      .fill(fill)
                      .frame(20, 20)
                      .overlay(Circle().strokeBorder(Color::white.opacity(chosen ? 1 : 0), 2))
                      .shadow(Color::black.opacity(chosen ? 0.3 : 0), 2, 0, 1)
                      .padding(2),
                  [this, palette] { settings_.palette.set(palette); }, ButtonStyles::plain)
        .help(label(palette))
        .accessibilityLabel(label(palette))
        .accessibilitySelected(chosen)
        .id("decor.palette." + std::string(rawValue(palette)));
}

// Does what CardKit::onOff() does, but takes its tint from the palette's accent, as there is no
// tool to look one up by.
View DecorCard::decorSwitch(const std::string& title, Binding<bool> isOn) const {
    View toggle = Toggle(L(title), std::move(isOn)).labelsHidden().controlSize(ControlSize::mini);
    const auto color = accent(settings_.palette.get());
    return color ? toggle.tint(*color) : toggle;
}

// The note is looked up from the stored style, so it describes the chosen option alone. The font
// sizes 11 and 10 are fixed and do not follow kit_.k().
View DecorCard::renderStylePicker() const {
    std::vector<std::pair<std::string, RenderStyle>> styles;
    for (const RenderStyle style : tessel::allCases<RenderStyle>()) styles.emplace_back(label(style), style);
    return VStack(3, Alignment::leading,
                  {
                      Picker<RenderStyle>(L("그림 스타일"), bind(settings_.renderStyle), std::move(styles), PickerStyle::segmented)
                          .controlSize(ControlSize::small)
                          .font(Font::system(11))
                          .id("decor.style"),
                      Text(note(settings_.renderStyle.get())).font(Font::system(10)).foregroundColor(Color::secondary).id("decor.note"),
                  });
}

View DecorCard::body() const {
    std::vector<View> dots;
    // Dots follow the order of the enumeration, and a palette added there gets one without a
    // change here.
    for (const AppPalette palette : tessel::allCases<AppPalette>()) dots.push_back(paletteDot(palette));
    std::vector<std::pair<std::string, MotionLevel>> levels;
    for (const MotionLevel level : tessel::allCases<MotionLevel>()) levels.emplace_back(label(level), level);

    // Uses TintedPanel directly rather than kit_.panel(), because the card has no feature to
    // switch off and so no half-strength tint. The chime button is disabled while friendSounds is
    // off, the same setting the switch beside it writes. The explanations go through the kit, so
    // the expand-all switch in this card governs them too.
    return TintedPanel(
        accent(settings_.palette.get()),
        {
            title(),
            VStack(7, Alignment::leading,
                   {
                       kit_.row("색 테마", kit_.swatchRow(std::move(dots), label(settings_.palette.get()), "decor.paletteName")),
                       kit_.row("글자 크기", Picker<bool>(L("글자 크기"), bind(settings_.settingsTextLarge),
                                                        {{L("보통"), false}, {L("크게"), true}}, PickerStyle::segmented)
                                                  .controlSize(ControlSize::small)
                                                  .id("decor.textSize")),
                       kit_.row("움직임", Picker<MotionLevel>(L("움직임"), bind(settings_.motionLevel), std::move(levels),
                                                            PickerStyle::segmented)
                                             .controlSize(ControlSize::small)
                                             .id("decor.motion")),
                       kit_.row("효과음",
                                HStack(6, Alignment::center,
                                       {
                                           decorSwitch("효과음", bind(settings_.friendSounds)).id("decor.sounds"),
                                           Button(L("들어보기"), sampleChime_ ? sampleChime_ : std::function<void()>([] {}))
                                               .controlSize(ControlSize::small)
                                               .disabled(!settings_.friendSounds.get())
                                               .id("decor.chime"),
                                       })),
                       kit_.row("설명 다 펼치기", decorSwitch("설명 다 펼치기", bind(settings_.expandDetails)).id("decor.expand")),
                       kit_.row("그림 스타일", renderStylePicker()),
                   }),
            kit_.details("decor",
                         {
                             "움직임 자동은 데스크톱의 애니메이션 줄이기 설정을 따라요. 잔잔하게는 늘 가만히, 통통은 늘 움직여요.",
                             "효과음을 끄면 풍경 소리, 응원 소리, 집중 알림이 모두 조용해져요.",
                             "그림 스타일은 트레이, 커서 친구, 대롱대롱 친구, 날씨 창문이 모두 같은 그림체로 바뀌어요.",
                         }),
        });
}

}  // namespace kettlemoor
