#pragma once

#include <cstdint>
#include <vector>

#include <QRegion>
#include <QWidget>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/WindowCanvas.hpp"

namespace desktop {

// A borderless desktop window that never takes the focus, shows on every workspace, stays out of
// the taskbar and pager, and is shown without activating the program. Characters float above
// normal windows; the rug lies just above the desktop, below them. Its frame is in global points.
// Clicks reach it only inside its input region; everywhere else they pass to what lies below.
class OverlayWindow : public QWidget {
    Q_OBJECT

public:
    // aboveAll floats over every window, full-screen ones too, and is left out of the window
    // manager's care: a moving character's every step then goes to the server alone, where a
    // managed window's move is a round through the window manager and its frame.
    enum class Layer { aboveWindows, aboveDesktop, aboveAll };

    explicit OverlayWindow(Layer layer, QWidget* parent = nullptr);

    Layer layer() const { return layer_; }
    void setLayer(Layer layer);

    // Moves and resizes only when the frame differs from the current one.
    void setFrame(const Rect& global);
    Rect frame() const { return frame_; }

    // Lets the window be larger than its frame, reaching above and to the right of it, so that a
    // frame whose size changes by a few points every tick only moves the window: each resize
    // reallocates the backing store, repaints and waits on the server. Content placed from the
    // bottom-left corner (contentHeight) stays where the frame puts it.
    void setSizeSlack(bool on) { slack_ = on; }
    // The height that content points are flipped over: the window's own height with slack, else
    // the frame's.
    double contentHeight() const;

    // Shows the window without activating it and marks it sticky and out of taskbar and pager.
    void showWithoutActivating();
    void setVisible(bool visible) override;
    // Puts the window on top of its layer, or directly above another window (an X11 window id).
    void raiseInLayer();
    void stackAbove(WId sibling);

    // The area that takes the pointer, in the window's own Qt pixels (origin top left).
    void setInputRegion(const QRegion& local);
    // The same from rectangles in content points with the origin at the bottom left.
    void setInputRects(const std::vector<Rect>& content);
    void setInputEverywhere();
    const QRegion& inputRegion() const { return input_; }

    // Without a compositing manager transparent pixels show black, so painted windows cut their
    // visible outline with this shape instead; with one, the shape is cleared and alpha is used.
    void setPaintedShape(const QRegion& local);

    // Whether a compositing manager runs now (someone owns _NET_WM_CM_S0).
    static bool compositing();

    // Draws the part of the window (in its own Qt pixels) with drawContent and puts it on screen
    // past Qt's backing store, when the X11 batch that lives ends, else once the event being
    // handled is done: parts asked for until then are drawn together. A window that is not on screen, or on a server that shares no memory, is
    // updated through Qt.
    void repaintDirectly(const QRegion& dirty);

protected:
    // What repaintDirectly draws, the painter clipped to `dirty`; a window that uses it paints the
    // same in its paintEvent.
    virtual void drawContent(QPainter&, const QRegion& /*dirty*/) {}

    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;

private:
    void applyInputShape();
    bool movedNatively(const QRect& room);
    void reportMoves(bool report);
    void applyWindowStates();
    void paintDirty();

    Layer layer_;
    Rect frame_{0, 0, 0, 0};
    bool framed_ = false;
    bool slack_ = false;
    QRect placed_;  // where a window with slack was last put, which Qt may not know
    // What Qt asks the server to report of its native window, looked up once per window, and the
    // window whose moves go unreported.
    std::uint32_t eventsOf_ = 0, qtEvents_ = 0;
    std::uint32_t unreported_ = 0;
    QRegion input_;
    std::vector<QRect> inputRects_;  // what setInputRects made input_ from, if it did
    // The native window and the same-size frames around it, found once per mapping: looking them
    // up takes round trips to the server, and the shape changes with every frame of a moving pet.
    std::vector<std::uint32_t> shaped_;
    WindowCanvas canvas_;
    QRegion dirty_;            // what repaintDirectly has yet to draw
    bool paintedNow_ = false;  // the screen holds pixels that Qt's backing store has not
};

}  // namespace desktop
