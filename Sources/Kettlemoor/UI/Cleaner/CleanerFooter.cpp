/*
 * Builds the bottom strip of the cleaner page from the model's phase. In the done phase it is a
 * single button that calls scan(). In the other phases it is the clean button with the summary
 * line and a hint, and both the first and the confirming press go to pressClean(), while the
 * model's armed flag picks the title.
 */
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

View CleanerView::footer() {
    using Kind = CleanerModel::Phase::Kind;
    // The shared pointer is copied into the button actions, so a press still finds a live model
    // after the page is gone.
    auto model = model_;
    const auto& m = *model_;
    if (m.phase.get().kind == Kind::done) {
        return Button(Text(L("다시 검사")).fixedSize().frame(FrameLimits().maxWidth(infinity)), [model] { model->scan(); })
            .controlSize(ControlSize::large);
    }
    // In the ready phase the files may still be uncounted, so the button also waits for them and
    // for at least one pick.
    const bool ready = m.phase.get().kind == Kind::ready && m.files.get().has_value() && m.hasPicks();
    // Unlike the model, the monitor is held by bare address, so it has to outlive the button.
    SystemMonitor* monitor = &monitor_;
    const std::string title = ready && m.armed.get() ? L("한 번 더 누르면 정리해요") : L("정리하기");
    return VStack(5, Alignment::center,
                  {
                      Button(HStack(4, Alignment::center, {Symbol("sparkles"), Text(title).fixedSize()})
                                 .frame(FrameLimits().maxWidth(infinity)),
                             [model, monitor] { model->pressClean(*monitor); }, ButtonStyles::borderedProminent)
                          .controlSize(ControlSize::large)
                          .disabled(!ready)
                          .accessibilityLabel(title),
                      Text(m.summary()).font(Font::system(11, FontWeight::medium)).monospacedDigit().lineLimit(1),
                      Text(L("한 번 더 누르는 건 저장 안 한 작업을 지키기 위해서예요"))
                          .font(Font::system(11))
                          .foregroundColor(Color::secondary)
                          .lineLimit(1),
                  });
}

}  // namespace kettlemoor
