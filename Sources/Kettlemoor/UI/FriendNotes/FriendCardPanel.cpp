/*
 * Keeps at most one card panel alive, tracked by a function-local QPointer that turns null by
 * itself once the widget is destroyed. show() discards the tracked panel, builds a new one around
 * a copy of the card and today's day key, and only then tracks it for panel().
 */
#include "Kettlemoor/UI/FriendNotes/FriendCardPanel.hpp"

#include <QPointer>

#include "Kettlemoor/Models/WorkHours.hpp"
#include "Kettlemoor/UI/FriendNotes/FloatingPanel.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendCardView.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::FriendCardPanel {
namespace {

class Panel final : public FloatingPanel {
public:
    explicit Panel(FriendCardView view)
        : FloatingPanel(tessel::L("프로필 카드"), platform::MainQueue::shared()), view_(std::move(view)) {
        resize(260, 210);
        // Runs in the constructor body, when view_ already exists for the lambda to read.
        host([this] { return view_.body(); });
        fitContent();
    }

private:
    FriendCardView view_;
};

QPointer<QWidget>& openPanel() {
    static QPointer<QWidget> open;
    return open;
}

}  // namespace

void show(const FriendCard& card) {
    auto& open = openPanel();
    if (open) {
        // Closing only hides the panel, so deleteLater() is what frees it, once control returns to
        // the event loop.
        open->close();
        open->deleteLater();
    }
    auto* panel = new Panel({card, WorkHours::day(platform::MainQueue::shared().clock().now())});
    panel->present();
    open = panel;
}

QWidget* panel() { return openPanel(); }

}  // namespace kettlemoor::FriendCardPanel
