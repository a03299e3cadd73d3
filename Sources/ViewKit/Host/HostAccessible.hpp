#pragma once

#include <vector>

#include <QAccessibleWidget>

namespace viewkit {

class HostWidget;

// The host widget on the Qt accessibility tree: its children are the page's buttons, controls
// and texts, with their names, values and press actions.
class HostAccessible final : public QAccessibleWidget {
public:
    explicit HostAccessible(HostWidget* widget);
    ~HostAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Installs the factory that makes these for host widgets; once per process.
    static void install();

private:
    void refresh() const;
    HostWidget* host() const;
    mutable std::uint64_t generation_ = ~std::uint64_t(0);
    mutable std::vector<QAccessible::Id> items_;
};

}  // namespace viewkit
