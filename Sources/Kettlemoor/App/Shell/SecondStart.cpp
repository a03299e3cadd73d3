#include "Kettlemoor/App/Shell/SecondStart.hpp"

#include "Kettlemoor/App/Shell/DashboardWindow.hpp"
#include "Kettlemoor/App/StatusMenu/RestNotice.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"

namespace kettlemoor::SecondStart {

void answer() {
    MotionStore& motion = MotionStore::shared();
    const bool resting = !motion.cursorBuddy.get();
    if (resting) motion.cursorBuddy.set(true);
    RestNotice::dismiss();
    // A pet that comes back is answer enough; with the pet out already, the start asked for the
    // program's window.
    DashboardWindow& dashboard = DashboardWindow::shared();
    if (!resting || dashboard.isOpen()) dashboard.open();
}

}  // namespace kettlemoor::SecondStart
