#include "Kettlemoor/UI/Bubbles/SpeechBubbleWindow.hpp"

#include <algorithm>

#include "Desktop/BubbleWindowPlacement.hpp"
#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Focus/FriendSpeaker.hpp"
#include "Kettlemoor/App/Kit/HotspotPanel.hpp"
#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"

namespace kettlemoor {
namespace {

constexpr double kFollowEvery = 1.0 / 30;
// How long a bubble stays once the pointer leaves it after its time is up.
constexpr double kAfterHover = 1.5;

}  // namespace

SpeechBubbleWindow::SpeechBubbleWindow(SpeechBubbleCenter& center, platform::MainQueue& queue, Desk desk)
    : center_(center), queue_(queue), desk_(std::move(desk)) {
    changes_ = center_.didChange.connect([this] { follow(); });
    follow();
}

SpeechBubbleWindow::~SpeechBubbleWindow() = default;

SpeechBubbleWindow& SpeechBubbleWindow::shared() {
    static SpeechBubbleWindow window(SpeechBubbleCenter::shared(), platform::MainQueue::shared(),
                                     {[] { return desktop::Screens::shared().space().screens(); },
                                      [] { return desktop::Pointer::location(); },
                                      // A tray icon's place on screen is not known on this desktop.
                                      [] { return std::optional<desktop::Rect>(); },
                                      PoseCardArt::current,
                                      friendSpeaker});
    return window;
}

void SpeechBubbleWindow::follow() {
    const auto& line = center_.current();
    if (!line) {
        hide();
        return;
    }
    if (shownID_ != line->id) show(*line);
}

SpeechBubbleWindow::Placement SpeechBubbleWindow::placement(const SpeechLine& line, desktop::Size size) const {
    namespace place = desktop::BubbleWindowPlacement;
    const auto screens = desk_.screens();
    const auto icon = desk_.iconFrame();
    if (line.atIcon && icon) return {place::underIcon(size, icon, desk_.pointer(), screens), true};
    if (const auto point = anchor_ ? anchor_() : std::nullopt) {
        if (line.under) return {place::below(*point, size, screens), true};
        return {place::above(*point, size, 0, screens), false};
    }
    if (icon) return {place::underIcon(size, icon, desk_.pointer(), screens), true};
    return {place::above(desk_.pointer(), size, 0, screens), false};
}

void SpeechBubbleWindow::present(const SpeechLine& line, bool tailUp) {
    tailUp_ = tailUp;
    SpeechBubbleView bubble;
    bubble.text = line.text;
    bubble.tailUp = tailUp;
    bubble.closable = line.closable;
    bubble.tailDown = !tailUp;
    bubble.card = line.card;
    if (line.card && desk_.art) {
        if (auto art = desk_.art(*line.card)) {
            bubble.art = std::move(art->image);
            bubble.smooth = art->smooth;
        }
    }
    bubble.fortune = line.fortune;
    if (line.photo) bubble.photo = *line.photo;
    if (!window_) {
        window_ = std::make_unique<desktop::BubbleWindow>();
        window_->onClick = [this] { click(); };
        window_->onHover = [this](bool inside) { hover(inside); };
    }
    window_->present(bubble.body(), [this, line](desktop::Size size) { return placement(line, size).origin; });
}

void SpeechBubbleWindow::show(const SpeechLine& line) {
    shownID_ = line.id;
    anchor_ = line.anchor;
    if (!anchor_ && desk_.speaker && !(line.atIcon && desk_.iconFrame())) anchor_ = desk_.speaker();
    // Where the tail points depends on what the bubble stands for, not on its size, so the
    // bubble is drawn once.
    present(line, placement(line, {}).tailUp);
    if (HotspotPanel::qaLog) {
        const QRect shown = window_->geometry();
        std::string text = line.text;
        std::replace(text.begin(), text.end(), '\n', ' ');
        HotspotPanel::qaLog("bubble shown " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) + "+" +
                            std::to_string(shown.x()) + "+" + std::to_string(shown.y()) + " " + text);
    }

    const double seconds = line.duration();
    deadline_ = Deadline{queue_.clock().now() + seconds, false};
    hideTimer_ = queue_.after(seconds, [this] {
        if (deadline_ && !deadline_->hovering) hide();
    });
    followTimer_.cancel();
    if (anchor_) {
        followTimer_ = queue_.every(kFollowEvery, kFollowEvery * 0.2, [this] {
            const auto& current = center_.current();
            if (!window_ || !current || current->id != shownID_) return;
            if (placement(*current, window_->frame().size()).tailUp != tailUp_) {
                present(*current, !tailUp_);
            } else {
                window_->replace([this, &current](desktop::Size size) { return placement(*current, size).origin; });
            }
        });
    }
}

void SpeechBubbleWindow::hide() {
    hideTimer_.cancel();
    followTimer_.cancel();
    deadline_.reset();
    if (window_) window_->hide();
}

void SpeechBubbleWindow::hover(bool inside) {
    if (!deadline_) return;
    deadline_->hovering = inside;
    if (inside) return;
    const double left = std::max(deadline_->at - queue_.clock().now(), kAfterHover);
    hideTimer_ = queue_.after(left, [this] {
        if (deadline_ && !deadline_->hovering) hide();
    });
}

void SpeechBubbleWindow::click() {
    const auto& line = center_.current();
    if (line && line->id == shownID_ && line->tap) {
        const auto tap = line->tap;
        hide();
        tap();
        return;
    }
    center_.dismiss();
}

}  // namespace kettlemoor
