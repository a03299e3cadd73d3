#pragma once

#include <functional>
#include <memory>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/OverlayWindow.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {
class ViewHost;
}

namespace desktop {

// A floating panel above other windows that shows one bubble-like view at its own size and
// catches the clicks and the hover on it, also while the program is not active.
class BubbleWindow final : public OverlayWindow {
public:
    BubbleWindow();
    ~BubbleWindow() override;

    // Shows the view; `place` turns the view's size into the panel's origin in global points.
    void present(viewkit::View view, const std::function<Point(Size)>& place);
    // Places the shown view again (its anchor moved).
    void replace(const std::function<Point(Size)>& place);
    Size contentSize() const { return size_; }

    // A click released inside the panel; the pointer entering (true) and leaving (false).
    std::function<void()> onClick = [] {};
    std::function<void(bool)> onHover = [](bool) {};

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::unique_ptr<viewkit::ViewHost> host_;
    viewkit::View view_;
    Size size_;
};

}  // namespace desktop
