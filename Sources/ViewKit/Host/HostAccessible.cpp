/*
 * Presents the host's accessible items to Qt as child interfaces of the widget. The queries for
 * children first call refresh, which compares the host's generation with the one last seen and,
 * after a rebuild, replaces the registered items. The items are held by Qt's ids, and each one
 * carries a copy of its data, so it does not depend on an element staying alive. A press goes the
 * other way: the item looks its element up by identity and activates its node.
 */
#include "ViewKit/Host/HostAccessible.hpp"

#include <QAccessibleActionInterface>

#include "ViewKit/Host/HostWidget.hpp"

namespace viewkit {
namespace {

// One item without a QObject behind it. It is a leaf, with no children or focus child of its own,
// and its parent is the HostAccessible that registered it.
class ItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemAccessible(HostWidget* widget, QAccessibleInterface* parent, AccessibleItem item)
        : widget_(widget), parent_(parent), item_(std::move(item)) {}

    bool isValid() const override { return widget_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget_->windowHandle(); }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return QString::fromStdString(item_.info.label);
        case QAccessible::Value: return QString::fromStdString(item_.info.value);
        case QAccessible::Help:
        case QAccessible::Description: return QString::fromStdString(item_.info.help);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // Rounded outwards to whole points, then moved to screen coordinates: a frame at (10.4,
        // 5.2) sized 20 by 10 becomes 21 by 11 at (10, 5).
        const QRect local = item_.frame.toAlignedRect();
        return QRect(widget_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return item_.info.isButton ? QAccessible::Button : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selected = item_.info.selected;
        s.focusable = item_.info.isButton;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only buttons offer actions. The cast matters because the result is a void pointer: with
        // two base classes, the action interface does not lie at the address of the first base.
        return type == QAccessible::ActionInterface && item_.info.isButton ? static_cast<QAccessibleActionInterface*>(this)
                                                                          : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction()) return;
        // The tree may have been rebuilt since the item was made, so the element is looked up
        // anew; if the view is gone, the press does nothing.
        if (Element* element = widget_->host().findIdentity(item_.identity)) {
            element->node().activate(*element, widget_->host());
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    HostWidget* widget_;
    QAccessibleInterface* parent_;
    AccessibleItem item_;
};

}  // namespace

HostAccessible::HostAccessible(HostWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

HostAccessible::~HostAccessible() {
    // Registered interfaces belong to Qt's cache, so they are removed through it by id, not with
    // delete.
    for (QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
}

HostWidget* HostAccessible::host() const { return static_cast<HostWidget*>(widget()); }

void HostAccessible::refresh() const {
    ViewHost& viewHost = host()->host();
    const auto items = viewHost.accessibleItems();  // builds the tree if it has to
    // Compared only after the items were fetched, since fetching may rebuild and raise the
    // generation. With the same generation the registered interfaces stay, so repeated queries
    // give the same ones. The initial value, all bits set, makes the first call register the
    // items.
    if (viewHost.generation() == generation_) return;
    generation_ = viewHost.generation();
    for (QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
    items_.clear();
    auto* self = const_cast<HostAccessible*>(this);
    for (const AccessibleItem& item : items) {
        items_.push_back(QAccessible::registerAccessibleInterface(new ItemAccessible(host(), self, item)));
    }
}

int HostAccessible::childCount() const {
    refresh();
    return int(items_.size());
}

QAccessibleInterface* HostAccessible::child(int index) const {
    refresh();
    // The bound is checked after the refresh, as the number of items may just have changed.
    if (index < 0 || index >= int(items_.size())) return nullptr;
    return QAccessible::accessibleInterface(items_[std::size_t(index)]);
}

int HostAccessible::indexOfChild(const QAccessibleInterface* child) const {
    refresh();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (QAccessible::accessibleInterface(items_[i]) == child) return int(i);
    }
    return -1;
}

QAccessibleInterface* HostAccessible::childAt(int x, int y) const {
    refresh();
    for (QAccessible::Id id : items_) {
        QAccessibleInterface* item = QAccessible::accessibleInterface(id);
        // The point and the item's rectangle are both in screen coordinates. Where items overlap,
        // the first in the list wins.
        if (item && item->rect().contains(x, y)) return item;
    }
    return nullptr;
}

void HostAccessible::install() {
    // The static local runs the installation once however often this is called. For other objects
    // the factory returns null, which leaves them to Qt's other factories.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* widget = qobject_cast<HostWidget*>(object)) return new HostAccessible(widget);
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}

}  // namespace viewkit
