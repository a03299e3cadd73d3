/*
 * Holds the office board in one tool window that is built on the first show() and reused after
 * that. The board's signals make the host widget rebuild its content, so a later show() only has
 * to bring the window forward.
 */
#include "Kettlemoor/UI/Office/OfficeBoardPanel.hpp"

#include <QVBoxLayout>
#include <QWidget>

#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/UI/Office/OfficeBoardView.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor::OfficeBoardPanel {
namespace {

constexpr int kBoardWidth = 360;
constexpr double kBoardPadding = 14;

// A utility window around the board; closing only hides it.
class Board final : public QWidget {
public:
    Board() : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setWindowTitle(QString::fromStdString(tessel::L("가상 오피스")));
        setAttribute(Qt::WA_DeleteOnClose, false);
        // The width is fixed and the height follows the content, as the number of desk rows
        // varies. Padding lies inside the frame, which leaves 360 - 2 * 14 = 332 for the board.
        auto* host = new viewkit::HostWidget([this] { return board_.body().padding(kBoardPadding).frame(kBoardWidth, std::nullopt); },
                                             {}, &platform::MainQueue::shared(), this);
        for (platform::Signal<>* redraw : board_.redraws()) host->host().observe(*redraw);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
    }

private:
    OfficeBoardView board_;
};

QWidget*& panel() {
    static QWidget* board = nullptr;
    return board;
}

}  // namespace

void show() {
    QWidget*& board = panel();
    if (!board) {
        board = new Board;
        // Sized before centring, so that the position is worked out from the size the content
        // needs.
        board->adjustSize();
        desktop::centreOnScreen(*board);
    }
    board->show();
    board->raise();
    board->activateWindow();
}

// Null until the first show().
QWidget* window() { return panel(); }

}  // namespace kettlemoor::OfficeBoardPanel
