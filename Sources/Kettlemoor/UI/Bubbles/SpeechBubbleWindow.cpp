#include "Kettlemoor/UI/Bubbles/SpeechBubbleWindow.hpp"

#include "Desktop/BubbleWindowPlacement.hpp"
#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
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
                                      PoseCardArt::current});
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

desktop::Point SpeechBubbleWindow::origin(const SpeechLine& line, desktop::Size size) const {
    namespace place = desktop::BubbleWindowPlacement;
    const auto screens = desk_.screens();
    const auto point = line.anchor ? line.anchor() : std::nullopt;
    if (line.atIcon || !point) return place::underIcon(size, desk_.iconFrame(), desk_.pointer(), screens);
    if (line.under) return place::below(*point, size, screens);
    return place::above(*point, size, 0, screens);
}

void SpeechBubbleWindow::show(const SpeechLine& line) {
    shownID_ = line.id;
    const bool below = line.atIcon || line.under || !(line.anchor && line.anchor());
    SpeechBubbleView bubble;
    bubble.text = line.text;
    bubble.tailUp = below;
    bubble.closable = line.closable;
    bubble.tailDown = !below;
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
    window_->present(bubble.body(), [this, line](desktop::Size size) { return origin(line, size); });

    const double seconds = line.duration();
    deadline_ = Deadline{queue_.clock().now() + seconds, false};
    hideTimer_ = queue_.after(seconds, [this] {
        if (deadline_ && !deadline_->hovering) hide();
    });
    followTimer_.cancel();
    if (line.anchor && !line.atIcon) {
        followTimer_ = queue_.every(kFollowEvery, kFollowEvery * 0.2, [this] {
            const auto& current = center_.current();
            if (window_ && current && current->id == shownID_) {
                window_->replace([this, &current](desktop::Size size) { return origin(*current, size); });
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
