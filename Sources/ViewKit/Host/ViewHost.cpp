/*
 * Keeps the element tree built from the body function and turns painting, input, accessibility and
 * animation into calls on its nodes. A change marks the tree dirty; a queued task, or the next
 * call that needs the tree, rebuilds it, lays it out and has the native editors placed. Elements
 * last only until a rebuild, so what must outlive one, such as control state, the pressed and
 * hovered views and running animations, is kept by identity. Actions of nodes may cause a rebuild,
 * so element pointers must not be used after running them.
 */
#include "ViewKit/Host/ViewHost.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

namespace viewkit {
namespace {

// Searches depth first with the parent before its children, so if an identity occurs twice, the
// first in tree order is found.
Element* findIn(Element& element, std::string_view identity) {
    if (element.identity == identity) return &element;
    for (auto& child : element.children) {
        if (Element* found = findIn(*child, identity)) return found;
    }
    return nullptr;
}

// Deepest first: a button inside a tappable card gets the click.
Element* hitIn(Element& element, QPointF point) {
    // Where the parent clips, the part of a child outside its frame cannot be clicked. Without
    // clipping, children are tried even when the point is outside the parent.
    if (element.node().clipsContent() && !element.frame.contains(point)) return nullptr;
    for (auto it = element.children.rbegin(); it != element.children.rend(); ++it) {
        if (Element* hit = hitIn(**it, point)) return hit;
    }
    if (element.frame.contains(point) && element.node().takesPointer(element)) return &element;
    return nullptr;
}

// The children from the one drawn last (in front) to the one drawn first.
std::vector<Element*> frontToBack(Element& element) {
    std::vector<Element*> order;
    for (const Element* drawn : element.node().paintOrder(element)) {
        // The paint order gives const pointers, so each is matched to its owning entry in children
        // to get a mutable one. Inserting at the front reverses the order: painted A, B, C comes
        // out as C, B, A.
        for (auto& child : element.children)
            if (child.get() == drawn) order.insert(order.begin(), child.get());
    }
    return order;
}

// As with clicks, the frontmost layer is asked first: a sheet over a page takes its keys before the
// page under it does.
Element* shortcutIn(Element& element, Key key) {
    // The element itself is asked before its children. A disabled one is passed over, but the
    // search still goes into its children.
    if (element.node().shortcut() == key && element.environment.enabled) return &element;
    for (Element* child : frontToBack(element)) {
        if (Element* found = shortcutIn(*child, key)) return found;
    }
    return nullptr;
}

struct ChildText {
    std::string text;
    bool standIn;
};

void collectTexts(const Element& element, std::vector<ChildText>& texts) {
    AccessibilityInfo info;
    element.node().describe(element, info);
    // A hidden element takes everything below it out as well.
    if (info.hidden) return;
    // Only leaves give text; the label of an element with children is passed over in favour of
    // what lies inside it.
    if (element.children.empty() && !info.label.empty()) texts.push_back({info.label, info.standIn});
    for (const auto& child : element.children) collectTexts(*child, texts);
}

// The texts of a combined element's children, joined. A symbol's name is read only when the
// element has no other text: "35 코인", not "circle.circle.fill, 35 코인".
std::string combinedLabel(const Element& element) {
    std::vector<ChildText> texts;
    for (const auto& child : element.children) collectTexts(*child, texts);
    const bool anyText = std::any_of(texts.begin(), texts.end(), [](const ChildText& t) { return !t.standIn; });
    std::string label;
    for (const ChildText& t : texts) {
        if (anyText && t.standIn) continue;
        label += (label.empty() ? "" : ", ") + t.text;
    }
    return label;
}

void collectItems(const Element& element, const AccessibilityInfo& inherited, std::vector<AccessibleItem>& out) {
    // Starts from what the ancestors described, so that something set on a container also reaches
    // the leaves inside it.
    AccessibilityInfo info = inherited;
    element.node().describe(element, info);
    if (info.hidden) return;
    const bool leaf = element.children.empty();
    // A combined element or a button becomes one item and the walk stops there, so its children
    // are not read a second time. Other containers add no item and are only walked through.
    if (info.combine || info.isButton || (leaf && !info.label.empty())) {
        if (info.label.empty() && !info.ignoreChildren) info.label = combinedLabel(element);
        out.push_back({element.identity, info, element.frame});
        return;
    }
    for (const auto& child : element.children) collectItems(*child, info, out);
}

}  // namespace

ViewHost::ViewHost(std::function<View()> body, Environment environment, platform::MainQueue* queue)
    : body_(std::move(body)), environment_(std::move(environment)), queue_(queue) {}

ViewHost::~ViewHost() = default;

void ViewHost::setEnvironment(Environment environment) {
    // Rebuilding waits for the next call that needs the tree; no task is posted here, only the
    // signal is sent.
    environment_ = std::move(environment);
    dirty_ = true;
    needsDisplay.emit();
}

void ViewHost::setSize(QSizeF size) {
    if (size == size_) return;
    size_ = size;
    // A new size alone needs a new layout, not a new tree. A missing or dirty tree is laid out by
    // its rebuild anyway.
    if (root_ && !dirty_) layoutRoot();
    needsDisplay.emit();
}

QSizeF ViewHost::fittingSize() {
    ensureBuilt();
    // Asks with nothing offered on either axis, so the current size of the host plays no part.
    return root_->sizeThatFits(Proposal::unspecified());
}

void ViewHost::rebuild() {
    root_ = buildElement(body_(), environment_, "", nullptr, *this);
    ++generation_;
    // Cleared before the layout and the appearance actions, so that a call back into the host does
    // not start the same rebuild again, and an invalidate made by them is not lost.
    dirty_ = false;
    layoutRoot();
    // This and the appearance check come after the layout because some children, such as a
    // geometry reader's content, are built during placement. Checked earlier, their state would be
    // thrown away as if they had left.
    forgetRemoved();
    announceAppeared();
}

void ViewHost::forgetRemoved() {
    // A view that left the tree starts afresh when it comes back, as a new view would.
    if (states_.empty()) return;
    std::set<std::string, std::less<>> present;
    root_->visit([&](Element& e) { present.insert(e.identity); });
    std::erase_if(states_, [&](const auto& entry) { return !present.count(entry.first); });
}

void ViewHost::announceAppeared() {
    std::set<std::string, std::less<>> present;
    std::vector<std::string> appeared;
    root_->visit([&](Element& e) {
        if (!e.node().watchesAppearance()) return;
        present.insert(e.identity);
        // Compared with the set from the previous rebuild: a view present in both is not new, even
        // though its element is.
        if (!present_.count(e.identity)) appeared.push_back(e.identity);
    });
    // Replaced before the actions run, so that a rebuild caused by one of them does not take the
    // same views for new again.
    present_ = std::move(present);
    // Looked up one by one: an action may rebuild the tree under us.
    const std::uint64_t generation = generation_;
    for (const std::string& identity : appeared) {
        if (generation_ != generation) break;
        if (Element* e = findIn(*root_, identity)) e->node().appeared(*e);
    }
}

void ViewHost::layoutRoot() {
    const QSizeF chosen = root_->sizeThatFits(Proposal::of(size_));
    // The root may choose another size than it was offered and is then centred: 200 by 100 in a
    // host of 400 by 300 lies at (100, 100).
    root_->place(aligned(chosen, QRectF(QPointF(), size_), Alignment::center));
    collectEditors();
}

void ViewHost::ensureBuilt() {
    if (!root_ || dirty_) rebuild();
}

void ViewHost::invalidate() {
    dirty_ = true;
    // Several changes before the queue runs share one posted task. Without a queue the signal is
    // sent at once and the rebuild happens on the next use of the tree.
    if (queue_ && !rebuildPosted_) {
        rebuildPosted_ = true;
        // The task may run after the host is gone; the weak pointer tells it so before it touches
        // any member.
        queue_->post([this, alive = std::weak_ptr<char>(alive_)] {
            if (alive.expired()) return;
            rebuildPosted_ = false;
            // A call that needed the tree may have rebuilt it since the task was posted; then only
            // the signal is left to send.
            if (dirty_) rebuild();
            needsDisplay.emit();
        });
        return;
    }
    needsDisplay.emit();
}

void ViewHost::observe(platform::Signal<>& signal) {
    subscriptions_.push_back(signal.connect([this] { invalidate(); }));
}

void ViewHost::after(double seconds, std::function<void()> work) {
    // Without a queue there is nothing to wait on, and the work is dropped, not run at once.
    if (!queue_) return;
    // Handles of work no longer pending are removed here, so the list does not grow with each
    // call.
    std::erase_if(delayed_, [](const platform::Cancellable& c) { return !c.pending(); });
    delayed_.push_back(queue_->after(seconds, std::move(work)));
}

void ViewHost::paint(QPainter& painter) {
    ensureBuilt();
    root_->paint(painter);
}

Element* ViewHost::root() {
    ensureBuilt();
    return root_.get();
}

Element* ViewHost::find(std::string_view explicitId) {
    ensureBuilt();
    // An explicit id is stored in the identity with a leading "#", so a view named "name" is found
    // as "#name".
    return findIn(*root_, "#" + std::string(explicitId));
}

Element* ViewHost::findIdentity(std::string_view identity) {
    ensureBuilt();
    return findIn(*root_, identity);
}

Element* ViewHost::hitTest(QPointF point) {
    ensureBuilt();
    return hitIn(*root_, point);
}

// Creates a default state on first use. The reference must not be kept across a rebuild, which
// erases the state of views no longer in the tree.
ControlState& ViewHost::state(const std::string& identity) { return states_[identity]; }

namespace {

// The innermost element under the point, whether or not it takes the pointer; the topmost of
// overlapping siblings wins.
Element* innermostAt(Element& root, QPointF point) {
    // Goes down one level at a time into the topmost child under the point and does not come back
    // to try a sibling. Unlike the click search, it misses a child that reaches outside its
    // parent's frame.
    Element* under = root.frame.contains(point) ? &root : nullptr;
    for (bool deeper = under != nullptr; deeper;) {
        deeper = false;
        if (under->node().clipsContent() && !under->frame.contains(point)) break;
        for (auto it = under->children.rbegin(); it != under->children.rend(); ++it) {
            if ((*it)->frame.contains(point)) {
                under = it->get();
                deeper = true;
                break;
            }
        }
    }
    return under;
}

}  // namespace

std::string ViewHost::helpAt(QPointF point) {
    ensureBuilt();
    // The nearest help wins: a view without its own shows that of the closest ancestor that has
    // one.
    for (Element* e = innermostAt(*root_, point); e; e = e->parent()) {
        AccessibilityInfo info;
        e->node().describe(*e, info);
        if (!info.help.empty()) return info.help;
    }
    return {};
}

const std::vector<MenuItem>* ViewHost::contextMenuAt(QPointF point) {
    ensureBuilt();
    for (Element* e = innermostAt(*root_, point); e; e = e->parent()) {
        // A disabled element offers no menu, but the walk goes on to its ancestors. The result
        // points into a node and is valid only until the next rebuild.
        if (!e->environment.enabled) continue;
        if (const auto* items = e->node().contextMenu()) return items;
    }
    return nullptr;
}

namespace {

const DropAction* dropActionAt(Element& root, QPointF point) {
    for (Element* e = innermostAt(root, point); e; e = e->parent()) {
        if (!e->environment.enabled) continue;
        if (const auto* action = e->node().dropAction()) return action;
    }
    return nullptr;
}

}  // namespace

bool ViewHost::takesDrop(QPointF point) {
    ensureBuilt();
    // Tells only whether an enabled drop area lies here; what is carried is not looked at until
    // the drop.
    return dropActionAt(*root_, point) != nullptr;
}

bool ViewHost::drop(QPointF point, const QMimeData& dropped) {
    ensureBuilt();
    const auto* found = dropActionAt(*root_, point);
    if (!found) return false;
    const DropAction action = *found;  // the action may rebuild the tree and free the node
    return action(dropped);
}

bool ViewHost::secondaryClick(QPointF point) {
    const auto* items = contextMenuAt(point);
    if (!items || !screen_) return false;
    const auto shown = *items;  // an item's action may rebuild the tree and free the node
    // An empty rectangle at the click makes the menu open at that very point.
    screen_->showMenu(shown, QRectF(point, QSizeF(0, 0)));
    return true;
}

std::vector<AccessibleItem> ViewHost::accessibleItems() {
    ensureBuilt();
    std::vector<AccessibleItem> items;
    collectItems(*root_, {}, items);
    return items;
}

void ViewHost::pointerDown(QPointF point) {
    Element* hit = hitTest(point);
    if (!hit) return;
    // Recorded before the node is told, as the node may rebuild the tree and so free the element.
    // Only the identity is good for finding it again on moves and on release.
    pressedIdentity_ = hit->identity;
    hit->node().pointer(*hit, {PointerEvent::Phase::down, point}, *this);
}

void ViewHost::pointerMove(QPointF point) {
    ensureBuilt();
    // While a press lasts, moves go to the pressed view even outside its frame, and hovering stays
    // as it was. If that view has left the tree, the move is dropped.
    if (!pressedIdentity_.empty()) {
        if (Element* pressed = findIn(*root_, pressedIdentity_)) {
            pressed->node().pointer(*pressed, {PointerEvent::Phase::moved, point}, *this);
        }
        return;
    }
    Element* hit = hitTest(point);
    const std::string hovered = hit ? hit->identity : std::string();
    // Moves within the same view end here, so only a change of the hovered view costs a rebuild.
    if (hovered == hoveredIdentity_) return;
    if (!hoveredIdentity_.empty()) state(hoveredIdentity_).hovered = false;
    if (!hovered.empty()) state(hovered).hovered = true;
    hoveredIdentity_ = hovered;
    invalidate();
}

void ViewHost::pointerUp(QPointF point) {
    ensureBuilt();
    // Taken and cleared in one step, so the press is over even if its view has gone or its action
    // calls back into the host.
    const std::string identity = std::exchange(pressedIdentity_, {});
    if (identity.empty()) return;
    if (Element* pressed = findIn(*root_, identity)) {
        pressed->node().pointer(*pressed, {PointerEvent::Phase::up, point}, *this);
    }
}

namespace {

// The innermost scroll view under the point that can still move takes the wheel.
bool wheelIn(Element& element, QPointF point, QPointF delta, ViewHost& host) {
    if (element.node().clipsContent() && !element.frame.contains(point)) return false;
    for (auto it = element.children.rbegin(); it != element.children.rend(); ++it) {
        // A child that cannot use the delta returns false and the search goes on outwards, so an
        // inner scroll view at its end hands the wheel to the one around it.
        if (wheelIn(**it, point, delta, host)) return true;
    }
    return element.frame.contains(point) && element.node().wheel(element, delta, host);
}

}  // namespace

bool ViewHost::wheel(QPointF point, QPointF deltaPoints) {
    ensureBuilt();
    return wheelIn(*root_, point, deltaPoints, *this);
}

bool ViewHost::key(Key key) {
    ensureBuilt();
    Element* target = shortcutIn(*root_, key);
    return target && target->node().activate(*target, *this);
}

double ViewHost::now() const {
    // Animations use only differences between two readings, so either clock serves as long as
    // start and progress read the same one.
    if (queue_) return queue_->clock().uptime();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ViewHost::withAnimation(const Animation& animation, const std::function<void()>& change) {
    ensureBuilt();
    if (environment_.reduceMotion || !queue_) {
        change();
        invalidate();
        return;
    }
    struct Before {
        QRectF frame;
        std::optional<QPointF> value;
    };
    std::map<std::string, Before, std::less<>> before;
    root_->visit([&](Element& e) {
        std::optional<QPointF> value = e.node().animatableValue();
        // The frame gets the same treatment below: it is taken where it is drawn now, so a new
        // animation started halfway through another does not jump.
        if (value) value = animatedValue(e, *value);  // a running animation continues from where it is
        before[e.identity] = {e.frame.translated(absoluteShift(&e)), value};
    });
    change();
    rebuild();
    const double start = now();
    // Every element that was there before gets an entry, moving or not: painter translations
    // add up, so a still child of a moving parent must be held back by the parent's shift.
    std::map<std::string, Running, std::less<>> next;
    bool moves = false;
    root_->visit([&](Element& e) {
        const auto it = before.find(e.identity);
        if (it == before.end()) return;
        // The shift leads from the new place back to the old one and shrinks to nothing: with
        // centres at x 100 before and 160 after it starts at -60, and at a progress of 0.25 it is
        // -45, so the view is drawn around 115.
        Running running{animation, start, it->second.frame.center() - e.frame.center(), {}, false};
        const auto target = e.node().animatableValue();
        if (target && it->second.value && *it->second.value != *target) {
            running.from = *it->second.value;
            running.hasValue = true;
        }
        moves = moves || !running.shift.isNull() || running.hasValue;
        next[e.identity] = running;
    });
    // If nothing moves, animations already running are left alone. Otherwise the new set replaces
    // them all, having started from where they were.
    if (moves) animations_ = std::move(next);
    if (!animations_.empty() && !animationTimer_.pending()) {
        animationTimer_ = queue_->every(1.0 / 60, 0.002, [this] { tickAnimations(); });
    }
    needsDisplay.emit();
}

void ViewHost::tickAnimations() {
    const double t = now();
    std::erase_if(animations_, [t](const auto& entry) {
        return entry.second.animation.finished(t - entry.second.start);
    });
    // The signal after this is still sent when the last animation ends, so the view is drawn once
    // more at rest.
    if (animations_.empty()) animationTimer_.cancel();
    needsDisplay.emit();
}

QPointF ViewHost::absoluteShift(const Element* element) const {
    for (; element; element = element->parent()) {
        const auto it = animations_.find(element->identity);
        // A view without an entry takes the shift of its nearest ancestor that has one, and none
        // if there is no such ancestor.
        if (it == animations_.end()) continue;  // a new element moves with its parent
        return it->second.shift * (1 - it->second.animation.progress(now() - it->second.start));
    }
    return {};
}

QPointF ViewHost::animatedShift(const Element& element) const {
    if (animations_.empty()) return {};
    // The painter already carries the parent's shift, so only the difference is added. For a still
    // child in a parent shifted by -60 it is 0 - (-60) = 60, which holds the child in place.
    return absoluteShift(&element) - absoluteShift(element.parent());
}

QPointF ViewHost::animatedValue(const Element& element, QPointF target) const {
    const auto it = animations_.find(element.identity);
    if (it == animations_.end() || !it->second.hasValue) return target;
    const double progress = it->second.animation.progress(now() - it->second.start);
    return it->second.from + (target - it->second.from) * progress;
}

namespace {

// What is left of a rectangle once a cover lies over part of it: the largest strip beside the
// cover, as the editor's mask is one rectangle.
QRectF uncovered(const QRectF& shown, const QRectF& cover) {
    if (!shown.intersects(cover)) return shown;
    // The strips are left, right, above and below; where the cover reaches past an edge, the strip
    // turns out invalid and is skipped. For 200 by 40 at the origin and a cover from (50, 20) to
    // (300, 100), the left strip has 2000 square points and the upper one 4000, so the upper 200
    // by 20 stays. A full cover leaves an empty rectangle.
    const std::array<QRectF, 4> strips{
        QRectF(QPointF(shown.left(), shown.top()), QPointF(cover.left(), shown.bottom())),
        QRectF(QPointF(cover.right(), shown.top()), QPointF(shown.right(), shown.bottom())),
        QRectF(QPointF(shown.left(), shown.top()), QPointF(shown.right(), cover.top())),
        QRectF(QPointF(shown.left(), cover.bottom()), QPointF(shown.right(), shown.bottom())),
    };
    QRectF best;
    for (const QRectF& strip : strips)
        if (strip.isValid() && strip.width() * strip.height() > best.width() * best.height()) best = strip;
    return best;
}

// In the order the page paints: an opaque layer painted after a field (a sheet over the page)
// hides the part of the field's native editor under it, as the editor is drawn over everything.
void editorsIn(const Element& element, const QRectF& clip, bool seeThrough, std::vector<EditorSpec>& editors) {
    const Node& node = element.node();
    // Passed on to the children: below a see-through element, no opaque area counts as a cover.
    seeThrough = seeThrough || node.seeThrough(element);
    if (const QRectF cover = seeThrough ? QRectF() : node.opaqueArea(element) & clip; !cover.isEmpty())
        for (EditorSpec& earlier : editors) earlier.visible = uncovered(earlier.visible, cover);
    // The element's own cover was applied before its fields are added, so it trims only fields
    // painted earlier and not the ones it holds.
    const std::size_t before = editors.size();
    node.editor(element, editors);
    for (std::size_t i = before; i < editors.size(); ++i) editors[i].visible = editors[i].frame & clip;
    const QRectF inner = node.clipsContent() ? clip & element.frame : clip;
    for (const Element* child : node.paintOrder(element)) editorsIn(*child, inner, seeThrough, editors);
}

}  // namespace

void ViewHost::collectEditors() {
    // The host also works without a screen, in which case fields get no native editors.
    if (!screen_ || !root_) return;
    std::vector<EditorSpec> editors;
    editorsIn(*root_, QRectF(QPointF(), size_), false, editors);
    screen_->placeEditors(editors);
}

}  // namespace viewkit
