#pragma once

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPainter>

#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Animation.hpp"
#include "ViewKit/Environment.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

// Control state the host keeps across rebuilds, keyed by a node's identity.
struct ControlState {
    bool pressed = false;
    bool hovered = false;
    double scrollOffset = 0;
};

// A text editor the on-screen host places over a text field's rectangle.
struct EditorSpec {
    std::string identity;
    QRectF frame;
    // The part of the frame left after the scroll views and clips around the field: the rest of
    // the editor is hidden, and all of it when this is empty.
    QRectF visible;
    bool multiline = false;
    bool secure = false;  // shows a dot for each character, never the text
    std::string placeholder;
    Font font;
    bool enabled = true;
    std::function<std::string()> get;
    std::function<void(std::string)> set;
    // The user is done with the text: Return in a line field, or the focus left it.
    std::function<void()> commit;
};

// One element of the page as assistive technology sees it.
struct AccessibleItem {
    std::string identity;
    AccessibilityInfo info;
    QRectF frame;
};

// What only a host on screen can do: real editors and pop-up menus.
class ScreenServices {
public:
    virtual ~ScreenServices() = default;
    virtual void placeEditors(const std::vector<EditorSpec>& editors) = 0;
    virtual void showMenu(const std::vector<MenuItem>& items, const QRectF& below) = 0;
};

// Holds a page: builds its tree from the body, lays it out at the host's size, paints it, routes
// input to the node under the pointer and keeps control state by identity across rebuilds.
class ViewHost {
public:
    explicit ViewHost(std::function<View()> body, Environment environment = {},
                      platform::MainQueue* queue = nullptr);
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    const Environment& environment() const { return environment_; }
    void setEnvironment(Environment environment);
    void setSize(QSizeF size);
    QSizeF size() const { return size_; }
    // The size the page prefers when nothing is proposed.
    QSizeF fittingSize();

    // Builds and lays out now.
    void rebuild();
    // Asks for a rebuild: at most one per frame when there is a queue, else at the next paint.
    void invalidate();
    // Whether the next paint builds the tree first (never built, or invalidated since).
    bool needsRebuild() const { return !root_ || dirty_; }
    // Rebuilds whenever the signal fires (a model that publishes).
    void observe(platform::Signal<>& signal);
    // Runs work `seconds` from now on the host's queue; dropped if the host goes first. A host
    // without a queue draws once and schedules nothing.
    void after(double seconds, std::function<void()> work);

    void paint(QPainter& painter);
    Element* root();
    Element* find(std::string_view explicitId);
    Element* findIdentity(std::string_view identity);
    // The innermost element under the point that takes the pointer.
    Element* hitTest(QPointF point);

    void pointerDown(QPointF point);
    void pointerMove(QPointF point);
    void pointerUp(QPointF point);
    bool wheel(QPointF point, QPointF deltaPoints);
    bool key(Key key);
    // A right click: opens the menu of the innermost enabled view under the point that has one
    // through the screen services; false when there is none (or no screen to show it on).
    bool secondaryClick(QPointF point);
    // The menu a secondary click at the point would open; null when none.
    const std::vector<MenuItem>* contextMenuAt(QPointF point);
    // Whether the point lies in an enabled drop area.
    bool takesDrop(QPointF point);
    // Hands what was dropped at the point to the innermost enabled drop area there; false when
    // there is none or it refuses.
    bool drop(QPointF point, const QMimeData& dropped);

    ControlState& state(const std::string& identity);
    // The help text of the innermost view under the point that has one.
    std::string helpAt(QPointF point);
    // Buttons, controls, texts and combined elements, in reading order.
    std::vector<AccessibleItem> accessibleItems();
    // Counts rebuilds, so observers know when the items changed.
    std::uint64_t generation() const { return generation_; }
    void setScreenServices(ScreenServices* services) { screen_ = services; }
    ScreenServices* screenServices() const { return screen_; }

    // Changes made by `change` animate from the old layout to the new one; with reduced motion
    // they apply at once.
    void withAnimation(const Animation& animation, const std::function<void()>& change);
    bool animating() const { return !animations_.empty(); }
    // Where an element is drawn while an animation runs, relative to its laid-out frame.
    QPointF animatedShift(const Element& element) const;
    // The value an opacity, scale or offset is drawn with while it animates towards `target`.
    QPointF animatedValue(const Element& element, QPointF target) const;
    // Hands the screen the editors at their fields' places; a scroll view that moved its content
    // calls it, as the layout does.
    void collectEditors();

    platform::Signal<> needsDisplay;

private:
    void ensureBuilt();
    void layoutRoot();
    void announceAppeared();
    void forgetRemoved();
    void tickAnimations();
    QPointF absoluteShift(const Element* element) const;

    std::function<View()> body_;
    Environment environment_;
    platform::MainQueue* queue_;
    QSizeF size_{400, 700};
    std::unique_ptr<Element> root_;
    bool dirty_ = true;
    std::uint64_t generation_ = 0;
    bool rebuildPosted_ = false;
    // Expires with the host, so a rebuild posted before it went does not run on a dead host.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    std::map<std::string, ControlState, std::less<>> states_;
    std::set<std::string, std::less<>> present_;  // views that watch their appearance, now in the tree
    std::vector<platform::Subscription> subscriptions_;
    std::vector<platform::Cancellable> delayed_;
    ScreenServices* screen_ = nullptr;
    std::string pressedIdentity_, hoveredIdentity_;

    struct Running {
        Animation animation;
        double start;
        QPointF shift;          // old position minus new
        QPointF from;           // the old animatable value
        bool hasValue = false;
    };
    std::map<std::string, Running, std::less<>> animations_;
    platform::Cancellable animationTimer_;
    double now() const;
};

}  // namespace viewkit
