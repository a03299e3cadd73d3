// App/Fortune holds the fortune's menu items and the pictures of its bubble.
#include "Kettlemoor/App/Fortune/FortuneMenu.hpp"

#include <QAction>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Platform/Clock.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::Fortune {

std::vector<QAction*> menuItems(double now, const Teller& teller) {
    const auto showing = [&teller](bool redraw) {
        return [teller, redraw] { show(redraw, true, platform::SystemClock::shared().now(), teller); };
    };
    QAction* look = FriendMenu::item(tessel::L("오늘 운세 보기"), false, showing(false));
    if (today(now, *teller.store).draw == 0) {
        return {look, FriendMenu::item(tessel::L("다시 뽑기 (하루 한 번)"), false, showing(true))};
    }
    // Without an action the menu shows the item disabled.
    auto* used = new QAction(QString::fromStdString(tessel::L("다시 뽑기는 내일 또 돼요")));
    used->setEnabled(false);
    return {look, used};
}

}  // namespace kettlemoor::Fortune
