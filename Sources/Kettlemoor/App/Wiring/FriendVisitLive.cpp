/*
 * Builds the one shared friend visit and connects it to the running desktop: a stage that draws
 * through a VisitPanel, and hooks that reach the friend list, the speech bubbles and the chat
 * windows. The stage owns the panel and drops it when the application is about to quit, so its
 * methods all answer for a missing panel. The hooks look up their shared services when they are
 * called, not when the visit is built.
 */
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"

#include <QCoreApplication>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Kit/HotkeyTargets.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/FriendVisit/VisitPanel.hpp"

namespace kettlemoor {
namespace {

// The visit panel for as long as the event loop runs. The shared visit outlives the application,
// and the panel's window cannot be taken down after it: the panel goes with the loop, and no
// visitor shows after that.
class LoopStage final : public FriendVisit::Stage {
public:
    explicit LoopStage(platform::MainQueue& queue) : panel_(std::make_unique<VisitPanel>(queue)) {
        // With no application object yet, nothing is connected and the panel stays until the stage
        // itself goes, so the first call to shared() belongs after the application is created.
        if (auto* application = QCoreApplication::instance())
            quitting_ = QObject::connect(application, &QCoreApplication::aboutToQuit, [this] { panel_.reset(); });
    }
    // The quit handler captures this, so it must not outlive the stage.
    ~LoopStage() override { QObject::disconnect(quitting_); }

    // Once the panel is gone this gives a default Rect, while shownFrame gives nullopt.
    desktop::Rect visibleFrame() const override { return panel_ ? panel_->visibleFrame() : desktop::Rect{}; }
    void present(const SocialFriend& visitor, const std::function<desktop::Point(desktop::Size)>& origin,
                 std::function<void()> onClick) override {
        if (panel_) panel_->present(visitor, origin, std::move(onClick));
    }
    void orderOut() override {
        if (panel_) panel_->orderOut();
    }
    std::optional<desktop::Rect> shownFrame() const override {
        return panel_ ? panel_->shownFrame() : std::nullopt;
    }

private:
    std::unique_ptr<VisitPanel> panel_;
    QMetaObject::Connection quitting_;
};

}  // namespace

FriendVisit& FriendVisit::shared() {
    static FriendVisit visit(platform::MainQueue::shared(), std::make_unique<LoopStage>(platform::MainQueue::shared()),
                             {
                                 .findFriend = [](std::string_view id) { return SocialBus::shared().findFriend(id); },
                                 .say =
                                     [](std::string text, SpeechOptions options) {
                                         return SpeechBubbleCenter::shared().say(std::move(text), SpeechSource::system,
                                                                                 std::move(options));
                                     },
                                 .openChat = [](const std::string& id) { HotkeyTargets::shared().openFriendWindow(id); },
                                 .quiet = [] { return FriendVisit::quiet(); },
                             });
    return visit;
}

}  // namespace kettlemoor
