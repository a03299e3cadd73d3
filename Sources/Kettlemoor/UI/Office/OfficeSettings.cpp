/*
 * Builds the office board's settings rows from two saved values, the on switch and the capacity.
 * Both controls are bindings that read the store each time they are asked and write straight back
 * to it, so no copy of either value is kept here. The rows below the switch are added only while
 * it is on, and they also read the bus for the friend count.
 */
#include "Kettlemoor/UI/Office/OfficeSettings.hpp"

#include "Kettlemoor/App/Office/OfficeCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;
using tessel::L;

View officeNote(const std::string& text) {
    return Text(text).font(Font::system(11)).foregroundColor(Color::secondary).fixedSize(false, true);
}

}  // namespace

// Delegates to the other constructor, so both paths set the members in one place.
OfficeSettings::OfficeSettings() : OfficeSettings(AppDefaults::store(), SocialBus::shared()) {}

// The store is shared and the bus only referenced, so the bus must outlive this object.
OfficeSettings::OfficeSettings(std::shared_ptr<platform::SettingsStore> store, SocialBus& bus)
    : store_(std::move(store)), bus_(bus) {}

View OfficeSettings::body() const {
    // An unset switch counts as off. The binding below uses the same default, so the toggle and
    // the rows under it agree before anything is saved.
    const bool on = store_->boolean(OfficeCenter::onKey).value_or(false);
    const Binding<bool> switched{[store = store_] { return store->boolean(OfficeCenter::onKey).value_or(false); },
                                 [store = store_](bool value) { store->set(OfficeCenter::onKey, value); }};
    // The saved number, which may be absent, goes through OfficeCenter::capacity on every read, so
    // the picker shows what that function makes of it. The bindings capture the shared store
    // rather than this, so they stay valid after this object is gone.
    const Binding<int> capacity{
        [store = store_] { return OfficeCenter::capacity(store->integer(OfficeCenter::capacityKey)); },
        [store = store_](int value) { store->set(OfficeCenter::capacityKey, std::int64_t{value}); }};
    std::vector<View> rows{
        Toggle(L("가상 오피스 켜기"), switched).controlSize(ControlSize::small),
        officeNote(L("나, AI 팀원, 친구들의 자리와 상태를 한 판에서 봐요. 상태는 친구에게만 보이고, 빈자리는 비어 있다고 "
                     "나와요.")),
    };
    if (on) {
        rows.push_back(HStack(8, Alignment::center,
                              {Text(L("정원")), Picker<int>(L("정원"), capacity,
                                                            {{L("2명"), 2}, {L("4명"), 4}, {L("8명"), 8}},
                                                            PickerStyle::segmented)
                                                    .controlSize(ControlSize::small)
                                                    .fixedSize()}));
        const bool linked = bus_.isOn.get();
        // The size is cast to int because the text formats it with %d.
        rows.push_back(officeNote(linked ? L("친구 %d명이 온라인이에요.", static_cast<int>(bus_.online.get().size()))
                                         : L("근처 친구를 켜면 친구 자리가 채워져요.")));
        rows.push_back(Button(L("가상 오피스 열기"), [] { OfficeCenter::shared().show(); }).controlSize(ControlSize::small));
    }
    return VStack(8, Alignment::leading, std::move(rows)).font(Font::system(12));
}

}  // namespace kettlemoor
