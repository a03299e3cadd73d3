#pragma once

#include "Platform/MainQueue.hpp"

class QAction;
class QObject;

namespace kettlemoor::GroupDrawMenu {

// The menu item "그룹 뽑기…" (no key equivalent) that opens the shared draw panel.
QAction* menuItem(QObject* parent, platform::MainQueue& queue);

}  // namespace kettlemoor::GroupDrawMenu
