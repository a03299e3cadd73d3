/*
 * Builds the column of controls for the room's place and passes each choice on as it is made. The
 * screen choice goes through chooseScreen to the room, while the edge, the length and the hanging
 * switch go through bindings straight into the settings store under FriendRoom's keys. Both paths
 * end by emitting `changed`, and the bindings read their value when asked, so a body rebuilt on
 * that signal shows the new choice. The shorter constructors lead to the full one, which fixes the
 * list of screens for the object's life.
 */
#include "Kettlemoor/UI/FriendRoom/RoomPlaceSettings.hpp"

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/UI/FriendRoom/DesktopRoomScreens.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;
using tessel::L;

constexpr double kRowSpacing = 8;

// The order matters: the screen menu's values are indexes into this list.
std::vector<ScreenSignature> attachedSignatures() {
    std::vector<ScreenSignature> list;
    for (const RoomScreen& screen : DesktopRoomScreens().screens()) list.push_back(screen.signature);
    return list;
}

// Each pair is the text to show and the raw value to store, so the settings never hold a label.
template <class E>
std::vector<std::pair<std::string, std::string>> segments() {
    std::vector<std::pair<std::string, std::string>> options;
    for (E value : tessel::allCases<E>()) options.emplace_back(label(value), std::string(rawValue(value)));
    return options;
}

}  // namespace

RoomPlaceSettings::RoomPlaceSettings() : RoomPlaceSettings(attachedSignatures()) {}

RoomPlaceSettings::RoomPlaceSettings(std::vector<ScreenSignature> screens)
    : RoomPlaceSettings(FriendRoom::shared(), AppDefaults::store(), std::move(screens)) {}

RoomPlaceSettings::RoomPlaceSettings(FriendRoom& room, std::shared_ptr<platform::SettingsStore> store,
                                     std::vector<ScreenSignature> screens)
    : room_(room), store_(std::move(store)), screens_(std::move(screens)), screen_(room.screenChoice()) {}

// It is const because the binding made in the const body() calls it; `screen_` and `changed` are
// mutable for the same reason.
void RoomPlaceSettings::chooseScreen(int index) const {
    screen_ = index;
    // The sign is tested before the cast, since -1 as an unsigned number would be huge. With two
    // screens, 1 passes the second signature, while -1 and 2 both pass nullopt.
    const bool listed = index >= 0 && static_cast<std::size_t>(index) < screens_.size();
    room_.setScreen(listed ? std::optional(screens_[static_cast<std::size_t>(index)]) : std::nullopt);
    changed.emit();
}

View RoomPlaceSettings::body() const {
    // The getter shares ownership of the store, but the setter uses `this`, so the settings object
    // must outlive the controls. The key is captured as a view, so its text must outlive them too.
    const auto stored = [this](std::string_view key, std::string fallback) {
        return Binding<std::string>{[store = store_, key, fallback] { return store->string(key).value_or(fallback); },
                                    [this, key](std::string value) {
                                        store_->set(key, std::move(value));
                                        changed.emit();
                                    }};
    };
    // A switch that was never set reads as off.
    const Binding<bool> hang{[store = store_] { return store->boolean(FriendRoom::hangKey).value_or(false); },
                             [this](bool on) {
                                 store_->set(FriendRoom::hangKey, on);
                                 changed.emit();
                             }};

    // Entries are told apart by number, not by name, so two screens with the same name remain
    // separate choices.
    std::vector<std::pair<std::string, int>> screenEntries{{L("주 화면"), -1}};
    for (std::size_t i = 0; i < screens_.size(); ++i) screenEntries.emplace_back(screens_[i].name, static_cast<int>(i));
    const Binding<int> screen{[this] { return screen_; }, [this](int index) { chooseScreen(index); }};

    const auto row = [](const char* title, View control) {
        return HStack(kRowSpacing, Alignment::center, {Text(L(title)), control.controlSize(ControlSize::small).fixedSize()});
    };
    return VStack(6, Alignment::leading,
                  {
                      row("화면", Picker<int>(L("화면"), screen, std::move(screenEntries), PickerStyle::menu)),
                      row("자리", Picker<std::string>(L("자리"), stored(FriendRoom::edgeKey, "bottom"), segments<RoomEdge>(),
                                                     PickerStyle::segmented)),
                      row("길이", Picker<std::string>(L("길이"), stored(FriendRoom::lengthKey, "full"),
                                                     segments<RoomLength>(), PickerStyle::segmented)),
                      Toggle(L("다른 앱 창에 매달기"), hang).controlSize(ControlSize::small),
                      Text(L("친구를 잡아 다른 앱 창의 윗변이나 옆에 놓으면 고무줄로 매달려 창을 따라다녀요. 당겼다 놓으면 튕겨 "
                             "돌아오고, 세게 당기면 떨어져요. 창이 닫히면 떨어지고, 다른 창에 가려지면 숨었다 나와요. 따로 허락할 "
                             "권한은 없어요."))
                          .font(Font::system(11))
                          .foregroundColor(Color::secondary)
                          .fixedSize(false, true),
                  });
}

}  // namespace kettlemoor
