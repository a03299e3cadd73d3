/*
 * Builds the card that switches the meadow on and edits its stored preferences. body() draws the
 * header, and while the meadow is on adds options(), which in turn calls slotRow() once for each
 * friend shown. Most controls go through field(), which reads one member of MeadowPrefs and writes
 * the whole value back. The group dance is the exception: it lives under its own key in the shared
 * settings store.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/MeadowCard.hpp"

#include <algorithm>
#include <utility>

#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/HangingCard.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::meadow;

// A binding to one field of the stored preferences; a write stores the whole value.
template <class T>
Binding<T> field(MeadowStore& store, T MeadowPrefs::*member) {
    // The store is held by reference and must outlive the binding, while the member pointer is
    // copied.
    return {[&store, member] { return store.prefs.get().*member; },
            [&store, member](T value) {
                // Reading the preferences again at write time keeps changes made since the card
                // was built. If count went from 2 to 4 meanwhile, switching onTop stores the new
                // onTop together with count 4, not the old 2.
                MeadowPrefs prefs = store.prefs.get();
                prefs.*member = std::move(value);
                store.prefs.set(std::move(prefs));
            }};
}

}  // namespace

MeadowCard::MeadowCard(CardKit& kit, Services services) : kit_(kit), services_(std::move(services)) {}

View MeadowCard::slotRow(std::size_t index) {
    MeadowStore& store = services_.store;
    Binding<std::string> who{[&store, index] {
                                 // The index is checked at each read because the stored list may
                                 // have become shorter since the row was built. A slot that is
                                 // gone reads as the empty string.
                                 const auto& slots = store.prefs.get().slots;
                                 return index < slots.size() ? HangingCard::who(slots[index]) : std::string();
                             },
                             [&store, index, pick = services_.pickPicture](const std::string& value) {
                                 // choose() works on a copy, and the copy is stored only when it
                                 // returns true. Otherwise the store is not written at all. The
                                 // picture chooser is copied into the closure, so this setter does
                                 // not depend on the card object.
                                 MeadowPrefs prefs = store.prefs.get();
                                 if (HangingCard::choose(prefs.slots, index, value, pick)) store.prefs.set(std::move(prefs));
                             }};
    // Ids count from one while the index counts from zero: index 0 gives "meadow.slot1", and its
    // picker "meadow.slot1.who".
    const std::string id = "meadow.slot" + std::to_string(index + 1);
    return HStack(6, Alignment::center,
                  {
                      HangingCard::slotNumber(kit_, index, kTool),
                      HangingCard::whoPicker(std::move(who)).id(id + ".who"),
                  })
        .id(id);
}

View MeadowCard::options() {
    MeadowStore& store = services_.store;
    const MeadowPrefs& prefs = store.prefs.get();
    std::vector<std::pair<std::string, std::int64_t>> counts;
    for (std::int64_t n = 1; n <= MeadowFriends::maxFriends; ++n) counts.emplace_back(std::to_string(n), n);
    // The dance key is not part of MeadowPrefs, so field() cannot serve it. Both closures copy the
    // shared pointer and thereby keep the settings store alive as long as the view needs it. A
    // missing key reads as off.
    const auto defaults = services_.defaults;
    const Binding<bool> dance{[defaults] { return defaults->boolean(MeadowFriends::danceKey).value_or(false); },
                              [defaults](bool on) { defaults->set(MeadowFriends::danceKey, platform::SettingsValue(on)); }};

    // Below three friends the jump rope switch is disabled, but its stored value is left alone, so
    // raising the count from 2 to 3 brings back the earlier choice.
    std::vector<View> rows{
        kit_.row("몇 명", Picker<std::int64_t>(L("몇 명"), field(store, &MeadowPrefs::count), std::move(counts),
                                              PickerStyle::segmented)
                             .controlSize(ControlSize::small)
                             .id("meadow.count")),
        kit_.row("항상 위", kit_.onOff("다른 창보다 위에 두기", field(store, &MeadowPrefs::onTop), kTool).id("meadow.onTop")),
        kit_.row("줄넘기", kit_.onOff("줄넘기", field(store, &MeadowPrefs::jumpRope), kTool)
                             .disabled(prefs.count < 3)
                             .id("meadow.jumpRope")),
        kit_.row("단체 춤", kit_.onOff("단체 춤", dance, kTool).id("meadow.dance")),
    };
    // A stored count below 1 shows no friend rows.
    const std::size_t shown =
        prefs.count > 0 ? std::min(static_cast<std::size_t>(prefs.count), prefs.slots.size()) : std::size_t(0);
    std::vector<View> slots;
    // The row count is the smaller of the stored count and the slots present: a count of 5 with 3
    // slots gives 3 rows. The sign is tested before the cast because -1 as std::size_t would be
    // huge and would show every slot.
    for (std::size_t i = 0; i < shown; ++i) slots.push_back(slotRow(i));
    return VStack(7, Alignment::leading,
                  {VStack(7, Alignment::leading, std::move(rows)), VStack(7, Alignment::leading, std::move(slots))})
        .id("meadow.options");
}

View MeadowCard::body() {
    MeadowStore& store = services_.store;
    // Read once, so the panel's look and the two conditional parts agree within one build.
    const bool on = store.prefs.get().on;
    return kit_.panel(kTool, on,
                      {
                          kit_.header("🌱", "풀밭 친구들", kTool, field(store, &MeadowPrefs::on)),
                          kit_.tagline("작업 표시줄 위에서 통통 뛰놀아요"),
                          when(on, [&] { return options(); }),
                          when(on, [&] {
                              return kit_.details(
                                  "meadow",
                                  {"화면 아래쪽, 작업 표시줄 바로 위에 친구들이 모여 살아요. 제자리에서 통통 뛰고, 가끔 산책하거나 앉아 쉬어요. 누르면 포즈를 바꾸며 말을 걸고 옆 친구도 돌아봐요. 여러 번 누르면 어지러워하다 삐지고, 커서로 문지르면 쓰다듬어져요. Alt 누른 채 클릭하면 퀵물어보기가 열리고, 잡아서 들었다 놓으면 툭 떨어져요. 창을 띄우면 그 뒤로 숨어요.",
                                   "줄넘기를 켜 두면 세 명 이상일 때 가끔 양 끝 두 친구가 줄을 돌리고 나머지가 박자 맞춰 뛰어요. 열 번 연속 넘으면 다 같이 기뻐해요. 오른쪽 클릭 메뉴로 바로 시작할 수도 있어요."});
                          }),
                      });
}

}  // namespace kettlemoor
