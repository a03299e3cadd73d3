/*
 * Turns the result of a finished run into a card of labelled lines. The heading, the quit apps and
 * the freed space are always there, while the other lines depend on the result having something to
 * tell. resultCard() collects the lines in display order and resultLine() gives each the same
 * two-row look, in the warning colour where the user may have to act.
 */
#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// Joins names with a comma and a space: {"A", "B"} becomes "A, B", and an empty list gives an
// empty string.
std::string names(const std::vector<std::string>& list) {
    std::string text;
    for (const auto& name : list) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

// The cast matches the %lld in the formats, which expects a long long and not a size_t.
long long count(const std::vector<std::string>& list) { return static_cast<long long>(list.size()); }

}  // namespace

View CleanerView::resultCard(const CleanerResult& r) const {
    std::vector<View> lines{
        HStack(5, Alignment::center, {Symbol("sparkles").accessibilityHidden(), Text(L("정리했어요"))})
            .font(Font::system(15, FontWeight::semibold)),
        resultLine(L("종료한 앱"), r.quit.empty() ? L("없음") : L("%lld개 · %@", count(r.quit), names(r.quit))),
    };
    // Tinted, since these apps may be waiting for an answer about unsaved documents.
    if (!r.asked.empty()) {
        lines.push_back(resultLine(L("확인 창이 떴어요"), L("%@ (저장 안 한 문서가 있을 수 있어요)", names(r.asked)), true));
    }
    if (!r.stopped.empty()) {
        lines.push_back(resultLine(L("멈춘 프로세스"), L("%lld개 · %@", count(r.stopped), names(r.stopped))));
    }
    if (!r.stubborn.empty()) {
        lines.push_back(resultLine(L("아직 도는 프로세스"),
                                   L("%@ (종료 요청을 받지 않았어요. 강제로 끄지는 않아요)", names(r.stubborn)), true));
    }
    if (!r.skipped.empty()) {
        lines.push_back(resultLine(L("종료하지 않았어요"), L("%@ (이미 꺼졌거나 요청을 받지 않았어요)", names(r.skipped))));
    }
    lines.push_back(resultLine(L("확보한 공간"), Fmt::size(r.freed) + (r.trashEmptied ? L(" · 휴지통 비움") : "")));
    // A comparison needs both readings, so with just one of them the line is left out.
    if (r.memoryBefore && r.memoryAfter) {
        lines.push_back(resultLine(L("메모리 사용"), Fmt::mem(*r.memoryBefore) + " → " + Fmt::mem(*r.memoryAfter)));
    }
    return VStack(8, Alignment::leading, lines);
}

// A tinted line uses the warning colour twice, at full strength for the value and at half opacity
// for the label, so the value still stands out.
View CleanerView::resultLine(const std::string& label, const std::string& value, bool tinted) const {
    const Color valueColor = tinted ? Color::warn : Color::primary;
    return VStack(1, Alignment::leading,
                  {Text(label).font(Font::system(11)).foregroundColor(tinted ? Color::warn.opacity(0.5) : Color::secondary),
                   Text(value).font(Font::system(12)).foregroundColor(valueColor).monospacedDigit().fixedSize(false, true)});
}

}  // namespace kettlemoor
