#include "Kettlemoor/UI/Assistant/FlowChips.hpp"

#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

using namespace viewkit;

View FlowChips::body() const {
    std::vector<View> chips;
    for (const std::string& item : items) {
        chips.push_back(Button(item, [pick = pick, item] {
                            if (pick) pick(item);
                        }).controlSize(ControlSize::small));
    }
    return VStack(4, Alignment::leading, std::move(chips));
}

}  // namespace kettlemoor
