/*
 * Draws one security scan as a page: a verdict, the protections, the login items, and a footer
 * button that scans again. Every figure comes from the SecurityCenter, whose report and scanning
 * values are read anew each time body() runs, so the view keeps no copy of the scan. A change of
 * either value makes the constructor's handler emit `changed`, the host rebuilds, and the new
 * state is drawn. Level decides look throughout: symbol() and color() turn a SecurityLevel into an
 * icon and a tint for the summary and both kinds of row.
 */
#include "Kettlemoor/UI/Security/SecurityView.hpp"

#include <ctime>
#include <utility>

#include <fmt/format.h>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerPlaces.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityCenter.hpp"
#include "Kettlemoor/Metrics/Situation/RunawayRules.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerRows.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;
using cleanerrows::caption;
using cleanerrows::divided;
using cleanerrows::note;

namespace {

View sectionTitle(const std::string& title) {
    return Text(title).font(Font::system(13, FontWeight::semibold)).padding(Edges::horizontal, 4);
}

// "14:02", in the machine's time zone.
std::string clockTime(double seconds) {
    // The cast drops the fraction of a second, so 14:02:59.9 still reads 14:02 and is not rounded
    // up to the next minute.
    const auto whole = static_cast<std::time_t>(seconds);
    std::tm local{};
    ::localtime_r(&whole, &local);
    // Both parts are padded to two digits: five past nine gives "09:05".
    return fmt::format("{:02}:{:02}", local.tm_hour, local.tm_min);
}

void openFile(const std::string& path) {
    marloClosePopover().emit();
    AppOpener::shared().openURL("file://" + path);
}

}  // namespace

SecurityView::SecurityView(SecurityCenter& center, std::function<void()> onBack)
    : center_(center), onBack_(std::move(onBack)), home_(CleanerPlaces::fromEnvironment().home) {
    // One handler serves both values, because a new report and a start or end of scanning each
    // alter what body() draws. It holds `this`, which stays valid as long as the view does:
    // deleting the copy operations also rules out moves.
    const auto announce = [this] { changed.emit(); };
    subscriptions_.push_back(center_.report.didChange.connect(announce));
    subscriptions_.push_back(center_.scanning.didChange.connect(announce));
}

// Picks the icon of a row. The switch names each level and has no default, so a compiler that
// warns about unhandled enum values can point here when a level is added.
std::string SecurityView::symbol(SecurityLevel level) {
    switch (level) {
        case SecurityLevel::ok: return "checkmark.shield";
        case SecurityLevel::info: return "info.circle";
        case SecurityLevel::warn: return "exclamationmark.triangle.fill";
        case SecurityLevel::danger: return "xmark.octagon";
    }
    // Reached only by a value outside the named levels, which then looks like plain information
    // and not like an alarm.
    return "info.circle";
}

// The tint that goes with symbol(). Info and the fallback share the secondary colour, so neither
// stands out from ordinary small text.
Color SecurityView::color(SecurityLevel level) {
    switch (level) {
        case SecurityLevel::ok: return Color::green;
        case SecurityLevel::info: return Color::secondary;
        case SecurityLevel::warn: return Color::warn;
        case SecurityLevel::danger: return Color::red;
    }
    return Color::secondary;
}

// Shows the report if there is one and a spinner panel otherwise. During a repeated scan the
// earlier results stay on screen for as long as the centre still holds a report; only the footer
// then tells that a scan is running.
View SecurityView::body() {
    const auto& shown = center_.report.get();
    const View content =
        shown ? report(*shown)
              : Panel({HStack(8, Alignment::center,
                              {ProgressView().controlSize(ControlSize::small), note(L("보안 상태를 살펴보는 중이에요"))})
                           .frame(FrameLimits().maxWidth(infinity).minHeight(60))});
    // The callback takes the centre's address instead of `this`, so it does not depend on the view
    // still being there when the page appears. The centre itself has to outlive the page.
    SecurityCenter* center = &center_;
    return PageScaffold(L("보안 점검"), onBack_, footer().padding(Edges::horizontal, 12), std::nullopt,
                        VStack(8, Alignment::leading, {content}))
        .onAppear([center] {
            // Checked when the page appears, not when it is built, so a report that arrived in
            // between prevents a needless scan. Coming back to the page with a report at hand
            // starts nothing.
            if (!center->report.get()) center->scan();
        });
}

View SecurityView::report(const SecurityReport& shown) const {
    // Both lists keep the order of the report; nothing is sorted or filtered here. The number in
    // the section title below is therefore the number of rows, with switched-off items counted
    // too.
    std::vector<View> rows, items;
    for (const auto& row : shown.protections) rows.push_back(protectionRow(row));
    for (const auto& item : shown.launchItems) items.push_back(launchRow(item));
    return VStack(8, Alignment::leading,
                  {
                      summary(shown),
                      sectionTitle(L("보호 기능")).padding(Edges::top, 4),
                      Panel(divided(rows)),
                      sectionTitle(L("로그인·백그라운드 항목 %lld개", static_cast<long long>(shown.launchItems.size())))
                          .padding(Edges::top, 4),
                      Panel(items.empty() ? std::vector<View>{note(L("로그인할 때 켜지는 항목이 없어요"))} : divided(items)),
                      caption(L("~/.config/autostart 와 ~/.config/systemd/user 에 있는 항목이에요. 여기서는 아무것도 끄거나 지우지 않아요. 끄려면 클리너에서 꺼 주세요.")),
                      Panel(divided({note(L("[서명 안 된 앱] 이 시스템의 앱에는 확인할 서명이 없어요")),
                                     note(L("[최근 차단] 이 시스템은 앱 실행을 막은 기록을 남기지 않아요"))}))
                          .padding(Edges::top, 4),
                  });
}

// Condenses the report into one verdict. Attention outranks warnings, and warnings outrank the
// all-clear, for the level and the headline alike; keep the two chains in the same order or colour
// and words will disagree.
View SecurityView::summary(const SecurityReport& shown) const {
    const bool attention = shown.needsAttention();
    const std::size_t warnings = shown.warnings();
    // Without attention and with 2 warnings this gives warn and a headline that names the 2. With
    // attention and 3 warnings it gives danger, and the headline leaves the 3 out.
    const SecurityLevel level = attention ? SecurityLevel::danger : warnings > 0 ? SecurityLevel::warn : SecurityLevel::ok;
    const std::string headline = attention      ? L("살펴볼 항목이 있어요")
                                 : warnings > 0 ? L("큰 문제는 없지만 확인해 볼 항목이 %lld개 있어요", static_cast<long long>(warnings))
                                                : L("큰 문제는 없어요");
    // Only the ok level gets the check mark shield; warn and danger share the exclamation mark and
    // differ by colour alone. The duration is rounded to one decimal, so 2.34 seconds shows as
    // 2.3.
    return Panel({HStack(10, Alignment::center,
                         {Symbol(level == SecurityLevel::ok ? "checkmark.shield" : "exclamationmark.shield.fill")
                              .font(Font::system(22))
                              .foregroundColor(color(level)),
                          VStack(2, Alignment::leading,
                                 {Text(headline)
                                      .font(Font::system(13, FontWeight::semibold)),
                                  Text(L("%@에 점검 · %@초 걸렸어요", clockTime(shown.scannedAt),
                                         fmt::format("{:.1f}", shown.seconds)))
                                      .font(Font::system(11))
                                      .foregroundColor(Color::secondary)
                                      .monospacedDigit()}),
                          Spacer()})});
}

// Icon, title and explanation of one protection, with a button where the row brings one. An ok row
// keeps its explanation in the secondary colour so that green stays with the icon; other levels
// tint the text as well.
View SecurityView::protectionRow(const ProtectionRow& row) const {
    return HStack(8, Alignment::center,
                  {
                      Symbol(symbol(row.level)).font(Font::system(14)).foregroundColor(color(row.level)).frame(22, std::nullopt),
                      VStack(1, Alignment::leading,
                             {Text(row.title).font(Font::system(12, FontWeight::medium)).lineLimit(1),
                              Text(row.line)
                                  .font(Font::system(11))
                                  .foregroundColor(row.level == SecurityLevel::ok ? Color::secondary : color(row.level))
                                  .fixedSize(false, true)})
                          .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)),
                      when(row.button.has_value(),
                           [&] {
                               // The action owns a copy of the pane's path, so it still works
                               // after a new scan has replaced the report this row came from. A
                               // button without a pane is drawn but disabled, which keeps
                               // openFile() from getting an empty path.
                               return View(Button(row.button.value_or(""), [pane = row.pane.value_or("")] { openFile(pane); })
                                               .controlSize(ControlSize::small)
                                               .disabled(!row.pane.has_value())
                                               .help(row.pane.value_or("")));
                           }),
                  });
}

// One login item. Being parked overrides the scanned level in both icon and colour, since the item
// is switched off, but the text of its finding is kept.
View SecurityView::launchRow(const LaunchItem& item) const {
    // The scan's reason comes first. Without one the row falls back to a hint made from the
    // target's path, and from the item's own file when the target is empty as well.
    std::string detail = item.reason.empty() ? RunawayRules::pathHint(item.target.empty() ? item.file : item.target, home_)
                                             : item.reason;
    // Put in front of whichever text was chosen above, so a parked item with a reason still shows
    // that reason after the dot.
    if (item.parked) detail = L("꺼 둠") + " · " + detail;
    // A parked item scanned as danger becomes info here: it gets the moon and secondary text
    // instead of the red octagon.
    const SecurityLevel shownLevel = item.parked ? SecurityLevel::info : item.level;
    return HStack(8, Alignment::center,
                  {
                      Symbol(item.parked ? "moon.zzz" : symbol(item.level))
                          .font(Font::system(14))
                          .foregroundColor(color(shownLevel))
                          .frame(22, std::nullopt),
                      VStack(1, Alignment::leading,
                             {HStack(4, Alignment::center,
                                     {Text(item.label).font(Font::system(12, FontWeight::medium)).lineLimit(1),
                                      when(item.mine, [] {
                                          return View(Text(L("렌필드 항목"))
                                                          .font(Font::system(10, FontWeight::medium))
                                                          .foregroundColor(Color::accent)
                                                          .fixedSize());
                                      })}),
                              Text(detail)
                                  .font(Font::system(11))
                                  .foregroundColor(shownLevel == SecurityLevel::ok ? Color::secondary : color(shownLevel))
                                  .fixedSize(false, true)})
                          .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)),
                  })
        .help(item.file);
}

View SecurityView::footer() {
    // Read once per build. The subscription to `scanning` is what brings the spinner and the
    // disabled button on and off, through a rebuild of the page.
    const bool scanning = center_.scanning.get();
    // As in body(), the button holds the centre and not the view.
    SecurityCenter* center = &center_;
    return HStack(8, Alignment::center,
                  {
                      Spacer(),
                      when(scanning, [] { return View(ProgressView().controlSize(ControlSize::small)); }),
                      Button(Label(L("다시 점검"), "arrow.clockwise"), [center] { center->scan(); })
                          .disabled(scanning),
                  });
}

}  // namespace kettlemoor
