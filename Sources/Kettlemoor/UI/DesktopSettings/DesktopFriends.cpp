#include "Kettlemoor/UI/DesktopSettings/DesktopFriends.hpp"

#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/App/RugStore.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Sprite/MotionStore.hpp"
#include "TesselCore/Localization.hpp"

namespace kettlemoor::DesktopFriends {

namespace {

std::vector<DesktopToggle> make(std::function<MotionStore&()> motion, std::function<RugStore&()> rug,
                                std::function<WeatherWindow&()> weather) {
    return {
        {tessel::L("커서 친구"), [motion] { return motion().cursorBuddy.get(); },
         [motion](bool on) { motion().cursorBuddy.set(on); }},
        {tessel::L("대롱대롱 친구"), [] { return HangingStore::shared().prefs.get().on; },
         [](bool on) {
             HangPrefs prefs = HangingStore::shared().prefs.get();
             prefs.on = on;
             HangingStore::shared().prefs.set(std::move(prefs));
         }},
        {tessel::L("풀밭 친구들"), [] { return MeadowStore::shared().prefs.get().on; },
         [](bool on) {
             MeadowPrefs prefs = MeadowStore::shared().prefs.get();
             prefs.on = on;
             MeadowStore::shared().prefs.set(std::move(prefs));
         }},
        {tessel::L("날씨 창문"), [weather] { return weather().on(); }, [weather](bool on) { weather().setOn(on); }},
        {tessel::L("바탕화면 러그"), [rug] { return rug().prefs.get().on; },
         [rug](bool on) {
             RugPrefs prefs = rug().prefs.get();
             prefs.on = on;
             rug().prefs.set(prefs);
         }},
        {tessel::L("복제 친구"), [] { return CloneStore::shared().prefs.get().on; },
         [](bool on) {
             ClonePrefs prefs = CloneStore::shared().prefs.get();
             prefs.on = on;
             CloneStore::shared().prefs.set(std::move(prefs));
         }},
    };
}

}  // namespace

std::vector<DesktopToggle> toggles(MotionStore& motion, RugStore& rug, WeatherWindow& weather) {
    return make([&motion]() -> MotionStore& { return motion; }, [&rug]() -> RugStore& { return rug; },
                [&weather]() -> WeatherWindow& { return weather; });
}

std::vector<DesktopToggle> toggles() { return make(MotionStore::shared, RugStore::shared, WeatherWindow::shared); }

}  // namespace kettlemoor::DesktopFriends
