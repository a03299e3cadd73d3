/*
 * Builds the rug's menu rows from its stored prefs and turns a chosen row back into a prefs write.
 * The rows take one reading of the prefs for their titles and check marks, while the closures that
 * write go through change(), which reads the store again at the moment of choosing. Those closures
 * hold the store by reference, so it must outlive the rows. Picking a character, a face or a photo
 * also lays the rug down; shape, finish, colour and size leave it lying or put away as it was.
 */
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

// Reads the prefs as they are now, changes one field and writes the whole value back.
void change(RugStore& store, const std::function<void(RugPrefs&)>& edit) {
    // The fresh read lets edits follow one another: each call starts from what the one before
    // wrote. Writing back a copy taken when the menu was built would undo whatever changed since.
    RugPrefs prefs = store.prefs.get();
    edit(prefs);
    store.prefs.set(prefs);
}

// Sets the switch rather than flipping it, so a rug that already lies stays down.
void layDown(RugStore& store) {
    change(store, [](RugPrefs& p) { p.on = true; });
}

// One row per value, on for the current one; choosing a row runs edit with its value.
template <class T, class Title>
std::vector<StatusMenuItem> choiceRows(RugStore& store, const std::vector<T>& values, const T& current, Title title,
                                       std::function<void(RugStore&, const T&)> edit) {
    std::vector<StatusMenuItem> rows;
    for (const T& value : values) {
        // The value and the edit are copied into the closure because the row outlives this call
        // and its arguments.
        rows.push_back(StatusMenuItem::action(title(value), value == current, [&store, value, edit] { edit(store, value); }));
    }
    return rows;
}

template <class E>
std::vector<E> allOf() {
    const auto cases = tessel::allCases<E>();
    return {cases.begin(), cases.end()};
}

std::string sizeTitle(RugSize size) {
    switch (size) {
        case RugSize::small: return L("작게");
        case RugSize::normal: return L("보통");
        case RugSize::large: return L("크게");
        case RugSize::huge: return L("아주 크게");
    }
    // Reached only by a value outside the enumerators, which gets an empty title.
    return {};
}

}  // namespace

// Needs services_.rug to be set; rugItems() returns before calling this when it is null. The title
// comes from the state at building time, but the closure looks at the prefs again and flips what
// it finds then.
StatusMenuItem StatusMenu::layRugItem() const {
    RugStore& store = *services_.rug;
    const bool lies = store.prefs.get().on;
    return StatusMenuItem::action(lies ? L("러그 치우기") : L("러그 깔기"), false, [&store] {
        platform::SettingsStore& defaults = *store.defaults();
        // Holds only when the rug is about to go down and the key has never been stored. Later
        // layings keep the user's own choice: someone who picks small after the first rug, puts it
        // away and lays it again gets a small one. layDown() does not set the key, so a rug laid
        // by picking a character leaves this step still to come.
        if (!store.prefs.get().on && !defaults.has(rugLaidKey)) {
            // The first rug from this menu is one the user notices: character-shaped and large.
            defaults.set(rugLaidKey, true);
            change(store, [](RugPrefs& p) { p.shape = RugShape::character; });
            change(store, [](RugPrefs& p) { p.size = RugSize::large; });
        }
        change(store, [](RugPrefs& p) { p.on = !p.on; });
    });
}

std::vector<StatusMenuItem> StatusMenu::rugItems() const {
    // Without a rug store there are no rows at all, and rugMenu() then gives an empty submenu.
    if (!services_.rug) return {};
    RugStore& store = *services_.rug;
    const RugPrefs prefs = store.prefs.get();
    const RugMenu::Choices choices = services_.rugChoices ? services_.rugChoices(prefs) : RugMenu::Choices{};

    std::vector<StatusMenuItem> rows;
    rows.push_back(layRugItem());

    std::vector<StatusMenuItem> characters;
    for (const auto& [id, name] : choices.characters) {
        // A character without an id stands for whichever cursor friend is current, so it gets that
        // title instead of its name, and choosing it stores the empty id.
        characters.push_back(StatusMenuItem::action(id ? name : L("지금 커서 친구"), id == prefs.character, [&store, id] {
            change(store, [&](RugPrefs& p) { p.character = id; });
            layDown(store);
        }));
    }
    rows.push_back(StatusMenuItem::submenu(L("러그 캐릭터"), std::move(characters)));

    rows.push_back(StatusMenuItem::submenu(
        L("러그 그림"), choiceRows<RugFace>(store, choices.faces, prefs.face, [](RugFace face) { return label(face); },
                                         [](RugStore& s, const RugFace& face) {
                                             change(s, [&](RugPrefs& p) { p.face = face; });
                                             layDown(s);
                                         })));
    rows.push_back(StatusMenuItem::submenu(
        L("러그 모양"), choiceRows<RugShape>(
                         store, allOf<RugShape>(), prefs.shape,
                         [](RugShape shape) { return shape == RugShape::rect ? L("네모") : L("캐릭터 모양"); },
                         [](RugStore& s, const RugShape& shape) { change(s, [&](RugPrefs& p) { p.shape = shape; }); })));
    // The check mark follows look(), not the stored finish field that the row writes.
    rows.push_back(StatusMenuItem::submenu(
        L("러그 질감"), choiceRows<RugFinish>(
                         store, allOf<RugFinish>(), prefs.look(),
                         [](RugFinish finish) { return finish == RugFinish::plain ? L("기본") : L("리얼"); },
                         [](RugStore& s, const RugFinish& finish) { change(s, [&](RugPrefs& p) { p.finish = finish; }); })));
    rows.push_back(StatusMenuItem::submenu(
        L("러그 색"), choiceRows<FocusTheme>(
                       store, choices.colors, prefs.color,
                       [](FocusTheme theme) { return std::string(menuEmoji(theme)) + " " + label(theme); },
                       [](RugStore& s, const FocusTheme& theme) { change(s, [&](RugPrefs& p) { p.color = theme; }); })));
    rows.push_back(StatusMenuItem::submenu(
        L("러그 크기"), choiceRows<RugSize>(store, allOf<RugSize>(), prefs.size, sizeTitle, [](RugStore& s, const RugSize& size) {
            change(s, [&](RugPrefs& p) { p.size = size; });
        })));

    // The two callbacks are copied into the closure, so the row does not depend on this StatusMenu
    // when it is chosen.
    rows.push_back(StatusMenuItem::action(L("내 이미지로 러그…"), false,
                                          [&store, pick = services_.pickRugPhoto, tell = services_.tell] {
        if (!pick) return;
        // A refused picture leaves the rug as it was and says why.
        pick([&store, tell](const std::optional<std::string>& problem) {
            // The answer arrives through a callback, so the prefs are read here and not before the
            // pick. With no problem reported, the rug is laid only if the face is now the photo;
            // otherwise nothing changes.
            if (problem) {
                if (tell) tell(*problem);
            } else if (store.prefs.get().face == RugFace::photo) {
                layDown(store);
            }
        });
    }));
    rows.push_back(StatusMenuItem::action(L("빳빳하게 펼치기"), false, [smooth = services_.smoothRug] {
        if (smooth) smooth();
    }));
    rows.push_back(StatusMenuItem::action(L("화면 가운데로"), false, [&store, smooth = services_.smoothRug] {
        // The new home is stored before the smoothing runs, so the callback finds the rug's place
        // already centred.
        change(store, [](RugPrefs& p) { p.home = {0.5, 0.5}; });
        if (smooth) smooth();
    }));
    rows.push_back(StatusMenuItem::separator());
    rows.push_back(StatusMenuItem::label(L("러그 가장자리 잡고 끌면 접혀요 · 문지르면 구겨져요")));
    rows.push_back(StatusMenuItem::label(L("더블클릭하면 펼쳐져요 · 우클릭하면 설정")));
    return rows;
}

StatusMenuItem StatusMenu::rugMenu() const { return StatusMenuItem::submenu(L("바탕화면 러그"), rugItems()); }

}  // namespace kettlemoor
