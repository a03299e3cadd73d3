/*
 * Draws the quick ask's appearance settings under a small preview of the panel itself. The first
 * body() makes the sample model and the preview view, and later builds use them again. rows() and
 * quickSwatch() write each choice straight into the MotionStore, the same store the preview was
 * given, so both sides work from one set of values. The store is held by reference and must
 * outlive the card and the views built from it.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/QuickAskCard.hpp"

#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Shrink.hpp"
#include "Kettlemoor/UI/QuickAsk/QuickAskColors.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::quickAsk;
constexpr double kPreviewScale = 0.85;

template <class T>
std::vector<std::pair<std::string, T>> choices() {
    // The list follows allCases(), so a case added to the enumeration appears in its picker
    // without a change here, provided label() knows it.
    std::vector<std::pair<std::string, T>> all;
    for (const T value : tessel::allCases<T>()) all.emplace_back(label(value), value);
    return all;
}

}  // namespace

QuickAskCard::QuickAskCard(CardKit& kit, Services services) : kit_(kit), services_(std::move(services)) {}

// Defined here and not in the header because FriendQuickAsk is only declared there, and destroying
// a std::unique_ptr needs the complete type. The preview is declared after the sample, so it is
// destroyed first, while the model it was built on still exists.
QuickAskCard::~QuickAskCard() = default;

View QuickAskCard::quickSwatch(QuickAskTheme theme) const {
    // The closure below copies this pointer, so it refers to the store and not to the card.
    MotionStore* motion = &services_.motion;
    // The chosen mark is decided while the swatch is built, so it moves to another theme when the
    // row is built again.
    return kit_.swatch(quickAskHexes(theme, false), label(theme), theme == motion->quickAskTheme.get(),
                       [motion, theme] { motion->quickAskTheme.set(theme); });
}

View QuickAskCard::rows() const {
    MotionStore* motion = &services_.motion;
    std::vector<View> swatches;
    for (const QuickAskTheme theme : tessel::allCases<QuickAskTheme>()) {
        // The id uses the raw value, not the label, so it does not change with the shown text.
        swatches.push_back(quickSwatch(theme).id("quickAsk.theme." + std::string(rawValue(theme))));
    }
    // The pickers and switches read the store when asked, unlike the swatches and the theme's
    // name, which are fixed at build time. A picker's setter stores one value and touches no other
    // setting.
    return VStack(7, Alignment::leading,
                  {
                      kit_.row("색 테마", kit_.swatchRow(std::move(swatches), label(motion->quickAskTheme.get()),
                                                         "quickAsk.themeName")),
                      kit_.row("글자 크기", Picker<QuickAskTextSize>(L("글자 크기"),
                                                               {[motion] { return motion->quickAskTextSize.get(); },
                                                                [motion](QuickAskTextSize size) { motion->quickAskTextSize.set(size); }},
                                                               choices<QuickAskTextSize>(), PickerStyle::segmented)
                                                .controlSize(ControlSize::small)
                                                .fixedSize()
                                                .id("quickAsk.size")),
                      kit_.row("움직임", Picker<QuickAskMotion>(L("움직임"),
                                                             {[motion] { return motion->quickAskMotion.get(); },
                                                              [motion](QuickAskMotion value) { motion->quickAskMotion.set(value); }},
                                                             choices<QuickAskMotion>(), PickerStyle::segmented)
                                             .controlSize(ControlSize::small)
                                             .fixedSize()
                                             .id("quickAsk.motion")),
                      kit_.row("친구 얼굴", kit_.onOff("친구 얼굴 보이기",
                                                      {[motion] { return motion->quickAskShowAvatar.get(); },
                                                       [motion](bool on) { motion->quickAskShowAvatar.set(on); }},
                                                      kTool)
                                            .id("quickAsk.avatar")),
                      kit_.row("응원 효과음", kit_.onOff("응원·춤에 효과음",
                                                        {[motion] { return motion->quickAskSound.get(); },
                                                         [motion](bool on) { motion->quickAskSound.set(on); }},
                                                        kTool)
                                              .id("quickAsk.sound")),
                  });
}

View QuickAskCard::body() {
    // Made at the first draw and kept, so the preview is not replaced by a fresh one at every
    // build.
    if (!preview_) {
        // The sample must come first, because the preview is built on the object it points to.
        // sample() must therefore be set and return a model, as the result is dereferenced without
        // a test.
        sample_ = services_.sample();
        preview_ = std::make_unique<FriendQuickAskView>(*sample_, services_.motion, services_.preview);
    }
    // Shrink and scaleEffect get the same factor and must change together, so that the room given
    // matches the size drawn: a panel 200 wide is drawn 170 wide. The preview is there to be
    // looked at, so it takes no input and is hidden from accessibility.
    View preview = Shrink(kPreviewScale, preview_->body().scaleEffect(kPreviewScale))
                       .frame(FrameLimits().maxWidth(INFINITY))
                       .disabled()
                       .accessibilityHidden()
                       .id("quickAsk.preview");
    // Always drawn as on, since there is no setting that turns this tool off here.
    return kit_.panel(kTool, true,
                      {
                          kit_.badge("💬", "퀵물어보기", kTool),
                          kit_.tagline("머리 위 말풍선이 바로 답해 줘요"),
                          preview,
                          rows(),
                          kit_.details("quickAsk",
                                       {"복제 친구·풀밭 친구를 Alt 누른 채 클릭하면 말풍선이 떠요. 풀밭 친구는 오른쪽 클릭 메뉴로도 돼요. AI 없이 "
                                        "바로 답해 줘요."}),
                      });
}

}  // namespace kettlemoor
