#pragma once

#include <functional>

#include <QWidget>

#include "Kettlemoor/Social/FriendRoom/RoomPanel.hpp"

namespace kettlemoor {

// Takes every mouse event inside a seat's panel, so that nothing beneath it receives the mouse,
// and hands it to onMouse with the location in global points. The panel never takes the focus,
// so a click acts while the program is not active.
class RoomClickView : public QWidget {
    Q_OBJECT

public:
    explicit RoomClickView(QWidget* parent);

    std::function<void(const RoomMouse&)> onMouse = [](const RoomMouse&) {};

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void pass(RoomMouse::Kind kind, const QMouseEvent& event, int clicks);
};

}  // namespace kettlemoor
