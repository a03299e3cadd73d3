#include "Kettlemoor/App/Shell/MenuAction.hpp"

namespace kettlemoor {

MenuAction::MenuAction(std::function<void()> run, QObject* parent, platform::MainQueue& queue)
    : QObject(parent), run_(std::move(run)), queue_(queue) {}

void MenuAction::fire() {
    if (run_) queue_.post(run_);
}

}  // namespace kettlemoor
