// UI/DesktopSettings holds the desktop settings page and its hot-key section.
#include "Kettlemoor/UI/DesktopSettings/DesktopFriends.hpp"

#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::DesktopFriends {

namespace {

// A store is fetched through this on each read or write of a switch, so building a list over the
// shared stores calls none of their shared() functions yet.
template <class Store>
using Reach = std::function<Store&()>;

// One switch, titled by its Korean source text.
struct Entry {
    const char* title;
    std::function<bool()> isOn;
    std::function<void(bool)> set;
};

// A switch over the "on" of a store's preferences; setting it writes the whole record back.
template <class Store>
Entry prefsSwitch(const char* title, Reach<Store> store) {
    return {title, [store] { return store().prefs.get().on; },
            [store](bool on) {
                // The record is copied afresh when the switch is set, so its other fields keep
                // whatever was saved since the list was built. A copy captured earlier would write
                // old values back.
                auto prefs = store().prefs.get();
                prefs.on = on;
                store().prefs.set(std::move(prefs));
            }};
}

using Tell = std::function<void(const std::string&)>;

// Only captures the reaches, so no store is touched until a switch is read or set. An empty `tell`
// leaves the clones switch a plain one.
std::vector<Entry> make(Reach<MotionStore> motion, Reach<HangingStore> hanging, Reach<WeatherWindow> weather,
                        Reach<MeadowStore> meadow, Reach<FolderStore> folders, Reach<RugStore> rug,
                        Reach<CloneStore> clones, Tell tell = {}) {
    Entry clonesSwitch = prefsSwitch("복제 친구", clones);
    if (tell) {
        // The plain setter moves into the new closure before the assignment replaces it, so `set`
        // here is the plain write and not this wrapper calling itself.
        clonesSwitch.set = [clones, tell, set = std::move(clonesSwitch.set)](bool on) {
            set(on);
            // Runs after the write, so the switch stays on even with no clones; the hint is only
            // an addition. Turning it off tells nothing.
            if (on && clones().prefs.get().clones.empty()) tell(noClonesHint());
        };
    }
    return {
        {"커서 친구", [motion] { return motion().cursorBuddy.get(); }, [motion](bool on) { motion().cursorBuddy.set(on); }},
        prefsSwitch("대롱대롱 친구", hanging),
        {"날씨 창문", [weather] { return weather().on(); }, [weather](bool on) { weather().setOn(on); }},
        prefsSwitch("풀밭 친구들", meadow),
        prefsSwitch("폴더 친구", folders),
        prefsSwitch("바탕화면 러그", rug),
        std::move(clonesSwitch),
    };
}

std::vector<Entry> sharedEntries(Tell tell = {}) {
    return make(MotionStore::shared, HangingStore::shared, WeatherWindow::shared, MeadowStore::shared,
                FolderStore::shared, RugStore::shared, CloneStore::shared, std::move(tell));
}

// Takes the list by value so the closures can be moved out. Titles are translated while the list
// is built, not when it is shown.
std::vector<DesktopToggle> translated(std::vector<Entry> entries) {
    std::vector<DesktopToggle> toggles;
    for (auto& entry : entries) toggles.push_back({tessel::L(entry.title), std::move(entry.isOn), std::move(entry.set)});
    return toggles;
}

template <class Store>
Reach<Store> always(Store& store) {
    // Holds a reference to the store itself, so the store must outlive the switches. The Stores
    // struct it was read from may be a temporary.
    return [&store]() -> Store& { return store; };
}

}  // namespace

std::vector<DesktopToggle> toggles(const Stores& stores, Tell tell) {
    return translated(make(always(stores.motion), always(stores.hanging), always(stores.weather), always(stores.meadow),
                           always(stores.folders), always(stores.rug), always(stores.clones), std::move(tell)));
}

std::vector<DesktopToggle> toggles() {
    return translated(sharedEntries([](const std::string& hint) {
        SpeechOptions options;
        // The anchor is asked for when the hint is spoken, not when the list is built.
        options.anchor = friendSpeaker();
        options.asked = true;
        SpeechBubbleCenter::shared().say(hint, SpeechSource::system, std::move(options));
    }));
}

std::string noClonesHint() {
    return tessel::L("복제 친구는 아직 없어요. 설정의 복제 친구 카드에서 '하나 더'를 누르면 생겨요.");
}

std::vector<DesktopHide::Switch> hideSwitches() {
    std::vector<DesktopHide::Switch> switches;
    // No `tell` is passed, so turning the clones on from here gives no hint.
    for (auto& entry : sharedEntries()) switches.push_back({entry.title, std::move(entry.isOn), std::move(entry.set)});
    return switches;
}

}  // namespace kettlemoor::DesktopFriends
