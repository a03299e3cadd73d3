/*
 * Keeps one top-level Qt window behind a file-level pointer. open() makes the window if needed,
 * calls freshContent() when it is new or not visible, then brings it to the front. Each rebuild
 * pairs a DayTimelineView with a HostWidget that draws it and observes both the shared DriftCenter
 * and the view.
 */
#include "Kettlemoor/UI/Day/DayWindow.hpp"

#include <memory>

#include <QVBoxLayout>
#include <QWidget>

#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/UI/Day/DayTimelineView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor::DayWindow {

namespace {

class TimelineWindow final : public QWidget {
public:
    TimelineWindow() {
        setWindowTitle(QString::fromStdString(tessel::L("하루 기록")));
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
        // Closing must only hide the window, because open() goes on using the same pointer.
        setAttribute(Qt::WA_DeleteOnClose, false);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        resize(600, 700);
        desktop::centreOnScreen(*this);
    }

    void freshContent() {
        // The old host goes first, since its builder holds a raw pointer to the view that is
        // replaced below. On the first call host_ is null and delete does nothing.
        delete host_;
        DriftCenter& center = DriftCenter::shared();
        view_ = std::make_unique<DayTimelineView>(center, std::nullopt, true);
        host_ = new viewkit::HostWidget([view = view_.get()] { return view->body(); }, viewkit::Environment{}, &center.queue(), this);
        host_->host().observe(center.didChange);
        host_->host().observe(view_->changed);
        layout_->addWidget(host_);
    }

private:
    QVBoxLayout* layout_ = nullptr;
    viewkit::HostWidget* host_ = nullptr;
    std::unique_ptr<DayTimelineView> view_;
};

TimelineWindow* window = nullptr;  // kept for the life of the process once made

}  // namespace

void open() {
    if (!window) {
        window = new TimelineWindow();
        window->freshContent();
    } else if (!window->isVisible()) {
        window->freshContent();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace kettlemoor::DayWindow
