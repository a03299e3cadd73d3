/*
 * Puts one visitor at a time on the desktop in a single overlay window. present() prepares the
 * sprite, replaces the previous click view together with the sprite view inside it, and then
 * places and raises the window. orderOut() only hides the window, so the last visitor's views and
 * frames stay until the next present() or the panel's end. shownFrame() gives a frame only while
 * the window is visible.
 */
#include "Kettlemoor/UI/FriendVisit/VisitPanel.hpp"

#include <cmath>

#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/FriendVisit/VisitClickView.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/Components/AnimatedSpriteView.hpp"

namespace kettlemoor {
namespace {

constexpr double kPixelSize = 2;
constexpr double kWalkLoad = 0.2;

}  // namespace

VisitPanel::VisitPanel(platform::MainQueue& queue) : queue_(queue) {}

VisitPanel::~VisitPanel() = default;

// Uses the first screen in the list, or an empty rectangle when there are no screens.
desktop::Rect VisitPanel::visibleFrame() const {
    const auto& screens = desktop::Screens::shared().space().screens();
    return screens.empty() ? desktop::Rect{} : screens.front().visibleFrame;
}

void VisitPanel::present(const SocialFriend& visitor, const std::function<desktop::Point(desktop::Size)>& origin,
                         std::function<void()> onClick) {
    if (!panel_) {
        panel_ = std::make_unique<desktop::OverlayWindow>(desktop::OverlayWindow::Layer::aboveWindows);
        panel_->setAttribute(Qt::WA_TranslucentBackground);
    }
    // Held in a local until the old view is deleted, because assigning `cache_` now would free the
    // frames that view is still playing.
    auto cache = std::make_unique<DogSpriteCache>(SpriteLook(visitor.look, AppSettings::shared()), kPixelSize);
    const desktop::Size size{cache->imageSize().width, cache->imageSize().height};

    // The previous visitor's view goes with its click view.
    delete click_;
    // The window owns the click view as its Qt parent; `click_` is a plain pointer, null before
    // the first visit.
    click_ = new VisitClickView(panel_.get());
    click_->setAccessibleName(QString::fromStdString(visitor.nickname));
    click_->onClick = std::move(onClick);
    // Rounded up so that a fractional size does not cut off the last row or column.
    click_->setGeometry(0, 0, static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    auto* sprite = new AnimatedSpriteView(queue_, click_);
    // Lets the mouse through to the click view beneath.
    sprite->setAttribute(Qt::WA_TransparentForMouseEvents);
    sprite->setGeometry(click_->rect());
    sprite->play(*cache, tessel::DogPose::walk, kWalkLoad);
    cache_ = std::move(cache);

    // The position is asked for only now because it may depend on the character's size.
    const desktop::Point at = origin(size);
    panel_->setFrame({at.x, at.y, size.width, size.height});
    panel_->setInputEverywhere();
    // Qt keeps children added to an already visible window hidden until they are shown, which
    // matters when one visitor replaces another.
    click_->show();
    sprite->show();
    if (!panel_->isVisible()) panel_->showWithoutActivating();
    panel_->raiseInLayer();
}

void VisitPanel::orderOut() {
    if (panel_ && panel_->isVisible()) panel_->hide();
}

std::optional<desktop::Rect> VisitPanel::shownFrame() const {
    if (!panel_ || !panel_->isVisible()) return std::nullopt;
    return panel_->frame();
}

}  // namespace kettlemoor
