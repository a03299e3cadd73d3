/*
 * Builds the settings card for the focus timer and the breathing break. body() makes the panel
 * with the start and stop button, the tagline and the explanations, and places the result of
 * rows() between them, which supplies the other controls. Labels, selected states and the break
 * count are read from FocusCenter and BreathCenter while the views are built, and the controls'
 * callbacks call straight back into those two objects. The callbacks hold plain pointers to them,
 * so both must outlive the views made here.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/FocusCard.hpp"

#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::focus;

}  // namespace

// Services is a bundle of references, so keeping it copies none of the state behind it. The kit,
// both centers and the gifts must live at least as long as the card.
FocusCard::FocusCard(CardKit& kit, Services services) : kit_(kit), services_(services) {}

// The second half of each pair is what the picker hands to setGoalMinutes(): "끄기" passes 0 and the
// 25-minute entry passes 25. Zero therefore has to keep meaning "no goal" wherever the goal is
// read.
std::vector<std::pair<std::string, std::int64_t>> FocusCard::goalChoices() {
    std::vector<std::pair<std::string, std::int64_t>> choices{{L("끄기"), 0}};
    for (const std::int64_t minutes : {15, 25, 50}) choices.emplace_back(L("%lld분", minutes), minutes);
    return choices;
}

View FocusCard::rows() {
    // Plain pointers, so that the callbacks below can copy them. The callbacks run after rows()
    // has returned, when a reference to one of its locals would dangle.
    FocusCenter* focus = &services_.focus;
    BreathCenter* breath = &services_.breath;
    const double k = kit_.k();
    auto small = [k](const std::string& text) {
        return Text(text).font(Font::system(11 * k)).foregroundColor(Color::secondary);
    };
    // This helper captures by reference and may only be called while the rows are being built. The
    // get and set functions it receives are moved into the binding and live on with the view,
    // which is why callers capture focus and breath by value. The row argument captions the line,
    // while title belongs to the switch itself.
    auto onOff = [&](const std::string& row, const std::string& title, std::function<bool()> get,
                     std::function<void(bool)> set, const std::string& id) {
        return kit_.row(row, kit_.onOff(title, {std::move(get), std::move(set)}, kTool).id(id));
    };

    // Read once, so the swatch marked as selected and the theme name shown beside the swatches
    // agree within one build.
    const FocusTheme current = focus->theme();
    std::vector<View> swatches;
    for (const FocusTheme theme : offered<FocusTheme>(current, services_.gifts)) {
        // The theme is captured by value because the loop variable is gone by the time a swatch is
        // clicked. The id is made from the raw value rather than the displayed label.
        swatches.push_back(kit_.swatch(theme, theme == current, [focus, theme] { focus->setTheme(theme); })
                               .id("focus.theme." + std::string(rawValue(theme))));
    }

    std::vector<std::pair<std::string, FocusSize>> sizes;
    // All sizes are offered, without the gift check that the themes go through above.
    for (const FocusSize size : tessel::allCases<FocusSize>()) sizes.emplace_back(label(size), size);

    // A snapshot for this build: at 0 the count text beside the breathing button is left out, at 2
    // the text is made with 2.
    const int breaks = breath->todayCount();
    // The pickers and switches get getter and setter pairs instead of values, so a change goes
    // directly to the center that owns it. The emoji switch is disabled while the time is hidden
    // from the tray, but nothing here alters its stored value.
    return VStack(7, Alignment::leading,
                  {
                      kit_.row("위젯 색", kit_.swatchRow(std::move(swatches), label(current), "focus.themeName")),
                      kit_.row("목표 시간", Picker<std::int64_t>(L("목표 시간"),
                                                               {[focus] { return focus->goalMinutes(); },
                                                                [focus](std::int64_t minutes) { focus->setGoalMinutes(minutes); }},
                                                               goalChoices(), PickerStyle::segmented)
                                                .controlSize(ControlSize::small)
                                                .fixedSize()
                                                .id("focus.goal")),
                      kit_.row("위젯 크기", Picker<FocusSize>(L("위젯 크기"),
                                                            {[focus] { return focus->size(); },
                                                             [focus](FocusSize size) { focus->setSize(size); }},
                                                            std::move(sizes), PickerStyle::segmented)
                                                .controlSize(ControlSize::small)
                                                .fixedSize()
                                                .id("focus.size")),
                      onOff("달성 소리", "목표 달성 소리", [focus] { return focus->sound(); },
                            [focus](bool on) { focus->setSound(on); }, "focus.sound"),
                      onOff("트레이 시간", "트레이에 시간 보이기", [focus] { return focus->showInMenuBar(); },
                            [focus](bool on) { focus->setShowInMenuBar(on); }, "focus.menuBar"),
                      kit_.row("시간 옆 이모지",
                               kit_.onOff("트레이 시간에 이모지 붙이기",
                                          {[focus] { return focus->menuEmoji(); }, [focus](bool on) { focus->setMenuEmoji(on); }},
                                          kTool)
                                   .disabled(!focus->showInMenuBar())
                                   .id("focus.menuEmoji")),
                      kit_.row("숨 고르기", HStack(8, Alignment::center,
                                                  {
                                                      // A break under way is neither restarted nor cut short.
                                                      Button(L("30초 숨 고르기"), [breath] { breath->open(); })
                                                          .controlSize(ControlSize::small)
                                                          .id("focus.breathe"),
                                                      when(breaks >= 1, [&] { return small(L("오늘 %lld번", breaks)).id("focus.breaths"); }),
                                                  })),
                      onOff("끝나면 제안", "집중이 끝나면 숨 고르기 제안", [breath] { return breath->offerAfterFocus(); },
                            [breath](bool on) { breath->setOfferAfterFocus(on); }, "focus.offer"),
                      onOff("싱잉볼 소리", "숨 고르기 싱잉볼 소리", [breath] { return breath->sound(); },
                            [breath](bool on) { breath->setSound(on); }, "focus.bowl"),
                  });
}

View FocusCard::body() {
    FocusCenter* focus = &services_.focus;
    const bool running = focus->running();
    // The fixed true stands where a card with a switch would pass that switch's state, so the
    // panel is drawn as on whether or not a session is running.
    return kit_.panel(
        kTool, true,
        {
            HStack(8, Alignment::center,
                   {
                       kit_.badge("⏰", "집중 타이머", kTool),
                       Spacer(),
                       Button(running ? L("그만하기") : L("집중 시작"),
                              [focus] {
                                  // The state is asked for again at the click, because a session
                                  // may have started or ended since the label was chosen. The
                                  // current state decides between stop() and start(), not the text
                                  // on the button.
                                  if (focus->running()) {
                                      focus->stop();
                                  } else {
                                      focus->start();
                                  }
                              })
                           .controlSize(ControlSize::small)
                           .id("focus.run"),
                   }),
            kit_.tagline("친구랑 같이 집중해요"),
            rows(),
            kit_.details("focus",
                         {
                             "집중하는 동안 친구 머리 위에 시간이 올라가고, 친구는 책상에 앉아 공부해요. 오늘 할 일이 있으면 첫 번째 일을 '진행 중'으로 보여 주고, 체크하면 이 컴퓨터의 할 일 목록(Evolution Data Server)에서도 끝낸 일로 바꿔요. 트레이 메뉴나 AI 비서에게 '집중 시작'이라고 해도 돼요.",
                             "30초 숨 고르기: 노을, 새벽 사무실, 비 오는 숲 중 한 곳에서 친구가 눈을 감고 쉬는 동안 원을 따라 4초 들이쉬고 4초 내쉬어요. 싱잉볼 소리는 앱이 직접 만들어요. 끝나면 오늘 몇 번 했는지 알려 줘요.",
                         }),
        });
}

}  // namespace kettlemoor
