#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QImage>
#include <QWidget>

#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {

// A Qt widget that shows a view tree: it paints the host, routes clicks, the wheel and keys to
// it, and places real Qt editors over text fields and pop-up menus under menu pickers.
class HostWidget : public QWidget, public ScreenServices {
    Q_OBJECT

public:
    HostWidget(std::function<View()> body, Environment environment, platform::MainQueue* queue,
               QWidget* parent = nullptr);
    ~HostWidget() override;

    ViewHost& host() { return host_; }
    // The editor over the text field with this explicit id, if there is one.
    QWidget* editor(std::string_view explicitId);
    QSize sizeHint() const override;
    // For a picture that animates: each change is drawn off screen first and only the pixels
    // that differ from what is shown are painted again; a change that leaves every pixel as it
    // was sends nothing to the screen, and nothing is drawn while the widget is hidden.
    void setRepaintsChangesOnly(bool on);
    // Where those changes go, as regions of the widget's points: to update() unless set. A window
    // that paints past Qt's backing store takes them and paints them with paintShown.
    void setChangesGoTo(std::function<void(const QRegion&)> repaint) { changesGoTo_ = std::move(repaint); }
    // Like a change of the whole picture, but one known to leave every pixel outside the rectangle
    // (in the widget's points) as shown: the tree as built is drawn again only inside it. With
    // nothing shown yet, or a rebuild pending, the whole picture is drawn.
    void showChangesWithin(const QRect& within);
    // What the screen holds of the picture, in a region of the widget.
    void paintShown(QPainter& painter, const QRegion& region);

    void placeEditors(const std::vector<EditorSpec>& editors) override;
    void showMenu(const std::vector<MenuItem>& items, const QRectF& below) override;

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void showChanges();
    // The host drawn into next_, sized for the widget.
    void drawNext();
    // next_ made shown_ again but for the rectangle (in points), drawn afresh there.
    void drawNextWithin(const QRect& points);
    // Sends what differs between shown_ and next_ and makes next_ the shown picture.
    void sendChanges();

    // What the editor reports to, renewed at each placement; shared with the editor's signal
    // handlers, so a focus lost while the editors are being placed still reaches the field.
    struct Reports {
        std::function<void(std::string)> set;
        std::function<void()> commit;
    };
    struct Editor {
        QWidget* widget = nullptr;
        std::shared_ptr<Reports> reports = std::make_shared<Reports>();
        // The model's text when the editor was last placed.
        std::string placed;
    };
    ViewHost host_;
    std::map<std::string, Editor, std::less<>> editors_;
    platform::Subscription repaint_;
    bool changesOnly_ = false;
    std::function<void(const QRegion&)> changesGoTo_;
    QImage shown_;  // what the screen holds, with changesOnly_
    QImage next_;
};

}  // namespace viewkit
