/*
 * Builds the settings section with one row per situation: a menu for the motion and a segmented
 * control for how often it plays. Both controls work on the same stored entry through layered
 * bindings: entry() reaches into the store's preferences, and each picker wraps it to expose a
 * single member. A pick therefore travels from the picker through entry() to the store, which gets
 * the whole preferences back with one member changed. The view holds no state of its own beyond
 * the set of available motions, so it can be built anew for each drawing.
 */
#include "Kettlemoor/UI/Settings/MotionSettingsView.hpp"

#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

// Wide enough for the longest situation label at 11 points, so the pickers line up in columns.
constexpr double labelColumnWidth = 64;

// Maps a situation to the member that holds its entry, as a pointer to member, so that one lookup
// serves both reading and writing in entry(). A new situation needs a case here, or it would share
// the entry of lowBattery through the fallback.
MotionPrefs::Entry MotionPrefs::*field(Situation situation) {
    switch (situation) {
        case Situation::lowBattery: return &MotionPrefs::lowBattery;
        case Situation::charging: return &MotionPrefs::charging;
        case Situation::busy: return &MotionPrefs::busy;
    }
    return &MotionPrefs::lowBattery;
}

}  // namespace

std::string MotionSettingsView::label(tessel::ExtraMotion motion) {
    switch (motion) {
        case tessel::ExtraMotion::hungry: return tessel::L("밥 찾기");
        case tessel::ExtraMotion::eat: return tessel::L("냠냠 먹기");
        case tessel::ExtraMotion::special: return tessel::L("특수 기술");
    }
    // A value outside the named motions gets an empty label.
    return {};
}

viewkit::Binding<MotionPrefs::Entry> MotionSettingsView::entry(Situation situation) const {
    // The lambdas take the store by reference and not `this`, because the settings page calls
    // body() on a temporary view and the bindings outlive it. The store has to outlive them.
    auto& store = store_;
    return {
        [&store, situation] { return store.prefs.get().*field(situation); },
        [&store, situation](MotionPrefs::Entry value) {
            // Changes a copy and sets it as a whole, so the other situations keep their entries
            // and the store sees one complete new value.
            auto prefs = store.prefs.get();
            prefs.*field(situation) = value;
            store.prefs.set(prefs);
        },
    };
}

std::vector<std::pair<std::string, MotionChoice>> MotionSettingsView::choices() const {
    std::vector<std::pair<std::string, MotionChoice>> options{{tessel::L("기본"), MotionChoice::standard()},
                                                              {tessel::L("꺼짐"), MotionChoice::off()}};
    // Motions come from the enum and not from available_, so a new motion turns up here by itself,
    // after the two fixed options.
    for (const auto motion : tessel::allCases<tessel::ExtraMotion>()) {
        // A missing motion is marked in its text only. A choice made for another character thus
        // keeps a matching option in the menu.
        const auto text = available_.contains(motion) ? label(motion) : tessel::L("%@ (이 캐릭터엔 없음)", label(motion));
        options.emplace_back(text, MotionChoice::motion(motion));
    }
    return options;
}

viewkit::View MotionSettingsView::choicePicker(Situation situation) const {
    using namespace viewkit;
    const auto binding = entry(situation);
    const Binding<MotionChoice> choice{[binding] { return binding.get().choice; },
                                       [binding](MotionChoice value) {
                                           // The entry is read again at the moment of the pick.
                                           // Using the one from build time could write back an old
                                           // frequency along with the new choice.
                                           auto current = binding.get();
                                           current.choice = value;
                                           binding.set(current);
                                       }};
    // As wide as the choice shown, up to 130: the frequency's titles beside it need their room.
    return Picker(kettlemoor::label(situation), choice, choices(), PickerStyle::menu)
        .controlSize(ControlSize::small)
        .frame(FrameLimits().maxWidth(130).alignment(Alignment::leading));
}

// The counterpart of choicePicker() for the entry's other member; its setter leaves the choice as
// it is.
viewkit::View MotionSettingsView::frequencyPicker(Situation situation) const {
    using namespace viewkit;
    const auto binding = entry(situation);
    const Binding<MotionFrequency> frequency{[binding] { return binding.get().frequency; },
                                             [binding](MotionFrequency value) {
                                                 auto current = binding.get();
                                                 current.frequency = value;
                                                 binding.set(current);
                                             }};
    std::vector<std::pair<std::string, MotionFrequency>> options;
    // The namespace is spelled out because the class's own static label(), which takes a motion,
    // would otherwise hide the free functions.
    for (const auto value : tessel::allCases<MotionFrequency>()) options.emplace_back(kettlemoor::label(value), value);
    // Taken while building, so the control follows a switch to or from "off" only after the page
    // is rebuilt. The stored frequency stays and is there again when a motion is chosen.
    const bool off = binding.get().choice == MotionChoice::off();
    return Picker(tessel::L("%@ 빈도", kettlemoor::label(situation)), frequency, std::move(options),
                  PickerStyle::segmented)
        .controlSize(ControlSize::small)
        .disabled(off);
}

viewkit::View MotionSettingsView::body() const {
    using namespace viewkit;
    std::vector<View> rows;
    // The minimum width of the first column gives the menus of all rows the same left edge as long
    // as no label is wider than that.
    for (const auto situation : tessel::allCases<Situation>()) {
        rows.push_back(HStack(10, Alignment::center,
                              {Text(kettlemoor::label(situation))
                                   .font(Font::system(11))
                                   .foregroundColor(Color::secondary)
                                   .frame(FrameLimits().minWidth(labelColumnWidth).alignment(Alignment::leading)),
                               choicePicker(situation), frequencyPicker(situation)}));
    }
    return VStack(8, {Panel({
        Text(tessel::L("상황별 모션")).font(Font::system(12, FontWeight::semibold)),
        VStack(7, Alignment::leading, std::move(rows)),
        Text(tessel::L("캐릭터에 없는 모션은 건너뛰고 평소 모습을 보여 줘요."))
            .font(Font::system(11))
            .foregroundColor(Color::secondary)
            .fixedSize(false, true),
    })});
}

}  // namespace kettlemoor
