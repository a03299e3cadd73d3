/*
 * Keeps a map of note windows in step with the store's notes, matched by id. A change in the store
 * pokes a zero-delay debouncer, and sync() then creates, updates or drops windows. start() must
 * run before the board follows anything; addNote() calls it itself, so a note can be added first.
 * Messages about the store's troubles pass through the two callbacks, either of which may be left
 * out.
 */
#include "Kettlemoor/UI/Office/StickyBoard.hpp"

#include <set>

#include <QMessageBox>
#include <QPushButton>

#include "Desktop/Screens.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Office/StickyNotice.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

// Blocks until the box is answered. Only the tear button gives true, so cancelling or closing the
// box keeps the note.
bool askToTear() {
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(tessel::L("브램블윅")));
    box.setIcon(QMessageBox::NoIcon);
    box.setText(QString::fromStdString(tessel::L("이 포스트잇을 뗄까요?")));
    box.setInformativeText(QString::fromStdString(tessel::L("적어 둔 메모도 함께 지워져요.")));
    QPushButton* tear = box.addButton(QString::fromStdString(tessel::L("떼기")), QMessageBox::DestructiveRole);
    box.addButton(QString::fromStdString(tessel::L("취소")), QMessageBox::RejectRole);
    // The note windows stay on top themselves, so the box needs the same flag or it could open
    // beneath them.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return box.clickedButton() == tear;
}

}  // namespace

// Nothing is shown or watched yet; that waits for start().
StickyBoard::StickyBoard(StickyStore& store, platform::MainQueue& queue, StickyWindow::Desk desk, Tell tell, Tell over)
    : store_(store),
      queue_(queue),
      desk_(std::move(desk)),
      tell_(std::move(tell)),
      over_(std::move(over)),
      changed_(queue, 0, [this] { sync(); }) {}

StickyBoard& StickyBoard::shared() {
    // Never destroyed: its note windows cannot be taken down once the application has gone.
    static auto* const board =
        new StickyBoard(StickyStore::shared(), platform::MainQueue::shared(),
                        {.space = []() -> const desktop::ScreenSpace& { return desktop::Screens::shared().space(); },
                         .typed = [](const desktop::Rect& note) { CursorBuddy::shared().typeAlong(note); },
                         .confirmTear = askToTear},
                        [](const StickyStore::Trouble& trouble) { StickyNotice::tell(trouble, SpeechBubbleCenter::shared()); },
                        [](const StickyStore::Trouble& trouble) { StickyNotice::withdraw(trouble, SpeechBubbleCenter::shared()); });
    return *board;
}

void StickyBoard::start() {
    // A second call must not connect or report again, since addNote() calls this every time.
    if (started_) return;
    started_ = true;
    changed_.watch(store_.willChange);
    if (tell_) {
        // What was found on reading is told once here; the connection after it covers later
        // failures. The check on tell_ matters because calling an empty std::function throws.
        if (const auto& found = store_.found()) tell_(*found);
        troubles_ = store_.saveFailed.connect([this](const StickyStore::Trouble& trouble) { tell_(trouble); });
    }
    if (over_) recovered_ = store_.savedAgain.connect([this](const StickyStore::Trouble& trouble) { over_(trouble); });
    sync();
}

void StickyBoard::addNote() {
    const auto& screens = desk_.space().screens();
    if (screens.empty()) return;
    // No id comes back when the store adds nothing, and then no window is touched.
    const auto id = store_.add(screens.front().visibleFrame);
    if (!id) return;
    start();
    // The store's notice is handled only on a later turn, and start() returns early once started.
    // Syncing here makes sure the new window exists for the lookup below.
    sync();
    if (const auto found = windows_.find(*id); found != windows_.end()) found->second->present();
}

void StickyBoard::sync() {
    // This pass covers whatever change was pending, so a queued one would only repeat it.
    changed_.cancel();
    std::set<std::string> present;
    for (const auto& note : store_.notes()) {
        present.insert(note.id);
        // An unknown id gets an empty slot here, which marks the note as new and is filled at
        // once.
        auto& window = windows_[note.id];
        if (!window) {
            window = std::make_unique<StickyWindow>(store_, note.id, queue_, desk_);
            window->show();
        } else {
            window->follow();
        }
    }
    // Erasing an entry destroys its window, which is how a note torn off leaves the desktop.
    std::erase_if(windows_, [&present](const auto& entry) { return !present.contains(entry.first); });
}

}  // namespace kettlemoor
