#pragma once

#include <functional>

#include <QObject>

#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// What a desktop character's menu item runs. fire() only schedules the closure on the main
// queue, so it never runs inside the menu's own handling of the choice. Each item owns its action
// (as a child), so the action lives exactly as long as the item; a run already scheduled still
// happens after the menu is gone.
class MenuAction : public QObject {
    Q_OBJECT

public:
    explicit MenuAction(std::function<void()> run, QObject* parent = nullptr,
                        platform::MainQueue& queue = platform::MainQueue::shared());

    void fire();

private:
    std::function<void()> run_;
    platform::MainQueue& queue_;
};

}  // namespace kettlemoor
