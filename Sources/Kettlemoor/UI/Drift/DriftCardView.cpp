/*
 * Draws the guard's card for the centre's current kind, or for a fixed preview kind, and turns its
 * buttons into calls on the centre. body() picks the kind and the light or dark look, card() lays
 * out the text, and buttons() chooses the row of answers. The view's own state is whether the
 * snooze choices are open; the rest is read from the centre and the settings at each build.
 * Closing is left to the centre, so the actions here never hide a window themselves.
 */
#include "Kettlemoor/UI/Drift/DriftCardView.hpp"

#include <algorithm>

#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Drift/FocusThemeColors.hpp"
#include "Kettlemoor/UI/Drift/PillButton.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/GeometryReader.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

// Fills in the shared settings; the other constructor takes them as arguments, so a caller can
// supply its own.
DriftCardView::DriftCardView(DriftCenter& center, std::optional<DriftCardKind> preview, bool previewSnooze,
                             bool previewPaw)
    : DriftCardView(center, AppSettings::shared(), AssistantSettings::shared(), std::move(preview), previewSnooze,
                    previewPaw) {}

DriftCardView::DriftCardView(DriftCenter& center, const AppSettings& settings, const AssistantSettings& assistant,
                             std::optional<DriftCardKind> preview, bool previewSnooze, bool previewPaw)
    : center_(center), settings_(settings), assistant_(assistant), preview_(std::move(preview)),
      previewSnooze_(previewSnooze), previewPaw_(previewPaw) {}

// Needs no state but its arguments. With both names given, the closed line fills its placeholders
// in order: first what was closed, then the place returned to.
std::string DriftCardView::line(const DriftCardKind& kind, bool polite) {
    switch (kind.kind) {
        case DriftCardKind::Case::nudge:
            if (kind.back)
                return polite ? L("아까 %@ 하던 중이었죠. 돌아갈까요?", *kind.back)
                              : L("아까 %@ 하던 중이었지. 돌아갈까?", *kind.back);
            return polite ? L("한눈팔고 있는 것 같아요. 하던 일로 돌아갈까요?") : L("한눈팔고 있는 것 같아. 하던 일로 돌아갈까?");
        case DriftCardKind::Case::closed:
            if (kind.back)
                return polite ? L("%@ 창은 냥펀치로 닫았어요. %@ 화면으로 돌아왔어요.", kind.what, *kind.back)
                              : L("%@ 창은 냥펀치로 닫았어. %@ 화면으로 돌아왔어.", kind.what, *kind.back);
            return polite ? L("%@ 창은 냥펀치로 닫았어요.", kind.what) : L("%@ 창은 냥펀치로 닫았어.", kind.what);
        case DriftCardKind::Case::asked:
            return polite ? L("%@에 창을 닫아 달라고 했어요. 저장할지 물으면 직접 골라 주세요.", kind.what)
                          : L("%@에 창을 닫아 달라고 했어. 저장할지 물으면 직접 골라 줘.", kind.what);
        case DriftCardKind::Case::still:
            return polite ? L("잡혔다! 그대로 둘게요. 아직 딴짓 중이에요?") : L("잡혔다! 그대로 둘게. 아직 딴짓 중이야?");
    }
    // Reached only when the kind matches none of the cases above; the card then has an empty line.
    return {};
}

// Worked out anew at each call, so a changed persona takes effect at the next build.
bool DriftCardView::polite() const {
    return AssistantModel::persona(settings_, assistant_).style == tessel::PersonaStyle::polite;
}

// DriftCard listens to changed as well: it measures the card again, because the snooze row can
// change its size.
void DriftCardView::setSnoozing(bool on) {
    snoozing_ = on;
    changed.emit();
}

void DriftCardView::goBack() {
    center_.catLeave.emit();
    // Going back starts the count from nothing, unlike keepWatching(), which leaves it nearly
    // full.
    center_.watch().streak = 0;
    center_.closeCard();
    center_.returnToFocus();
}

void DriftCardView::keepWatching() {
    DriftWatch& watch = center_.watch();
    watch.lastNudge.reset();
    // Leaves the count one short of what is needed: with needed at 3 the streak becomes 2. With
    // needed at 0 the difference is -1, which max raises to 0.
    watch.streak = std::max(watch.needed - 1, 0);
    center_.closeCard();
}

View DriftCardView::buttons(const DriftCardKind& kind, bool dark) {
    // The theme's colours go by index: 0 fill, 1 ink, 2 accent. card() reads the same array, so
    // both must keep to that order.
    const auto hexes = focusThemeHexes(storedFocusTheme(center_.defaults()), dark);
    const Color ink = Color::hex(hexes[1]), accent = Color::hex(hexes[2]);
    auto primary = [&](const std::string& title, std::function<void()> action) {
        return PillButton(title, accent, Color::white, 1, std::move(action));
    };
    auto secondary = [&](const std::string& title, std::function<void()> action) {
        return PillButton(title, ink.opacity(0.12), ink, 1, std::move(action));
    };
    // Capturing this by reference binds to the centre itself, not to the local name, so the
    // actions stay valid after buttons() returns for as long as the centre lives.
    DriftCenter& center = center_;
    std::vector<View> row;
    switch (kind.kind) {
        case DriftCardKind::Case::nudge:
            // A snooze preview keeps these choices open: cancelling clears snoozing_ but not
            // previewSnooze_.
            if (snoozing_ || previewSnooze_) {
                row = {primary(L("10분 쉬기"), [&center] { center.snooze(10); }),
                       primary(L("20분 쉬기"), [&center] { center.snooze(20); }),
                       secondary(L("취소"), [this] { setSnoozing(false); })};
            } else {
                row = {primary(L("돌아가기"), [this] { goBack(); }),
                       secondary(L("쉬는 중"), [this] { setSnoozing(true); }),
                       secondary(L("딴짓 아님"), [&center] { center.notDrift(); }).help(L("이 사이트나 앱을 집중 목록에 넣어요"))};
            }
            break;
        case DriftCardKind::Case::closed:
        // Both report something already done, so the one button just closes the card.
        case DriftCardKind::Case::asked: row = {secondary(L("알겠어요"), [&center] { center.closeCard(); })}; break;
        case DriftCardKind::Case::still:
            // The first answer has the guard go on with a nearly full count; the second goes
            // through notDrift(), as the nudge's third button does.
            row = {primary(L("네, 계속 봐 줘요"), [this] { keepWatching(); }),
                   secondary(L("아니요, 일하는 중"), [&center] { center.notDrift(); }).help(L("이 사이트나 앱을 집중 목록에 넣어요"))};
            break;
    }
    return HStack(6, Alignment::center, std::move(row));
}

View DriftCardView::card(const DriftCardKind& kind, bool dark) {
    const auto hexes = focusThemeHexes(storedFocusTheme(center_.defaults()), dark);
    const Color fill = Color::hex(hexes[0]), ink = Color::hex(hexes[1]), accent = Color::hex(hexes[2]);
    const Color outline = Color::white.opacity(dark ? 0.35 : 1);
    const bool speaksPolitely = polite();
    // The raised paw matters only while a nudge is up; the other kinds leave the hint out even
    // when pawUp() holds.
    const bool pawHint = kind.kind == DriftCardKind::Case::nudge && (previewPaw_ || center_.pawUp());
    // A fixed width of 250 makes long lines wrap and grow the card downwards instead of sideways.
    auto column = [](View text) { return text.fixedSize(false, true).frame(250, std::nullopt, Alignment::leading); };

    View body = VStack(9, Alignment::leading,
                       {
                           HStack(6, Alignment::center,
                                  {Text("🐾").font(Font::system(12)).accessibilityHidden(),
                                   Text(L("딴짓 지킴이"))
                                       .font(Font::system(11, FontWeight::semibold, FontDesign::rounded))
                                       .foregroundColor(ink.opacity(0.7))}),
                           column(Text(line(kind, speaksPolitely))
                                      .font(Font::system(14, FontWeight::bold, FontDesign::rounded))
                                      .foregroundColor(ink)),
                           when(pawHint, [&] {
                               return column(Text(speaksPolitely ? L("고양이가 앞발을 들었어요. 고양이를 누르면 안 닫아요.")
                                                                 : L("고양이가 앞발을 들었어. 고양이를 누르면 안 닫아."))
                                                 .font(Font::system(11, FontWeight::semibold, FontDesign::rounded))
                                                 .foregroundColor(accent));
                           }),
                           buttons(kind, dark),
                       })
                      .padding(Edges::horizontal, 16)
                      .padding(Edges::vertical, 12)
                      .background(RoundedRectangle(18).fill(fill))
                      .overlay(RoundedRectangle(18).strokeBorder(outline, 2.5));
    // The negative padding equals the outline's 2.5, pulling the tail up over the border so that
    // it joins the fill.
    View tail = SpeechBubbleView::Tail().fill(fill).frame(14, 7).rotationEffect(180).padding(Edges::top, -2.5);
    return VStack(0, Alignment::center, {body, tail}).shadow(Color::black.opacity(0.22), 6, 0, 2);
}

View DriftCardView::body() {
    // A preview wins over the centre's card, so a previewed view keeps its kind whatever the guard
    // does.
    const std::optional<DriftCardKind> kind = preview_ ? preview_ : center_.card();
    if (!kind) return View().padding(8);
    // The kind is copied into the closure, as the local optional may be gone when the reader runs.
    // The captured this means the view has to outlive the host that draws it.
    return EnvironmentReader([this, shown = *kind](const Environment& environment) {
               return card(shown, environment.appearance == viewkit::Appearance::dark);
           })
        .padding(8)
        .fixedSize();
}

}  // namespace kettlemoor
