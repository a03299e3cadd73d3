/*
 * Builds the update card from the updater's signals as they stand at the moment of the call: the
 * rows read them, and the controls write back through the updater by setting its switch or asking
 * it to install or check. Nothing here watches for changes, so a new value shows at the next call
 * of body. The controls' closures refer to the updater and not to the card, so the updater must
 * outlive any view built here.
 */
#include "Kettlemoor/UI/Plugins/UpdateCard.hpp"

#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// The platform's standard gap between the controls of a row.
constexpr double rowSpacing = 8;

}  // namespace

View UpdateCard::body() const {
    const auto& release = updater_.available.get();
    // The block is passed as a function so that the release is dereferenced only when there is
    // one.
    return Panel({
                     autoUpdateRow(),
                     when(release.has_value(), [&] { return newVersionBlock(*release); }),
                     Divider(),
                     statusRow(),
                 })
        .controlSize(ControlSize::small);
}

View UpdateCard::autoUpdateRow() const {
    const std::string label = L("자동 업데이트");
    const bool fixed = noSelfUpdate_.has_value();
    // When a reason is set, the getter reports off whatever the updater has stored, and that
    // stored choice is left alone. The setter doesn't check for this itself; disabling the toggle
    // below is what keeps it from being used.
    Binding<bool> isOn{[&updater = updater_, fixed] { return !fixed && updater.autoUpdate.get(); },
                       [&updater = updater_](bool on) { updater.autoUpdate.set(on); }};
    const View row = HStack(rowSpacing, Alignment::center,
                            {
                                Text(label).font(Font::system(12)),
                                Spacer(),
                                Toggle(label, isOn).labelsHidden().controlSize(ControlSize::mini).disabled(fixed),
                            });
    if (!fixed) return row;
    return VStack(4, Alignment::leading,
                  {row, Text(*noSelfUpdate_).font(Font::system(11)).foregroundColor(Color::secondary).fixedSize(false, true)});
}

// The block brings its own divider, so no doubled line is left under the switch when there is no
// release.
View UpdateCard::newVersionBlock(const ReleaseManifest& release) const {
    // The notes come from the maker's manifest and are shown as written, never translated.
    return VStack(8, Alignment::leading,
                  {
                      Divider(),
                      Text(L("새 버전 %@ 나왔어요", release.version)).font(Font::system(12, FontWeight::medium)),
                      Text(release.notes)
                          .font(Font::system(11))
                          .foregroundColor(Color::secondary)
                          .fixedSize(false, true),
                      Button(L("지금 업데이트"), [&updater = updater_] { updater.install(true); },
                             ButtonStyles::borderedProminent)
                          .disabled(updater_.busy.get()),
                  });
}

View UpdateCard::statusRow() const {
    const bool busy = updater_.busy.get();
    // The updater's own message wins; without one the line falls back to the running version.
    const std::string line = updater_.status.get().value_or(L("지금 버전 %@", AppInfo::version()));
    return HStack(6, Alignment::center,
                  {
                      Text(line).font(Font::system(11)).foregroundColor(Color::secondary).fixedSize(false, true),
                      when(busy, ProgressView().accessibilityLabel(L("업데이트 진행 중"))),
                      Button(L("업데이트 확인"), [&updater = updater_] { updater.check(true); }).disabled(busy),
                  });
}

}  // namespace kettlemoor
