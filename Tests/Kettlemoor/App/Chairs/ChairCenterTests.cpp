/*
 * Runs a ChairCenter against an in-memory settings store, a fake panel and a hand-run queue, then
 * checks which chair stands where, who sits on it and what is stored. The center asks the
 * fixture's closures for the owned chairs, the sprite cache, the visible area and a panel, and
 * what it does to that panel lands in a shared PanelLog that the tests read back. Menu choices
 * take effect only once the queue has run. The last two tests leave the center out and work the
 * real click view and the real desktop panel instead.
 */
#include "Kettlemoor/App/Chairs/ChairCenter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/App/Chairs/ChairClickView.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Render.hpp"

using namespace kettlemoor;
using desktop::Rect;

namespace {

// What the center did to its panel: the test keeps this after the center drops the panel.
struct PanelLog {
    int shows = 0;
    bool visible = false;
    Rect frame;
    std::string label;
    ChairPanel::Content content;
    // Titles pile up over popMenu() calls and nothing clears them, so a test that opens the menu
    // twice would see both lists in a row.
    std::vector<std::string> menu;
};

// Holds no state of its own: frame() answers from the log, so the center reads back exactly what
// the test sees. The shared pointer keeps the log alive however long the center keeps the panel.
class FakePanel final : public ChairPanel {
public:
    explicit FakePanel(std::shared_ptr<PanelLog> log) : log_(std::move(log)) {}
    // Dropping the panel counts as hiding it, so visible turns false whether the center calls
    // hide() or just destroys the panel. Tests that care about the difference also look at
    // center.panel().
    ~FakePanel() override { log_->visible = false; }
    void show(Content content, const Rect& frame, const std::string& label) override {
        ++log_->shows;
        log_->visible = true;
        log_->frame = frame;
        log_->label = label;
        log_->content = std::move(content);
    }
    // Only the origin changes; the size stays as the last show() gave it, which lets the drag test
    // compare whole frames.
    void moveTo(desktop::Point origin) override { log_->frame = {origin.x, origin.y, log_->frame.width, log_->frame.height}; }
    Rect frame() const override { return log_->frame; }
    void hide() override { log_->visible = false; }
    // The panel takes over the actions it is handed, so the texts are copied out before the
    // actions are deleted.
    void popMenu(const std::vector<QAction*>& items) override {
        for (QAction* item : items) log_->menu.push_back(item->text().toStdString());
        qDeleteAll(items);
    }

private:
    std::shared_ptr<PanelLog> log_;
};

// A dog of 68 x 40 points at the chair's pixel size, made once.
std::shared_ptr<const DogSpriteCache> dog() {
    static const auto cache =
        std::make_shared<const DogSpriteCache>(tessel::DogProfile{}, std::nullopt, 2, RenderStyle::pixel, std::nullopt);
    return cache;
}

// The order of the members matters. The center's closures reach store, motion, owned, log and
// panelsMade through this, so those are built before it and destroyed after it. The subscription
// comes after both the center and the looks counter, so it is gone before either of them.
struct ChairCenterTest : ::testing::Test {
    static constexpr Rect visible{0, 40, 1512, 900};

    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    MotionStore motion{store};
    std::vector<std::string> owned;
    std::shared_ptr<PanelLog> log = std::make_shared<PanelLog>();
    int panelsMade = 0;
    // The owned closure reads the member at every call, so a test can win or lose a chair in the
    // middle by assigning to owned. The visibleFrame closure needs no capture because visible is a
    // static constant.
    ChairCenter center{{
        .defaults = store,
        .motion = motion,
        .owned = [this] { return owned; },
        .ownCache = [] { return dog(); },
        .visibleFrame = [] { return visible; },
        .makePanel =
            [this] {
                ++panelsMade;
                return std::make_unique<FakePanel>(log);
            },
    }};
    int looks = 0;
    platform::Subscription watching = center.lookChanged.connect([this] { ++looks; });
    platform::ManualQueue queue;

    // The services are global to the program, so they are emptied first and then pointed at this
    // fixture's queue. TearDown() empties them again, as the pointer would otherwise outlive the
    // queue.
    void SetUp() override {
        qtTestApp();
        FriendMenu::services() = {};
        FriendMenu::services().queue = &queue;
    }
    void TearDown() override { FriendMenu::services() = {}; }

    bool buddy() const { return motion.cursorBuddy.get(); }
    std::optional<bool> stored(const char* key) const { return store->boolean(key); }

    // Chooses a menu item the way the menu does: through its action on the queue.
    void choose(const std::vector<QAction*>& items, const std::string& title, const std::string& inSubmenu = {}) {
        // A title is sought at one level only: among the top items when inSubmenu is empty,
        // otherwise just inside the submenu of that name. A title that matches nothing triggers
        // nothing, and the test notices by its later expectations.
        for (QAction* item : items) {
            if (!inSubmenu.empty() && item->text().toStdString() == inSubmenu) {
                for (QAction* sub : item->menu()->actions()) {
                    if (sub->text().toStdString() == title) sub->trigger();
                }
            } else if (inSubmenu.empty() && item->text().toStdString() == title) {
                item->trigger();
            }
        }
        // Triggering only posts the work. It runs here, while the items still exist, and before
        // choose() returns, so the caller can check the result at once.
        queue.runPending();
        for (QAction* item : items) {
            // An action does not own the menu set on it, so the submenu is deleted separately, and
            // first, while the item can still be asked for it.
            if (item->menu()) delete item->menu();
            delete item;
        }
    }
};

}  // namespace

TEST_F(ChairCenterTest, WithoutAChairNothingShowsAndTheMenuCannotBeReached) {
    center.apply();
    EXPECT_EQ(center.panel(), nullptr);
    EXPECT_EQ(panelsMade, 0);
    center.mouse({.type = HotspotPanel::MouseEvent::Type::rightDown, .location = {10, 10}});
    EXPECT_TRUE(log->menu.empty());
    // Sitting needs a chair: the call is refused and leaves no sitting flag behind, so a chair
    // chosen later does not start out occupied.
    center.sit(true);
    EXPECT_FALSE(center.sitting());
    EXPECT_FALSE(stored(ChairCenter::sittingKey).has_value());
}

TEST_F(ChairCenterTest, ChoosingAChairStandsItAtTheBottomOfTheScreenClampedIntoTheVisibleArea) {
    // The wooden chair with a 68 x 40 sitter: an 80 x 56 panel on the visible bottom edge.
    struct Case { const char* name; std::optional<platform::SettingsValue> x; double left; };
    // The visible area runs from x 0 to 1512. A missing or unusable value falls back to 1512 - 220
    // = 1292, while a usable number is clamped so that the 80-point panel fits: -500 becomes 0 and
    // 5000 becomes 1512 - 80 = 1432. Whole numbers and fractions are both accepted.
    const Case cases[] = {
        {"nothing stored", std::nullopt, visible.maxX() - 220},
        {"a text", platform::SettingsValue("left"), visible.maxX() - 220},
        {"not a number", platform::SettingsValue(std::nan("")), visible.maxX() - 220},
        {"inside", platform::SettingsValue(std::int64_t{300}), 300},
        {"past the left edge", platform::SettingsValue(-500.0), visible.minX()},
        {"past the right edge", platform::SettingsValue(5000.0), visible.maxX() - 80},
    };
    for (const auto& c : cases) {
        if (c.x) store->set(ChairCenter::xKey, *c.x); else store->remove(ChairCenter::xKey);
        center.choose("chair-wood");
        EXPECT_TRUE(log->visible) << c.name;
        EXPECT_EQ(log->frame, (Rect{c.left, visible.minY(), 80, 56})) << c.name;
        EXPECT_EQ(log->label, "나무 의자") << c.name;
    }
    EXPECT_EQ(panelsMade, 1);  // one panel, reused
    // Choosing the chair that already stands there still announces a look change, so the six cases
    // give six signals.
    EXPECT_EQ(looks, static_cast<int>(std::size(cases)));
}

TEST_F(ChairCenterTest, ASeasonChairCountsOnlyWhileOwned) {
    store->set(ChairCenter::idKey, platform::SettingsValue("chair-sofa"));
    store->set(ChairCenter::sittingKey, platform::SettingsValue(true));
    center.apply();
    EXPECT_EQ(center.chair(), nullptr);
    EXPECT_FALSE(center.sitting());
    EXPECT_EQ(center.panel(), nullptr);
    EXPECT_EQ(store->string(ChairCenter::idKey), "chair-sofa");  // the stored id stays

    owned = {"chair-sofa"};
    // The chair counts again as soon as it is owned, before any apply(), and the stored sitting
    // flag holds again with it. So chair() and sitting() work from the store and the owned list at
    // the moment of the call.
    ASSERT_NE(center.chair(), nullptr);
    EXPECT_EQ(center.chair()->id, "chair-sofa");
    EXPECT_TRUE(center.sitting());
    center.apply();
    EXPECT_TRUE(log->visible);

    owned = {};
    center.apply();
    EXPECT_FALSE(log->visible);
    EXPECT_EQ(center.panel(), nullptr);
}

TEST_F(ChairCenterTest, SittingSwitchesTheBuddyOffAndStandingBringsItBackOnlyWhenItWasOut) {
    for (const bool wasOut : {true, false}) {
        motion.cursorBuddy.set(wasOut);
        center.choose("chair-wood");
        // Choosing a chair sends a signal of its own, so the counter starts again here and the
        // numbers below belong to sit() alone.
        looks = 0;
        center.sit(true);
        EXPECT_TRUE(center.sitting()) << wasOut;
        EXPECT_FALSE(buddy()) << wasOut;
        EXPECT_EQ(stored(ChairCenter::buddyWasOutKey), wasOut);
        EXPECT_EQ(looks, 1) << wasOut;

        // The repeat must also leave the stored buddy state alone. The buddy is off by now, so
        // recording it a second time would turn true into false, and standing up would not bring
        // the buddy back.
        center.sit(true);  // already sitting: nothing changes, nothing is sent
        EXPECT_EQ(looks, 1) << wasOut;

        center.sit(false);
        EXPECT_FALSE(center.sitting()) << wasOut;
        EXPECT_EQ(buddy(), wasOut);
        EXPECT_EQ(looks, 2) << wasOut;
    }
}

TEST_F(ChairCenterTest, TheSeatedCharacterShowsInThePanelOfTheSameSize) {
    center.choose("chair-wood");
    const Rect standingFrame = log->frame;
    EXPECT_EQ(log->content.step, 0);  // the empty chair stands still
    // Drawn before sit() because the next show() replaces the content in the log. view(0) fixes
    // the moment, so both pictures are taken at the same point of the animation.
    const QImage standing = viewkit::renderToImage(log->content.view(0), {80, 56}, 1, viewkit::Appearance::light);
    center.sit(true);
    EXPECT_EQ(log->frame, standingFrame);
    EXPECT_GT(log->content.step, 0);  // the sitter breathes
    const QImage seated = viewkit::renderToImage(log->content.view(0), {80, 56}, 1, viewkit::Appearance::light);
    // The sitter changes the picture above the chair's front rows (from y 6 + 17 x 2), never
    // the front rows themselves.
    int changedAbove = 0, changedFront = 0;
    for (int y = 0; y < 56; ++y) {
        // The conditional picks the counter, and the comparison adds 0 or 1 to it. The split at y
        // 40 is 6 points above the chair plus 17 rows of 2 points.
        for (int x = 0; x < 80; ++x) (y < 40 ? changedAbove : changedFront) += standing.pixel(x, y) != seated.pixel(x, y);
    }
    EXPECT_GT(changedAbove, 200);
    EXPECT_EQ(changedFront, 0);
}

TEST_F(ChairCenterTest, DraggingMovesTheChairSidewaysByWholePointsAndTheReleaseStoresIt) {
    using Type = HotspotPanel::MouseEvent::Type;
    center.choose("chair-wood");
    const Rect start = log->frame;
    // The press fixes the grip and the chair then follows the pointer's distance from it. From +30
    // to +40.4 is 10.4 points, which gives a move of 10; the 290 points upwards are ignored.
    center.mouse({.type = Type::leftDown, .location = {start.x + 30, start.y + 10}});
    center.mouse({.type = Type::leftDragged, .location = {start.x + 40.4, start.y + 300}});
    EXPECT_EQ(log->frame, (Rect{start.x + 10, start.y, 80, 56}));  // sideways only
    center.mouse({.type = Type::leftUp, .location = {start.x + 40.4, start.y + 300}});
    EXPECT_EQ(store->number(ChairCenter::xKey), start.x + 10);

    // Beyond the screen edge while dragging: stored as it is, pulled back at the next apply.
    center.mouse({.type = Type::leftDown, .location = {start.x + 40, start.y}});
    center.mouse({.type = Type::leftDragged, .location = {start.x + 500, start.y}});
    center.mouse({.type = Type::leftUp, .location = {start.x + 500, start.y}});
    // The second drag starts from the moved chair: 10 + (500 - 40) = 470. The left edge is then
    // 1292 + 470 = 1762, far past the visible 1512, and the next apply() brings it to 1432.
    EXPECT_EQ(store->number(ChairCenter::xKey), start.x + 470);
    EXPECT_GT(log->frame.maxX(), visible.maxX());
    center.apply();
    EXPECT_EQ(log->frame.x, visible.maxX() - 80);
}

TEST_F(ChairCenterTest, TheMenuSitsStandsChangesAndRemovesTheChair) {
    owned = {"chair-bean"};
    motion.cursorBuddy.set(true);
    center.choose("chair-wood");

    // The chair stands at x 1292, so this press is nowhere near it. The center does not compare
    // the place of a right press with the frame.
    center.mouse({.type = HotspotPanel::MouseEvent::Type::rightDown, .location = {0, 0}});
    EXPECT_EQ(log->menu, (std::vector<std::string>{"앉기", "의자 바꾸기", "의자 치우기"}));

    // Each call builds new actions that belong to the caller. The submenu is read before choose(),
    // which deletes them all. The sofa is not offered since only the bean bag is owned, while the
    // wooden chair needs no owning.
    auto items = center.menuItems();
    std::vector<std::pair<std::string, bool>> offered;
    for (QAction* sub : items[1]->menu()->actions()) offered.emplace_back(sub->text().toStdString(), sub->isChecked());
    EXPECT_EQ(offered, (std::vector<std::pair<std::string, bool>>{{"나무 의자", true}, {"말랑 빈백", false}}));
    choose(items, "앉기");
    EXPECT_TRUE(center.sitting());
    EXPECT_EQ(center.menuItems().front()->text().toStdString(), "일어나기");

    // Another chair while seated: the character stays seated on it.
    choose(center.menuItems(), "말랑 빈백", "의자 바꾸기");
    EXPECT_EQ(center.chair()->id, "chair-bean");
    EXPECT_TRUE(center.sitting());
    EXPECT_FALSE(buddy());

    // Removing the chair stands the character up first: the buddy comes back.
    choose(center.menuItems(), "의자 치우기");
    EXPECT_TRUE(buddy());
    EXPECT_FALSE(store->has(ChairCenter::idKey));
    // The fallback is true so that a missing key fails too: removing the chair has to store false,
    // not just erase the flag.
    EXPECT_FALSE(stored(ChairCenter::sittingKey).value_or(true));
    EXPECT_FALSE(log->visible);
    EXPECT_EQ(center.panel(), nullptr);
}

TEST_F(ChairCenterTest, ACharacterLeftOnALostChairStandsUpSoTheBuddyComesBack) {
    // Seated on the sofa, which then no longer counts (the season items were replaced).
    owned = {"chair-sofa"};
    motion.cursorBuddy.set(true);
    center.choose("chair-sofa");
    center.sit(true);
    ASSERT_FALSE(buddy());
    owned = {};

    // With the chair lost, sitting() already answers false, although the stored flag is still
    // true. Standing up must therefore go by the stored flag; a check of sitting() would end the
    // call early and leave the buddy off for good.
    center.sit(false);
    EXPECT_TRUE(buddy());
    EXPECT_EQ(stored(ChairCenter::sittingKey), false);
    EXPECT_EQ(store->string(ChairCenter::idKey), "chair-sofa");
}

TEST_F(ChairCenterTest, AtLaunchASeatedCharacterShowsOnItsChairAndOneOnALostChairStandsUp) {
    // Not seated: the chair waits until it is chosen.
    store->set(ChairCenter::idKey, platform::SettingsValue("chair-wood"));
    center.restore();
    EXPECT_EQ(center.panel(), nullptr);

    struct Case { const char* name; std::vector<std::string> owned; bool shown; bool buddyAfter; };
    const Case cases[] = {
        {"chair lost", {}, false, true},
        {"chair still owned", {"chair-sofa"}, true, false},
    };
    for (const auto& c : cases) {
        // The store and the buddy switch are set to what sit(true) leaves behind when the buddy
        // was out, as if the program had ended there. Every case writes them anew because standing
        // up in the first one changes them.
        store->set(ChairCenter::idKey, platform::SettingsValue("chair-sofa"));
        store->set(ChairCenter::sittingKey, platform::SettingsValue(true));
        store->set(ChairCenter::buddyWasOutKey, platform::SettingsValue(true));
        motion.cursorBuddy.set(false);
        owned = c.owned;
        center.restore();
        EXPECT_EQ(center.panel() != nullptr, c.shown) << c.name;
        EXPECT_EQ(buddy(), c.buddyAfter) << c.name;
    }
}

TEST(ChairClickView, HandsLeftPressesDragsReleasesAndRightPressesOn) {
    qtTestApp();
    ChairClickView view;
    view.resize(80, 56);
    std::vector<HotspotPanel::MouseEvent::Type> seen;
    view.onMouse = [&](const HotspotPanel::MouseEvent& event) { seen.push_back(event.type); };
    // A press or release names its button, while a move names none and carries only the buttons
    // held. That is why a drag has to be told by the held buttons. sendEvent() delivers at once,
    // so the event can live on the stack.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);  // hovering is not a drag
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton);
    using Type = HotspotPanel::MouseEvent::Type;
    // Six events go in and four come out: the hover and the middle press are dropped.
    EXPECT_EQ(seen, (std::vector<Type>{Type::leftDown, Type::leftDragged, Type::leftUp, Type::rightDown}));
}

TEST(ChairPanel, TheDesktopPanelTakesTheFrameAndMovesSideways) {
    qtTestApp();
    installLastingQueue();  // the panel's content redraws on the program's queue
    const auto panel = ChairPanel::onDesktop();
    panel->show({[](double) { return viewkit::View(); }, 0.5}, {300, 40, 80, 56}, "나무 의자");
    EXPECT_EQ(panel->frame(), (Rect{300, 40, 80, 56}));
    panel->moveTo({310, 40});
    EXPECT_EQ(panel->frame(), (Rect{310, 40, 80, 56}));
    panel->hide();
}
