#include "Kettlemoor/App/Shell/SecondStart.hpp"

#include "Kettlemoor/App/Shell/DashboardWindow.hpp"
#include "Kettlemoor/App/StatusMenu/RestNotice.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"

namespace kettlemoor::SecondStart {

void answer() {
    MotionStore& motion = MotionStore::shared();
    if (!motion.cursorBuddy.get()) motion.cursorBuddy.set(true);
    RestNotice::dismiss();
    DashboardWindow& dashboard = DashboardWindow::shared();
    if (dashboard.isOpen()) dashboard.open();
}

}  // namespace kettlemoor::SecondStart
