// UI/Settings holds the settings page, help sheet, motion settings.
#include "Kettlemoor/UI/Settings/HelpSheet.hpp"

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/ProblemReport.hpp"
#include "Kettlemoor/UI/Components/Sheet.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

// Hands over to the constructor below with the app-wide clipboard and opener; the longer form lets
// a caller supply its own.
HelpSheet::HelpSheet(std::string report, std::function<void()> onClose)
    : HelpSheet(std::move(report), std::move(onClose), Pasteboard::general(), AppOpener::shared()) {}

// The report is owned by the sheet, but the clipboard and the opener are kept as references and
// must outlive it.
HelpSheet::HelpSheet(std::string report, std::function<void()> onClose, Pasteboard& pasteboard, AppOpener& opener)
    : report_(std::move(report)), onClose_(std::move(onClose)), pasteboard_(pasteboard), opener_(opener) {}

// The flag is set before `changed` goes out, because the host rebuilds on that signal and card()
// reads the flag for the button's title. Nothing sets it back, so the title stays changed until a
// new sheet is made.
void HelpSheet::copy() {
    pasteboard_.clearContents();
    pasteboard_.setString(report_);
    copied_ = true;
    changed.emit();
}

void HelpSheet::mail() {
    const std::string url = Diagnostics::mailURL(report_);
    // An empty link means there is no message to open, so the opener is not called.
    if (url.empty()) return;
    opener_.openURL(url);
}

// The same onClose_ serves the sheet around the card and the card's own close button, so both ways
// out end in the host's handler.
View HelpSheet::body() { return Sheet(card(), 320, onClose_); }

View HelpSheet::card() {
    // The fixed height makes a long report scroll inside its box instead of pushing the buttons
    // below it out of reach.
    const View report = ScrollView(Text(report_)
                                       .font(Font::system(10, FontWeight::regular, FontDesign::monospaced))
                                       .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading))
                                       .padding(8),
                                   Axis::vertical, true)
                            .frame(std::nullopt, 170)
                            .background(RoundedRectangle(8, Corners::continuous).fill(Color::primary.opacity(0.06)));
    // The actions hold `this`, so the sheet must live as long as the views built from it. Escape
    // triggers the close button.
    const View buttons = HStack(8, Alignment::center,
                                {Button(copied_ ? L("복사했어요") : L("복사"), [this] { copy(); }),
                                 Button(L("메일로 보내기"), [this] { mail(); }),
                                 Spacer(),
                                 Button(L("닫기"), onClose_).keyboardShortcut(Key::escape)})
                             .controlSize(ControlSize::small);
    return VStack(10, Alignment::leading,
                  {Text(L("문제 보내기")).font(Font::system(13, FontWeight::semibold)),
                   Text(L("보내는 내용은 아래가 전부예요. 대화·메모·메일·일정 내용과 키는 넣지 않아요."))
                       .font(Font::system(11))
                       .foregroundColor(Color::secondary)
                       .fixedSize(false, true),
                   report, buttons});
}

}  // namespace kettlemoor
