/*
 * Builds a menu action whose trigger runs through a MenuAction to the shared GroupDraw, which is
 * looked up when the callback fires and not when the item is built.
 */
#include "Kettlemoor/App/GroupDraw/GroupDrawMenu.hpp"

#include <QAction>

#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"
#include "Kettlemoor/App/Shell/MenuAction.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::GroupDrawMenu {

QAction* menuItem(QObject* parent, platform::MainQueue& queue) {
    auto* action = new QAction(QString::fromStdString(tessel::L("그룹 뽑기…")), parent);
    auto* target = new MenuAction([] { GroupDraw::shared().show(); }, action, queue);
    QObject::connect(action, &QAction::triggered, target, &MenuAction::fire);
    return action;
}

}  // namespace kettlemoor::GroupDrawMenu
