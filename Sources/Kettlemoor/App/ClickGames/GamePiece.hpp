#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <QImage>
#include <QWidget>

#include "Desktop/Geometry.hpp"
#include "Desktop/Windows/OverlayWindow.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Kit/MarkColor.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"

class QVariantAnimation;

namespace kettlemoor {

struct GameDesk;

// The picture of a game piece: an image drawn in a box of `size` points whose anchor sits at
// `position` (panel points, origin bottom left, y up), mirrored and turned about that point.
struct PieceArt {
    QImage image;
    desktop::Size size;
    desktop::Point position;
    // The point of the box placed at `position`, as fractions of its size.
    desktop::Point anchor{0.5, 0};
    bool mirrored = false;
    double rotation = 0;  // radians, counter-clockwise
    bool smooth = false;
};

class GamePiece;
class GamePanel;

// The picture view filling a game panel: it paints its piece and hands the left presses, drags
// and releases and the right presses to the panel's onMouse, in global points.
class GameView final : public QWidget {
public:
    GameView(GamePiece& piece, GamePanel& panel);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    GamePiece& piece_;
    GamePanel& panel_;
};

// The window of a game piece: borderless, never focused, above normal windows on every workspace;
// clicks pass through it unless its piece takes the mouse.
class GamePanel final : public desktop::OverlayWindow {
public:
    explicit GamePanel(GamePiece& piece);
    GameView& view() { return *view_; }

    // Receives the view's mouse events; none lets the pointer pass through (set at the piece's
    // making).
    std::function<void(const HotspotPanel::MouseEvent&)> onMouse;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    GameView* view_;
};

// One window of a click game with one picture in it, clipped to the window.
class GamePiece {
public:
    using OnMouse = std::function<void(const HotspotPanel::MouseEvent&)>;

    // Not shown until placed; without onMouse the pointer passes through.
    explicit GamePiece(platform::MainQueue& queue, OnMouse onMouse = {});
    ~GamePiece();
    GamePiece(const GamePiece&) = delete;
    GamePiece& operator=(const GamePiece&) = delete;

    GamePanel& panel() { return *panel_; }
    const PieceArt& art() const { return art_; }
    void setArt(PieceArt art);

    // Moves the panel only when the frame differs.
    void setFrame(const desktop::Rect& frame);
    desktop::Rect frame() const { return panel_->frame(); }
    // Shows the panel without activating the program when it is hidden.
    void show();
    // Puts the panel above the other pieces.
    void raise();
    void hide();
    bool visible() const;
    double backingScale() const;

    // Places the picture's bottom at height y in the panel, rising or falling from `from` over the
    // seconds with an ease-out; with no start, no time or `still` it jumps there.
    void slide(double y, std::optional<double> from, double seconds, bool still);
    bool sliding() const;
    // Floats a short text over a rectangle of the panel (panel points, origin bottom left).
    void mark(std::string_view text, MarkColor color, const desktop::Rect& over, bool still);
    const MarkLayer& marks() const { return *marks_; }

    // The picture as the panel draws it now, at one pixel per point (for checks).
    QImage grab() const;

private:
    friend class GameView;
    void paint(QPainter& painter) const;

    platform::MainQueue& queue_;
    std::unique_ptr<GamePanel> panel_;
    std::unique_ptr<MarkLayer> marks_;
    PieceArt art_;
    QVariantAnimation* slide_ = nullptr;
    platform::Cancellable markTimer_;
};

// True when the event opened the game's right-click menu (a right press, or a left press with
// Control): the game then ignores it.
bool menuClick(const HotspotPanel::MouseEvent& event, const GameDesk& desk);

}  // namespace kettlemoor
