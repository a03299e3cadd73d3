/*
 * Keeps a chair window on the desktop in line with the settings store, which holds the chosen id,
 * the x position, the sitting flag and whether the cursor buddy was out before. sit() and choose()
 * write to the store first and then run apply(), which reads it again and shows, refills or drops
 * the panel. The panel sends its mouse events back to mouse(): a drag moves the window directly
 * and its place is stored on release, while a right press opens a menu whose actions lead to sit()
 * and choose() again.
 */
#include "Kettlemoor/App/Chairs/ChairCenter.hpp"

#include <algorithm>
#include <cmath>

#include "Desktop/Screens.hpp"
#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteLook.hpp"
#include "Kettlemoor/UI/Components/AnimatedSpriteView.hpp"
#include "Kettlemoor/UI/Chairs/ChairLayer.hpp"
#include "Kettlemoor/UI/Chairs/ChairSeatView.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

// Callbacks get only weak copies of self_, so once the center is destroyed their lock() fails and
// they do nothing.
ChairCenter::ChairCenter(Services services)
    : services_(std::move(services)), self_(std::make_shared<ChairCenter*>(this)) {}

ChairCenter& ChairCenter::shared() {
    static ChairCenter center({
        .defaults = AppDefaults::store(),
        .motion = MotionStore::shared(),
        .owned = [] { return SeasonCenter::shared().state().owned; },
        .ownCache = [] { return std::make_shared<const DogSpriteCache>(SpriteLook(AppSettings::shared()), pixelSize); },
        .visibleFrame =
            [] {
                const auto& screens = desktop::Screens::shared().space().screens();
                return screens.empty() ? desktop::Rect{} : screens.front().visibleFrame;
            },
        .makePanel = [] { return ChairPanel::onDesktop(); },
    });
    return center;
}

const ChairArt* ChairCenter::chair() const {
    const ChairArt* stored = ChairCatalog::chair(services_.defaults->string(idKey));
    if (!stored || !stored->season) return stored;
    // A season chair that is not owned counts as no chair, but its id stays stored, so it counts
    // again once it is owned.
    const auto owned = services_.owned();
    return std::ranges::find(owned, stored->id) != owned.end() ? stored : nullptr;
}

bool ChairCenter::storedSitting() const { return services_.defaults->boolean(sittingKey).value_or(false); }

// The stored flag can outlast its chair: this is then false while storedSitting() is true, the
// state standUpFromLostChair() clears.
bool ChairCenter::sitting() const { return chair() && storedSitting(); }

void ChairCenter::apply() {
    const ChairArt* current = chair();
    if (!current) {
        if (panel_) panel_->hide();
        panel_.reset();
        return;
    }
    const auto cache = services_.ownCache();
    const ChairArt::Layout layout = current->layout(cache->imageSize(), pixelSize);
    if (!panel_) {
        panel_ = services_.makePanel();
        // Connected only when the panel is made; later calls reuse the panel with its handler and
        // replace just the content and frame.
        panel_->onMouse = [weak = std::weak_ptr(self_)](const HotspotPanel::MouseEvent& event) {
            if (const auto self = weak.lock()) (*self)->mouse(event);
        };
    }
    const auto framed = [size = layout.size](const viewkit::View& view) {
        return view.frame(size.width, size.height, viewkit::Alignment::bottom);
    };
    ChairPanel::Content content;
    if (sitting()) {
        // The seat view is made once and kept in the lambda, which is mutable because each draw
        // sets a new time on it.
        content.view = [framed, seat = ChairSeatView{*current, cache}](double t) mutable {
            seat.t = t;
            return framed(seat.body());
        };
        content.step = AnimatedSpriteView::step(tessel::DogPose::lying, ChairSeatView::load);
    } else {
        // The step stays 0 here, so the standing chair is drawn without a running timer.
        content.view = [standing = framed(ChairLayer::whole(*current, pixelSize).body())](double) { return standing; };
    }

    const desktop::Rect area = services_.visibleFrame();
    const auto stored = services_.defaults->number(xKey);
    // A stored NaN would pass through both bounds below, since comparisons with it are false. With
    // no usable value, an area ending at 1920 gives 1700.
    double x = stored && std::isfinite(*stored) ? *stored : area.maxX() - defaultInset;
    // In an area from 0 to 1920, a layout 100 wide stored at 1900 is shown at 1820. The store
    // still says 1900, so a later apply() with a wider area can put it back there.
    x = std::max(x, area.minX());
    // A picture wider than the area keeps its left edge inside: the right-hand bound wins.
    x = std::min(x, area.maxX() - layout.size.width);
    panel_->show(std::move(content), {x, area.minY(), layout.size.width, layout.size.height}, current->name);
}

void ChairCenter::restoreBuddy() {
    if (services_.defaults->boolean(buddyWasOutKey).value_or(false)) services_.motion.cursorBuddy.set(true);
}

void ChairCenter::standUpFromLostChair() {
    // Without this return, a buddy the user had switched off could be turned on though nobody was
    // sitting.
    if (!storedSitting()) return;
    restoreBuddy();
    services_.defaults->set(sittingKey, platform::SettingsValue(false));
}

void ChairCenter::sit(bool on) {
    if (!chair()) {
        if (!on) standUpFromLostChair();
        return;
    }
    // A repeated sit(true) has to stop here: the buddy is already off, so false would be stored as
    // its earlier state and standing up would not bring it back.
    if (on == sitting()) return;
    if (on) {
        services_.defaults->set(buddyWasOutKey, platform::SettingsValue(services_.motion.cursorBuddy.get()));
        services_.motion.cursorBuddy.set(false);
    } else {
        restoreBuddy();
    }
    // Written before apply(), which reads the flag back to choose between the seated and the empty
    // chair.
    services_.defaults->set(sittingKey, platform::SettingsValue(on));
    apply();
    lookChanged.emit();
}

void ChairCenter::choose(const std::optional<std::string>& id) {
    // Runs while the id is still stored, so with a chair that counts sit() does its own apply()
    // and signal before those below. Choosing another chair leaves the flag alone, and the
    // character stays seated on the new one.
    if (!id && storedSitting()) sit(false);
    if (id) {
        services_.defaults->set(idKey, platform::SettingsValue(*id));
    } else {
        services_.defaults->remove(idKey);
    }
    apply();
    lookChanged.emit();
}

void ChairCenter::restore() {
    if (sitting()) {
        apply();
    } else {
        standUpFromLostChair();
    }
}

void ChairCenter::mouse(const HotspotPanel::MouseEvent& event) {
    if (!panel_) return;
    using Type = HotspotPanel::MouseEvent::Type;
    const desktop::Rect frame = panel_->frame();
    switch (event.type) {
        // The offset keeps the grabbed point under the pointer: a panel at 1700 pressed at 1730
        // gives -30, and a drag to 1600.4 then moves it to 1570.
        case Type::leftDown: grab_ = frame.x - event.location.x; break;
        // Sideways only, and not held inside the screen: apply() pulls it back.
        case Type::leftDragged: panel_->moveTo({std::round(event.location.x + grab_), frame.y}); break;
        case Type::leftUp: services_.defaults->set(xKey, platform::SettingsValue(frame.x)); break;
        case Type::rightDown: panel_->popMenu(menuItems()); break;
        default: break;
    }
}

std::vector<QAction*> ChairCenter::menuItems() {
    const auto later = [weak = std::weak_ptr(self_)](std::function<void(ChairCenter&)> run) {
        return [weak, run = std::move(run)] {
            if (const auto self = weak.lock()) run(**self);
        };
    };
    const ChairArt* current = chair();
    // Read once for both label and action, so the item does what its label says even if the state
    // changes while the menu is open.
    const bool seated = sitting();
    std::vector<QAction*> chairs;
    for (const ChairArt& each : ChairCatalog::available(services_.owned())) {
        chairs.push_back(FriendMenu::item(each.name, current && current->id == each.id,
                                          later([id = each.id](ChairCenter& center) { center.choose(id); })));
    }
    return {
        FriendMenu::item(seated ? L("일어나기") : L("앉기"), false,
                         later([seated](ChairCenter& center) { center.sit(!seated); })),
        FriendMenu::submenu(L("의자 바꾸기"), chairs),
        FriendMenu::item(L("의자 치우기"), false, later([](ChairCenter& center) { center.choose(std::nullopt); })),
    };
}

}  // namespace kettlemoor
