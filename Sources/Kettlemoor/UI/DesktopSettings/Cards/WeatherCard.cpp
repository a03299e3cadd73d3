/*
 * Builds the card over two owners of settings: the forecast holds the city, and the window holds
 * the switch, size, theme and the other options. body() lays out the header and, while the window
 * is on, adds what rows() returns, which in turn uses cityChoices() and themeSwatch(). Pickers and
 * switches read their owner again whenever asked, while the lists of choices and the marked swatch
 * are fixed at build time. Some handlers capture this, so the card must outlive its views.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/WeatherCard.hpp"

#include <algorithm>

#include "Kettlemoor/App/Weather/WeatherFrame.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::weather;

}  // namespace

WeatherCard::WeatherCard(CardKit& kit, Services services) : kit_(kit), services_(std::move(services)) {}

std::vector<std::pair<std::string, WeatherCity>> WeatherCard::cityChoices(const WeatherCity& current) {
    const auto& presets = WeatherCity::presets();
    std::vector<std::pair<std::string, WeatherCity>> choices;
    // The current city is added before the presets so that it comes first, and without it the
    // picker would hold a selection matching no item. A preset as current city adds nothing, so
    // the list has either as many items as there are presets or one more.
    if (std::find(presets.begin(), presets.end(), current) == presets.end()) choices.emplace_back(current.name, current);
    for (const auto& preset : presets) choices.emplace_back(preset.name, preset);
    return choices;
}

// The chosen swatch is marked twice, by a white border on the disc and by a ring around it; the
// others get only a thin, faint outline. As a swatch shows nothing but colour, the theme's name is
// supplied as help text and accessibility label.
View WeatherCard::themeSwatch(WeatherTheme theme) const {
    const bool chosen = services_.window.theme() == theme;
    const auto& colors = WeatherThemes::colors(theme);
    const Color fill = Color::hex(colors.stand), ring = Color::hex(colors.outline);
    const std::string name = WeatherThemes::label(theme);
    // The disc is 18 wide and the padding adds 2 on each side, so the outer ring is laid over 22.
    // That ring is present on unchosen swatches too, at opacity 0, and the padding does not depend
    // on the choice, so choosing a theme does not shift its neighbours.
    return Button(Circle()
                      .fill(fill)
                      .overlay(chosen ? Circle().strokeBorder(Color::white, 2) : Circle().strokeBorder(ring.opacity(0.35), 1))
                      .frame(18, 18)
                      .padding(2)
                      .overlay(Circle().strokeBorder(ring.opacity(chosen ? 1 : 0), 1.5)),
                  [this, theme] { services_.window.setTheme(theme); }, ButtonStyles::plain)
        .help(name)
        .accessibilityLabel(name)
        .accessibilitySelected(chosen)
        .id("weather.theme." + std::string(WeatherThemes::rawValue(theme)));
}

View WeatherCard::rows() {
    WeatherWindow& window = services_.window;
    WeatherService& forecast = services_.forecast;
    const double k = kit_.k();

    std::vector<std::pair<std::string, int>> steps;
    // The picker's value is the index into scales, which is also what setSizeStep() receives.
    // Reordering the scales would thus change which size a stored step means. The cast keeps the
    // comparison between signed numbers.
    for (int step = 0; step < int(WeatherFrame::scales.size()); ++step) steps.emplace_back(WeatherFrame::label(step), step);

    std::vector<View> swatches;
    for (const WeatherTheme theme : WeatherThemes::all) swatches.push_back(themeSwatch(theme));
    // The current theme's name follows the swatches in the same line, since the colours alone do
    // not tell what is chosen.
    swatches.push_back(Text(WeatherThemes::label(window.theme()))
                           .font(Font::system(11 * k))
                           .foregroundColor(Color::secondary)
                           .padding(Edges::leading, 2)
                           .id("weather.themeName"));

    // Makes one switch row from a getter and setter pair of the window. The helper may capture by
    // reference because it is used only within this method, but the two inner handlers live on in
    // the view, so they copy the window's pointer and the member pointers. Row and switch titles
    // are separate because they can differ, as they do for the last row.
    auto onOff = [&](const std::string& row, const std::string& title, bool (WeatherWindow::*get)() const,
                     void (WeatherWindow::*set)(bool), const std::string& id) {
        return kit_.row(row, kit_.onOff(title, {[w = &window, get] { return (w->*get)(); },
                                                [w = &window, set](bool on) { (w->*set)(on); }},
                                        kTool)
                                 .id(id));
    };

    // The city choices are computed from the city at build time, while the picker's getter reads
    // the live one. After a search brings in a city outside the presets, the rows must be built
    // again before the list contains it. steps and swatches are moved from here, so neither may be
    // used afterwards.
    return VStack(7, Alignment::leading,
                  {
                      kit_.row("도시", HStack(8, Alignment::center,
                                             {
                                                 Picker<WeatherCity>(L("도시"),
                                                                     {[f = &forecast] { return f->city().get(); },
                                                                      [f = &forecast](WeatherCity city) { f->setCity(std::move(city)); }},
                                                                     cityChoices(forecast.city().get()), PickerStyle::menu)
                                                     .controlSize(ControlSize::small)
                                                     .fixedSize()
                                                     .id("weather.city"),
                                                 Button(L("다른 도시 검색…"),
                                                        [this] {
                                                            // The callback is optional; calling it empty would
                                                            // throw, so the button then does nothing.
                                                            if (services_.askCity) services_.askCity();
                                                        })
                                                     .controlSize(ControlSize::small)
                                                     .id("weather.search"),
                                             })),
                      kit_.row("크기", Picker<int>(L("크기"),
                                                  {[w = &window] { return w->sizeStep(); },
                                                   [w = &window](int step) { w->setSizeStep(step); }},
                                                  std::move(steps), PickerStyle::menu)
                                           .controlSize(ControlSize::small)
                                           .fixedSize()
                                           .id("weather.size")),
                      kit_.row("받침 색", HStack(6, Alignment::center, std::move(swatches))),
                      onOff("온도 보이기", "온도 보이기", &WeatherWindow::showTemp, &WeatherWindow::setShowTemp, "weather.showTemp"),
                      onOff("클릭하면 한마디", "클릭하면 한마디", &WeatherWindow::chatter, &WeatherWindow::setChatter,
                            "weather.chatter"),
                      onOff("계절 장식", "계절 장식", &WeatherWindow::seasonal, &WeatherWindow::setSeasonal, "weather.seasonal"),
                      onOff("항상 위", "항상 위에 두기", &WeatherWindow::onTop, &WeatherWindow::setOnTop, "weather.onTop"),
                  });
}

// The switch is read once, so the panel and the three conditional parts cannot disagree within one
// build.
View WeatherCard::body() {
    WeatherWindow& window = services_.window;
    const bool on = window.on();
    // The inner function given to withAnimation captures value and w by reference, and both belong
    // to the running handler. It has to finish before that handler returns; code that put it off
    // would need copies instead.
    return kit_.panel(
        kTool, on,
        {
            kit_.header("⛅", "날씨 창문", kTool,
                        {[w = &window] { return w->on(); },
                         [this, w = &window](bool value) {
                             // Showing or hiding the rows moves the cards below, so the list eases into place.
                             kit_.withAnimation(Animation::easeOut(0.22), [&] { w->setOn(value); });
                         }}),
            kit_.tagline("그 도시 날씨를 담은 작은 수정구슬"),
            when(on, [&] { return rows(); }),
            when(on, [&] {
                return kit_.details(
                    "weather",
                    {"고른 도시의 지금 날씨 속에서 캐릭터가 지내는 작은 수정구슬이에요. 클릭하면 깡총 뛰며 날씨에 맞게 반응하고, 구슬을 끌면 옮겨져요. 오른쪽 클릭으로 미리보기와 위치 초기화를 할 수 있어요. 켜 두면 아침에 우산이나 겉옷 이야기를 하루 한 번 해 줘요."});
            }),
            when(on, [&] {
                // The tertiary style: fainter than the secondary one.
                return View(Text(L("날씨 정보: MET Norway (CC BY 4.0)"))
                                .font(Font::system(10 * kit_.k()))
                                .foregroundColor(Color::primary.opacity(0.3))
                                .id("weather.credit"));
            }),
        });
}

}  // namespace kettlemoor
