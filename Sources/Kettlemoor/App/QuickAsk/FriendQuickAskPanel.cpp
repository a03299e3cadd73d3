#include <QWindow>

#include "Desktop/Windows/BubbleWindowPlacement.hpp"
#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/App/QuickAsk/QuickAskClicks.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"

// The panel's life: which character it belongs to, following it, and closing on a press
// anywhere else.
namespace kettlemoor {

void FriendQuickAsk::toggle(QWidget* owner, std::optional<Key> key, Anchor anchor) {
    if (shown() && owner == owner_.data() && key == key_) {
        close();
    } else {
        show(owner, std::move(key), std::move(anchor));
    }
}

bool FriendQuickAsk::shown() const { return panel_ && panel_->visible(); }

void FriendQuickAsk::show(QWidget* owner, std::optional<Key> key, Anchor anchor) {
    announce([this] {
        answer_.reset();
        asked_.reset();
        progress_.reset();
        todos_ = false;
        card_ = PoseCard::wave;
    });
    anchor_ = std::move(anchor);
    owner_ = owner;
    key_ = std::move(key);
    if (!panel_) panel_ = std::make_unique<FirstClickHost>(queue_);
    content_ = desk_.host(*panel_, *this);
    fit();
    panel_->orderFront();

    // Changes are announced before they are made: refit once they are, on the next turn.
    changes_ = willChange.connect([this] {
        if (!refit_.pending()) refit_ = queue_.after(0, [this] { fit(); });
    });
    follow_ = queue_.every(followEvery, followTolerance, [this] { place(); });
    if (!presses_) presses_ = desk_.watchPresses([this](int button) { pressedAnywhere(button); });
    if (!clicks_) {
        clicks_ = std::make_unique<QuickAskClicks>(
            [this](const QWindow* window) {
                const auto ours = [window](const QWidget* widget) {
                    return widget && widget->window()->windowHandle() == window;
                };
                return ours(panel_ ? panel_->window() : nullptr) || ours(owner_.data());
            },
            // Not from inside the monitor's own event filter, which close() removes.
            [this] { pressClose_ = queue_.after(0, [this] { close(); }); });
    }
}

void FriendQuickAsk::close() {
    follow_.cancel();
    refit_.cancel();
    pressClose_.cancel();
    changes_.cancel();
    clicks_.reset();
    presses_.reset();
    if (panel_) panel_->orderOut();
    anchor_ = nullptr;
    owner_ = nullptr;
    key_.reset();
}

void FriendQuickAsk::fit() {
    if (!panel_ || !panel_->hasContent()) return;
    if (panel_->fittingSize() != panel_->frame().size()) panel_->fit();
    place();
}

void FriendQuickAsk::place() {
    if (!panel_) return;
    const auto point = anchor_ ? anchor_() : std::nullopt;
    if (!point) {
        close();
        return;
    }
    const desktop::Rect frame = panel_->frame();
    const desktop::Point next =
        desktop::BubbleWindowPlacement::above(*point, frame.size(), desk_.lift(*point), desk_.screens());
    if (next != frame.origin()) panel_->setOrigin(next);
    if (panel_->widget()) buttons_.log(*panel_->widget());
}

// A left or right press while the pointer is over none of this program's windows went to another
// program. Presses inside this program are the click monitor's.
void FriendQuickAsk::pressedAnywhere(int button) {
    if (button != 1 && button != 3) return;
    if (desk_.pointerOverProgram()) return;
    // Not from inside the monitor's own reading, which close() ends.
    pressClose_ = queue_.after(0, [this] { close(); });
}

}  // namespace kettlemoor
