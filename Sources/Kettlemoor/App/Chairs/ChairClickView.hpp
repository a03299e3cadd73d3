#pragma once

#include <functional>

#include <QAbstractButton>

#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"

namespace kettlemoor {

// What takes the chair panel's clicks: a button to screen readers, named after the chair, that
// hands every left press, left drag, left release and right press to onMouse in global points.
class ChairClickView final : public QAbstractButton {
public:
    explicit ChairClickView(QWidget* parent = nullptr);

    std::function<void(const HotspotPanel::MouseEvent&)> onMouse = [](const HotspotPanel::MouseEvent&) {};

protected:
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void send(HotspotPanel::MouseEvent::Type type, const QMouseEvent& event);
};

}  // namespace kettlemoor
