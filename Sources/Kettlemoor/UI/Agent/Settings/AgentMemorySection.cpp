/*
 * Lists what the agent remembers about the owner, each entry with a switch for showing it to the
 * AI and a button to delete it. Both controls act directly on the memory object, which is held by
 * reference and must outlive the view.
 */
#include "Kettlemoor/UI/Agent/Settings/AgentMemorySection.hpp"

#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Agent/Center/OwnerMemory.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelRows.hpp"
#include "Kettlemoor/UI/Assistant/Settings/CheckRow.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor::AgentMemorySection {

using namespace viewkit;
using tessel::L;

namespace {

View row(OwnerMemory& memory, const MemoryEntry& entry) {
    // Copied for the handlers, which run later, when the entry reference may no longer be valid.
    const std::string id = entry.id;
    const bool shown = entry.showToAI;
    // Reading returns the value from when the row was built, while writing goes to the memory. The
    // switch therefore shows a change only after the section is built again.
    const Binding<bool> showToAI{[shown] { return shown; }, [&memory, id](bool show) { memory.setShowToAI(show, id); }};
    return HStack(8, Alignment::center,
                  {
                      Text(entry.key + ": " + entry.value).font(Font::system(11)).lineLimit(2),
                      Spacer(),
                      SettingsRows::check(L("AI에 보여주기"), showToAI),
                      Button(Text(L("지우기")).foregroundColor(Color::red), [&memory, id] { memory.remove(id); })
                          .accessibilityLabel(L("지우기"))
                          .controlSize(ControlSize::small),
                  });
}

}  // namespace

View body(OwnerMemory& memory) {
    std::vector<View> rows;
    // With nothing remembered, a hint on how to add an entry takes the place of the rows.
    if (memory.entries().empty()) {
        rows.push_back(AgentPanelRows::note(L("\"내 배송지는 회사로 기억해\"처럼 말하면 기억해요. AI에 보여 줄지 고를 수 있어요.")));
    }
    for (const MemoryEntry& entry : memory.entries()) rows.push_back(row(memory, entry));
    return AgentPanelRows::section(5, L("기억한 것"), std::move(rows));
}

}  // namespace kettlemoor::AgentMemorySection
