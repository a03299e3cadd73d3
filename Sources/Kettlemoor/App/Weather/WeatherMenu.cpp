/*
 * Builds the weather window's right-click items as one list with four submenus. Check marks and
 * titles are taken from the window's fields and the weather service while the list is built, so it
 * has to be built anew for each opening, as the host view does. A chosen item goes through a
 * setter of the window or of the service, so nothing here writes a setting directly.
 */
#include <QAction>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Weather/WeatherFrame.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Metrics/Weather/WeatherService.hpp"
#include "TesselCore/Text/Localization.hpp"

// The weather window's own right-click items. Each chosen item runs a moment later through its
// MenuAction, and only while the window still exists; toggles read their value when they run.
namespace kettlemoor {
namespace {

using tessel::L;

// The window's alive_ is a shared flag whose value is never read; its expiry alone tells that the
// window is gone. The closure must hold it weakly: a shared_ptr copy would keep the flag alive and
// the test would pass after the window's end. This is what lets the run functions capture a bare
// this.
std::function<void()> whileAlive(const std::shared_ptr<bool>& alive, std::function<void()> run) {
    return [alive = std::weak_ptr<bool>(alive), run = std::move(run)] {
        if (!alive.expired()) run();
    };
}

}  // namespace

std::vector<QAction*> WeatherWindow::menuItems() {
    using FriendMenu::item;
    using FriendMenu::separator;
    using FriendMenu::submenu;
    WeatherService& service = env_.service;

    // Disabled, so the summary stands at the top as a heading that can't be chosen.
    auto* summary = new QAction(QString::fromStdString(service.summary()));
    summary->setEnabled(false);
    return {
        summary,
        separator(),
        submenu(L("도시 바꾸기 (%@)", service.city().get().name), cityItems()),
        submenu(L("날씨 미리보기"), previewItems()),
        item(L("밤으로 보기"), service.previewNight().get(),
             whileAlive(alive_, [this] { env_.service.setPreviewNight(!env_.service.previewNight().get()); })),
        separator(),
        submenu(L("받침 색"), themeItems()),
        item(L("온도 보이기"), showTemp_, whileAlive(alive_, [this] { setShowTemp(!showTemp_); })),
        submenu(L("창 크기"), sizeItems()),
        item(L("항상 위에 두기"), onTop_, whileAlive(alive_, [this] { setOnTop(!onTop_); })),
        item(L("위치 초기화"), false, whileAlive(alive_, [this] { resetPosition(); })),
        separator(),
        item(L("날씨 창문 닫기"), false, whileAlive(alive_, [this] { setOn(false); })),
    };
}

std::vector<QAction*> WeatherWindow::cityItems() {
    std::vector<QAction*> items;
    // When the chosen city equals none of the presets, for instance after a search, no row is
    // checked; the submenu's title still names it.
    const WeatherCity& chosen = env_.service.city().get();
    // The action captures city by value, since it runs after this loop and the reference have
    // ended.
    for (const WeatherCity& city : WeatherCity::presets())
        items.push_back(FriendMenu::item(city.name, city == chosen,
                                         whileAlive(alive_, [this, city] { env_.service.setCity(city); })));
    items.push_back(FriendMenu::separator());
    items.push_back(FriendMenu::item(L("다른 도시 검색…"), false, whileAlive(alive_, [this] { askForCity(); })));
    return items;
}

std::vector<QAction*> WeatherWindow::previewItems() {
    // An empty optional equals no kind, so without a preview the first row is the checked one;
    // with one, only the row of that kind is.
    const std::optional<WeatherKind> shown = env_.service.preview().get();
    std::vector<QAction*> items{FriendMenu::item(
        L("실제 날씨"), !shown, whileAlive(alive_, [this] { env_.service.setPreview(std::nullopt); }))};
    for (WeatherKind kind : tessel::EnumCases<WeatherKind>::values)
        items.push_back(FriendMenu::item(title(kind), shown == kind,
                                         whileAlive(alive_, [this, kind] { env_.service.setPreview(kind); })));
    return items;
}

std::vector<QAction*> WeatherWindow::themeItems() {
    std::vector<QAction*> items;
    for (WeatherTheme theme : WeatherThemes::all)
        items.push_back(FriendMenu::item(WeatherThemes::label(theme), theme == theme_,
                                         whileAlive(alive_, [this, theme] { setTheme(theme); })));
    return items;
}

std::vector<QAction*> WeatherWindow::sizeItems() {
    std::vector<QAction*> items;
    // sizeStep_ may lie outside 0 to 6: with a stored 9 no row is checked until the user picks a
    // size.
    for (int step = 0; step < int(WeatherFrame::scales.size()); ++step)
        items.push_back(FriendMenu::item(WeatherFrame::label(step), step == sizeStep_,
                                         whileAlive(alive_, [this, step] { setSizeStep(step); })));
    return items;
}

}  // namespace kettlemoor
