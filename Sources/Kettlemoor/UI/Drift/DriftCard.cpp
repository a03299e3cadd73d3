#include "Kettlemoor/UI/Drift/DriftCard.hpp"

#include <cmath>
#include <string>

#include "Desktop/Windows/BubbleWindowPlacement.hpp"
#include "Desktop/Windows/OverlayWindow.hpp"
#include "Desktop/Windows/WindowList.hpp"
#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Kettlemoor/Services/Bubbles/FriendSpeaker.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Drift/DriftCardView.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "Kettlemoor/UI/Focus/FocusBubble.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {

DriftCard::DriftCard(DriftCenter& center) : center_(center) {}

DriftCard::~DriftCard() = default;

DriftCard& DriftCard::shared() {
    // Never destroyed: its panel cannot be taken down once the application has gone.
    static auto* const card = new DriftCard(DriftCenter::shared());
    static const platform::Subscription subscriptions[] = {
        DriftCenter::shared().cardShown.connect([] { card->show(); }),
        DriftCenter::shared().cardHidden.connect([] { card->orderOut(); }),
    };
    return *card;
}

void DriftCard::show() {
    if (HotspotPanel::qaInert) return;
    if (!panel_) {
        // In the character's own layer, raised over it at every show: the card points at its head.
        panel_ = std::make_unique<desktop::OverlayWindow>(desktop::OverlayWindow::Layer::aboveAll);
        panel_->setAttribute(Qt::WA_TranslucentBackground);
        panel_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        // An overlay lets every click through until it is given a region: the card is all buttons
        // and text, so it takes the clicks on the whole of its panel.
        panel_->setInputEverywhere();
    }
    refit_.cancel();
    delete host_;
    view_ = std::make_unique<DriftCardView>(center_);
    host_ = new viewkit::HostWidget([view = view_.get()] { return view->body(); }, viewkit::Environment{},
                                    &center_.queue(), panel_.get());
    host_->host().observe(center_.didChange);
    host_->host().observe(view_->changed);
    host_->host().observe(AppSettings::shared().willChange);

    const QSizeF fitting = host_->host().fittingSize();
    const desktop::Size size{fitting.width(), fitting.height()};
    const auto screens = desktop::Screens::shared().space().screens();
    const SpeechAnchor anchor = friendSpeaker();
    const std::optional<desktop::Point> speaker = anchor ? anchor() : std::nullopt;
    const double lift = speaker ? FocusBubble::shared().lift(*speaker) : 0;
    const desktop::Point at = origin(speaker, lift, size, desktop::Pointer::location(), keepClear(), screens);
    panel_->setFrame({at.x, at.y, size.width, size.height});
    host_->setGeometry(0, 0, int(std::ceil(size.width)), int(std::ceil(size.height)));
    host_->show();
    // The snooze choices and the paw hint change the card's height: keep its top edge where it is.
    refit_ = view_->changed.connect([this] { fit(); });
    panel_->showWithoutActivating();
    panel_->raiseInLayer();
    if (HotspotPanel::qaLog) {
        const QRect shown = panel_->geometry();
        HotspotPanel::qaLog("drift card shown " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) +
                            "+" + std::to_string(shown.x()) + "+" + std::to_string(shown.y()));
    }
    logButtons();
}

desktop::Point DriftCard::origin(std::optional<desktop::Point> speaker, double lift, desktop::Size size,
                                 desktop::Point pointer, const std::vector<desktop::Rect>& keepClear,
                                 const std::vector<desktop::Screen>& screens) {
    namespace place = desktop::BubbleWindowPlacement;
    // No tray icon reports its place here, so without a character the card stands beside the pointer.
    const desktop::Point at =
        speaker ? place::above(*speaker, size, lift, screens) : place::underIcon(size, std::nullopt, pointer, screens);
    return place::outside(at, size, keepClear, screens);
}

std::vector<desktop::Rect> DriftCard::keepClear() const {
    std::vector<desktop::Rect> frames;
    const FocusBubble& bubble = FocusBubble::shared();
    if (bubble.shown()) frames.push_back(bubble.panel()->frame());
    const auto& about = center_.about();
    if (center_.card() && center_.card()->kind == DriftCardKind::Case::asked && about && about->pid > 0) {
        for (const auto& window : desktop::WindowList::onScreen()) {
            if (window.pid == about->pid && window.id != about->window) frames.push_back(window.frame);
        }
    }
    return frames;
}

void DriftCard::logButtons() {
    if (panel_ && host_) buttonLog_.log(*host_);
}

void DriftCard::fit() {
    if (!panel_ || !host_) return;
    const QSizeF fitting = host_->host().fittingSize();
    const desktop::Rect old = panel_->frame();
    panel_->setFrame({old.x, old.maxY() - fitting.height(), fitting.width(), fitting.height()});
    host_->setGeometry(0, 0, int(std::ceil(fitting.width())), int(std::ceil(fitting.height())));
    logButtons();
}

void DriftCard::orderOut() {
    if (panel_) panel_->hide();
}

}  // namespace kettlemoor
