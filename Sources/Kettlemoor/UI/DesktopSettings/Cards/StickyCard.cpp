/*
 * Builds the card from a single reading of the number of notes, which decides the panel's state,
 * the text and whether the button is enabled, so the three agree within one build.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/StickyCard.hpp"

#include "Kettlemoor/App/Office/StickyStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

// The kit and the store are kept by reference and must outlive the card. addNote is owned by the
// card and may be empty.
StickyCard::StickyCard(CardKit& kit, const StickyStore& stickies, std::function<void()> addNote)
    : kit_(kit), stickies_(stickies), addNote_(std::move(addNote)) {}

// With no notes the panel is told it is inactive. At the limit the button is disabled, and the
// comparison also covers a store holding more than the limit. The button receives its own copy of
// addNote_, or a function that does nothing when that is empty, since calling an empty
// std::function would throw.
View StickyCard::body() const {
    const std::size_t count = stickies_.notes().size();
    return kit_.panel(
        DesktopTool::sticky, count > 0,
        {
            kit_.badge("📝", "포스트잇", DesktopTool::sticky),
            kit_.tagline("바탕화면에 메모를 붙여 두면, 쓰는 동안 커서 친구가 옆에 와서 같이 타자를 쳐요"),
            kit_.row("몇 장", HStack(8, Alignment::center,
                                     {
                                         Text(std::to_string(count) + "/" + std::to_string(StickyStore::limit))
                                             .font(Font::system(12 * kit_.k()))
                                             .monospacedDigit()
                                             .id("sticky.count"),
                                         Button(tessel::L("붙이기"), addNote_ ? addNote_ : std::function<void()>([] {}))
                                             .controlSize(ControlSize::small)
                                             .disabled(count >= StickyStore::limit)
                                             .id("sticky.add"),
                                     })),
            // Notes are ordinary windows here: a screen share or a recording shows them, so the
            // card does not promise otherwise.
            kit_.details("sticky",
                         {
                             "위쪽 띠를 끌어서 옮기고, ▾로 접어 띠만 남겨요. 동그라미로 색을 바꾸고, 휴지통으로 떼어요. 쓴 게 있으면 한 번 더 물어봐요.",
                             "메모는 이 컴퓨터에만 저장돼요. 내 설정 파일에도 담기지 않아요. 화면 공유나 녹화에는 보일 수 있어요.",
                             "회의 중이거나 화면을 공유·녹화하는 동안에는 커서 친구가 타자 치러 오지 않아요.",
                         }),
        });
}

}  // namespace kettlemoor
