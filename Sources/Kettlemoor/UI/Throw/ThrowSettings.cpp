/*
 * Translates between the stored throw keys and a single menu value, and builds the settings block
 * around it. A value is a prefix plus a wire number or a move's name; one method lists the values,
 * one reads the current one and one parses and stores a new one. A stored move outranks the stored
 * item, so picking an item has to remove the move. The settings are read from the store at each
 * call, while the owned items are fixed at construction.
 */
#include "Kettlemoor/UI/Throw/ThrowSettings.hpp"

#include <charconv>

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/App/Throw/ThrowCenter.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;
using tessel::L;

constexpr std::string_view kItemPrefix = "item:";
constexpr std::string_view kMovePrefix = "move:";

std::set<std::string> ownedNow() {
    const auto& owned = SeasonCenter::shared().state().owned;
    return {owned.begin(), owned.end()};
}

}  // namespace

// The owned items are copied here, so one given later appears only in a newly made ThrowSettings.
ThrowSettings::ThrowSettings() : ThrowSettings(AppDefaults::store(), ownedNow()) {}

ThrowSettings::ThrowSettings(std::shared_ptr<platform::SettingsStore> store, std::set<std::string> owned)
    : store_(std::move(store)), owned_(std::move(owned)) {}

std::vector<std::pair<std::string, std::string>> ThrowSettings::choices() const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const ThrowItem& item : Throwables::usable(owned_)) {
        entries.emplace_back(item.name, std::string(kItemPrefix) + std::to_string(item.wire));
    }
    entries.emplace_back(L("다가가서 놀래키기"), std::string(kMovePrefix) + "scare");
    entries.emplace_back(L("다가가서 뽀뽀하기"), std::string(kMovePrefix) + "kiss");
    return entries;
}

std::string ThrowSettings::choice() const {
    // The move is asked for first: while one is stored, the item number is not looked at.
    if (const auto move = ThrowCenter::move(*store_)) {
        return std::string(kMovePrefix) + (*move == ThrowMove::kiss ? "kiss" : "scare");
    }
    // The number comes from the item that chosen() settles on, given the owned items and the
    // stored number, or 0 when none is stored.
    return std::string(kItemPrefix) +
           std::to_string(Throwables::chosen(owned_, store_->integer(ThrowCenter::itemKey).value_or(0)).wire);
}

void ThrowSettings::choose(const std::string& value) const {
    const std::string_view chosen(value);
    // "move:kiss" stores "kiss". The item key is left as it is, so the earlier item is still
    // stored beneath the move.
    if (chosen.starts_with(kMovePrefix)) {
        store_->set(ThrowCenter::moveKey, std::string(chosen.substr(kMovePrefix.size())));
        return;
    }
    if (!chosen.starts_with(kItemPrefix)) return;
    const std::string_view number = chosen.substr(kItemPrefix.size());
    std::int64_t wire = 0;
    const auto [end, failed] = std::from_chars(number.data(), number.data() + number.size(), wire);
    // The whole rest must be a number that fits: "item:12" gives 12, while "item:", "item:12x" and
    // an overflowing number are ignored and change nothing.
    if (failed != std::errc{} || end != number.data() + number.size()) return;
    if (const ThrowItem* item = Throwables::item(wire)) {
        // Without this removal choice() would go on returning the move.
        store_->remove(ThrowCenter::moveKey);
        store_->set(ThrowCenter::itemKey, item->wire);
    }
}

std::string ThrowSettings::menuTitle() const {
    const std::string picked = choice();
    for (const auto& [label, value] : choices()) {
        // The title is found by its value among the entries on offer; a value that is not among
        // them ends in the general title below.
        if (value == picked) return value.starts_with(kItemPrefix) ? "🎯 " + label : label;
    }
    return L("던지기");
}

View ThrowSettings::body() const {
    // These bindings share ownership of the store and do not need this object. The key is kept as
    // a view, so its text must outlast them.
    const auto stored = [store = store_](std::string_view key) {
        return Binding<bool>{[store, key] { return store->boolean(key).value_or(false); },
                             [store, key](bool on) { store->set(key, on); }};
    };
    // Unlike the toggles' bindings, this one holds this, so the object must live as long as the
    // view uses it.
    const Binding<std::string> picked{[this] { return choice(); }, [this](std::string value) { choose(value); }};
    const bool on = store_->boolean(ThrowCenter::onKey).value_or(false);
    std::vector<View> rows{Toggle(L("던지기 놀이"), stored(ThrowCenter::onKey)).controlSize(ControlSize::small)};
    // Switching the game off only hides these rows; the stored choice and guard stay for the next
    // time.
    if (on) {
        rows.push_back(HStack(8, Alignment::center,
                              {Text(L("던질 것")), Picker<std::string>(L("던질 것"), picked, choices(), PickerStyle::menu)
                                                       .controlSize(ControlSize::small)
                                                       .fixedSize()}));
        rows.push_back(Toggle(L("맞아도 기절하지 않기"), stored(ThrowCenter::guardKey)).controlSize(ControlSize::small));
    }
    rows.push_back(Text(L("친구 캐릭터를 누르면 골라 둔 것을 던져요. 10초 안에 다섯 번 맞으면 6초 동안 기절하고, 별이 모두의 "
                          "화면에 돌아요."))
                       .font(Font::system(11))
                       .foregroundColor(Color::secondary)
                       .fixedSize(false, true));
    return VStack(6, Alignment::leading, std::move(rows));
}

}  // namespace kettlemoor
