#pragma once

#include <functional>

#include <QObject>

class QWindow;

namespace kettlemoor {

// Watches the left and right presses inside this program and reports each one whose window the
// caller does not count as its own. Every press is passed on unchanged.
class QuickAskClicks : public QObject {
public:
    QuickAskClicks(std::function<bool(const QWindow*)> ours, std::function<void()> pressedElsewhere);
    ~QuickAskClicks() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const QWindow*)> ours_;
    std::function<void()> pressedElsewhere_;
};

}  // namespace kettlemoor
