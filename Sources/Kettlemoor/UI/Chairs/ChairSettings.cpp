/*
 * Builds the row of chair chips and handles a press on one. The body makes a chip for no chair and
 * one per catalogue entry; each chip compares its id with the picked one for its highlight and
 * with the owned ids for whether it can be pressed. A press stores the id here first and then
 * hands it to the choose callback, which goes to the ChairCenter unless the caller gave another.
 */
#include "Kettlemoor/UI/Chairs/ChairSettings.hpp"

#include <algorithm>
#include <cmath>

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/App/Chairs/ChairCenter.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/UI/Chairs/ChairLayer.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;
using tessel::L;

// The chair without saturation: every colour as the grey of its luminance.
ChairArt greyed(ChairArt chair) {
    // Works on its own copy, so the caller's chair keeps its colours. The weights add up to 1, so
    // the result stays within 0 to 255: pure red (255, 0, 0) becomes 54 and white stays 255.
    for (auto& [letter, color] : chair.colors) {
        const auto level = static_cast<std::uint8_t>(std::lround(0.2126 * color.r + 0.7152 * color.g + 0.0722 * color.b));
        color = {level, level, level};
    }
    return chair;
}

}  // namespace

ChairSettings::ChairSettings(std::string picked, std::vector<std::string> owned, Choose choose)
    : picked_(std::move(picked)), owned_(std::move(owned)), choose_(std::move(choose)) {
    // An empty function would throw when a chip is pressed, so it is replaced here once and chip()
    // can call it unchecked.
    if (!choose_) choose_ = [](const std::optional<std::string>& id) { ChairCenter::shared().choose(id); };
}

ChairSettings ChairSettings::current() {
    const ChairArt* chair = ChairCenter::shared().chair();
    return ChairSettings(chair ? chair->id : std::string(), SeasonCenter::shared().state().owned);
}

View ChairSettings::chip(const ChairArt* chair) const {
    // No chair and chairs without a season can always be picked; a season chair needs its id among
    // the owned ones.
    const bool enabled = !chair || !chair->season || std::ranges::find(owned_, chair->id) != owned_.end();
    const std::string id = chair ? chair->id : std::string();
    // The chip for no chair has the empty id, the same value picked_ holds when nothing is chosen,
    // so one comparison serves both cases.
    const bool selected = picked_ == id;
    // Both pictures get the same height of 26, so the names under them line up whether the chip
    // shows a chair or the cross.
    const View picture = chair ? ChairLayer::whole(enabled ? *chair : greyed(*chair), 1).body().frame(std::nullopt, 26)
                               : Text("✕").frame(std::nullopt, 26);
    const View label =
        VStack(3, Alignment::center,
               {
                   picture,
                   Text(chair ? chair->name : L("없음"))
                       .font(Font::system(10, selected ? FontWeight::semibold : FontWeight::regular)),
               })
            .padding(6)
            .background(RoundedRectangle(8).fill(selected ? Color::accent.opacity(0.2) : Color::secondary.opacity(0.08)))
            .opacity(enabled ? 1 : 0.4);
    // The button writes through this, so the ChairSettings must outlive the views made from it.
    // The id is copied, and the chair pointer is only tested for null when the button is pressed.
    // No chair is passed on as nullopt, not as an empty id. The highlight was worked out when the
    // chip was built, so it follows the new pick when body() runs again.
    const auto action = [this, chair, id] {
        picked_ = id;
        choose_(chair ? std::optional<std::string>(id) : std::nullopt);
    };
    return Button(label, action, ButtonStyles::plain)
        .disabled(!enabled)
        .help(enabled ? std::string() : L("시즌 뽑기판에서 모아요"))
        .accessibilitySelected(selected)
        .id("chair-chip-" + (chair ? id : std::string("none")));
}

View ChairSettings::body() const {
    std::vector<View> chips{chip(nullptr)};
    for (const ChairArt& chair : ChairCatalog::all()) chips.push_back(chip(&chair));
    return VStack(6, Alignment::leading,
                  {
                      Text("🪑 " + L("의자")).font(Font::system(13, FontWeight::semibold)),
                      HStack(8, Alignment::center, std::move(chips)),
                      Text(L("바탕화면 아래에 의자를 두고 오른쪽 클릭으로 앉아요. 앉아 있으면 친구 화면의 내 캐릭터도 같은 "
                             "의자에 앉아요. 나무 의자 말고는 시즌 뽑기판에서 모아요."))
                          .font(Font::system(11))
                          .foregroundColor(Color::secondary),
                  });
}

}  // namespace kettlemoor
