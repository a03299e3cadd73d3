#include "Kettlemoor/App/Kit/FriendMenu.hpp"

#include <QAction>
#include <QMenu>

#include "Kettlemoor/App/Shell/MenuAction.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::FriendMenu {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

void add(std::vector<QAction*>& to, const Services::Items& items) {
    if (!items) return;
    for (QAction* a : items()) to.push_back(a);
}

void call(const std::function<void()>& f) {
    if (f) f();
}

bool ask(const std::function<bool()>& f) { return f && f(); }

}  // namespace

Services& services() {
    static Services hooks;
    return hooks;
}

QAction* item(const std::string& title, bool checked, std::function<void()> run) {
    auto* action = new QAction(qt(title));
    action->setCheckable(checked);
    action->setChecked(checked);
    platform::MainQueue& queue = services().queue ? *services().queue : platform::MainQueue::shared();
    auto* target = new MenuAction(std::move(run), action, queue);
    QObject::connect(action, &QAction::triggered, target, &MenuAction::fire);
    return action;
}

QAction* submenu(const std::string& title, const std::vector<QAction*>& items) {
    auto* menu = new QMenu(qt(title));
    for (QAction* a : items) {
        a->setParent(menu);
        menu->addAction(a);
    }
    auto* action = new QAction(qt(title));
    action->setMenu(menu);
    // The item owns its submenu, so the whole tree goes with the outer menu.
    QObject::connect(action, &QObject::destroyed, menu, &QObject::deleteLater);
    return action;
}

QAction* separator() {
    auto* action = new QAction();
    action->setSeparator(true);
    return action;
}

QMenu* build(const std::vector<QAction*>& items) {
    auto* menu = new QMenu();
    auto put = [menu](QAction* a) {
        a->setParent(menu);
        menu->addAction(a);
    };
    for (QAction* a : items) put(a);
    if (!items.empty()) put(separator());
    std::vector<QAction*> fortune;
    add(fortune, services().fortuneItems);
    put(submenu(tessel::L("오늘의 운세"), fortune));
    put(submenu(tessel::L("데스크톱 친구"), desktopItems()));
    put(item(tessel::L("설정 열기"), false, [] { call(services().openSettings); }));
    return menu;
}

std::vector<QAction*> desktopItems() {
    Services& s = services();
    std::vector<QAction*> items;
    if (s.toggles) {
        for (const DesktopToggle& toggle : s.toggles()) {
            // The state is read again at the click: the feature may have changed meanwhile.
            items.push_back(item(toggle.title, toggle.isOn(), [toggle] { toggle.set(!toggle.isOn()); }));
        }
    }
    items.push_back(separator());
    items.push_back(item(tessel::L("후원 친구 지금 보기"), false, [] { call(services().showSponsor); }));
    items.push_back(item(ask(s.focusRunning) ? tessel::L("집중 그만하기") : tessel::L("집중 시작"), false, [] {
        if (ask(services().focusRunning)) {
            call(services().stopFocus);
        } else {
            call(services().startFocus);
        }
    }));
    items.push_back(item(tessel::L("숨 고르기 (30초)"), false, [] { call(services().openBreath); }));
    items.push_back(submenu(tessel::L("놀이"), playItems()));
    items.push_back(item(tessel::L("포스트잇 붙이기"), false, [] { call(services().addNote); }));
    if (ask(s.socialOn)) add(items, s.socialItems);
    add(items, s.remoteMeetItems);
    add(items, s.officeItems);
    return items;
}

std::vector<QAction*> playItems() {
    Services& s = services();
    std::vector<QAction*> items;
    items.push_back(item(ask(s.playing) ? tessel::L("놀이 그만하기") : tessel::L("놀이 모드 시작"), false, [] {
        if (ask(services().playing)) {
            call(services().endPlay);
        } else {
            call(services().startPlay);
        }
    }));
    auto star = [](bool duel) {
        return [duel] {
            if (services().startStarGame) services().startStarGame(duel);
        };
    };
    items.push_back(item(tessel::L("별 줍기"), false, star(false)));
    items.push_back(item(tessel::L("2인 대결"), false, star(true)));
    add(items, s.p2CharacterItems);
    items.push_back(separator());
    add(items, s.clickGameItems);
    items.push_back(separator());
    items.push_back(item(tessel::L("점심 뽑기"), false, [] { call(services().showLunch); }));
    items.push_back(item(tessel::L("그룹 뽑기…"), false, [] { call(services().showGroupDraw); }));
    add(items, s.seasonItems);
    return items;
}

void pop(const std::vector<QAction*>& items, QPoint at) {
    call(services().closeQuickAsk);
    isOpen = true;
    QMenu* menu = build(items);
    menu->exec(at);
    isOpen = false;
    menu->deleteLater();
}

}  // namespace kettlemoor::FriendMenu
