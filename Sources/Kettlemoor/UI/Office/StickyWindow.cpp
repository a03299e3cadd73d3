/*
 * Puts one stored note on the desktop as a widget with two layers: a host that draws the note and
 * a text editor over its paper. The window keeps only the note's id and looks the note up again
 * when it needs it. Band clicks and the end of a drag change the store, and the board then calls
 * follow() to bring the window in line. Text goes the other way only: it is read from the store
 * once, at construction, and afterwards saved from the editor through a debouncer.
 */
#include "Kettlemoor/UI/Office/StickyWindow.hpp"

#include <cmath>

#include <QGuiApplication>
#include <QPalette>
#include <QPlainTextEdit>

#include "Desktop/Windows/OwnWindows.hpp"
#include "Kettlemoor/UI/Office/StickyNoteView.hpp"
#include "TesselCore/Text/Text.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {

namespace {

// Keeps the editor clear of the paper's rounded corners and edges.
constexpr double kPaperInset = 6;

// Qt's lightness runs from 0 to 255, so a window colour in the darker half counts as dark.
bool darkDesktop() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

// Rounds to the nearest pixel where a plain cast would cut off: 99.6 becomes 100, not 99.
QRect qtRect(const desktop::Rect& r) {
    return QRect(int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.width)), int(std::lround(r.height)));
}

}  // namespace

StickyWindow::StickyWindow(StickyStore& store, std::string id, platform::MainQueue& queue, Desk desk)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      store_(store), id_(std::move(id)), desk_(std::move(desk)), save_(queue, platform::Debouncer::save(), [this] { saveText(); }) {
    // Lets the desktop show through around the rounded corners and under the shadow in the margin.
    setAttribute(Qt::WA_TranslucentBackground);
    // Notes shown at launch stay behind the user's work; present() is the one that takes the keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The character keeps off the note as off the program's other windows; the shadow is not the note.
    desktop::countAsWorkedIn(*this, int(margin));
    const auto environment =
        viewkit::Environment::forAppearance(darkDesktop() ? viewkit::Appearance::dark : viewkit::Appearance::light);
    const StickyNoteView::Actions actions{
        .fold = [this] { store_.change(id_, [](StickyNote& n) { n.folded = !n.folded; }); },
        .recolor = [this](StickyColor color) { store_.change(id_, [color](StickyNote& n) { n.color = color; }); },
        .tear = [this] { tear(); },
        .drag = {[this](QPointF at) { pressedAt_ = at; }, [this](QPointF at) { dragged(at); },
                 [this](QPointF) { dropped(); }},
    };
    host_ = new viewkit::HostWidget(
        [this, actions] {
            // The note may already be gone from the store while this window still stands, so a
            // default note is drawn instead of reading an empty optional.
            return StickyNoteView(note().value_or(StickyNote{}), actions).body().padding(margin);
        },
        environment, &queue, this);
    // Redraws the band and paper on a store change; the window's own place and size are left to
    // follow().
    host_->host().observe(store_.willChange);

    // A child of the host, so it lies over the drawn paper and Qt deletes it with the host.
    editor_ = new QPlainTextEdit(host_);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setFont(viewkit::Font::system(StickyNoteView::fontSize).qfont());
    editor_->setPlaceholderText(QString::fromStdString(StickyNoteView::placeholder()));
    QPalette palette = editor_->palette();
    // The editor paints no background of its own, here or in its viewport below, so the paper's
    // colour shows through.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, StickyNoteView::ink());
    QColor faint = StickyNoteView::ink();
    faint.setAlphaF(0.4f);
    palette.setColor(QPalette::PlaceholderText, faint);
    editor_->setPalette(palette);
    editor_->viewport()->setAutoFillBackground(false);
    if (const auto stored = note()) editor_->setPlainText(QString::fromStdString(stored->text));
    // Connected after the stored text is in, so that only the user's typing counts.
    QObject::connect(editor_, &QPlainTextEdit::textChanged, editor_, [this] { edited(); });
    // Needs both host_ and editor_, so it comes last.
    follow();
}

StickyWindow::~StickyWindow() = default;

std::optional<StickyNote> StickyWindow::note() const {
    for (const auto& stored : store_.notes()) {
        if (stored.id == id_) return stored;
    }
    return std::nullopt;
}

// note.y is the top edge in global points, where y grows upwards, so the height is subtracted to
// reach the bottom. A note at (100, 500) gives {100, 320, 220, 180} open and {100, 474, 220, 26}
// folded: folding keeps the top at 500.
desktop::Rect StickyWindow::noteFrame(const StickyNote& note) {
    const double height = note.folded ? StickyNoteView::bandHeight : StickyNoteView::height;
    return {note.x, note.y - height, StickyNoteView::width, height};
}

// The open note above gives the window {92, 312, 236, 196}.
desktop::Rect StickyWindow::windowFrame(const StickyNote& note) {
    const desktop::Rect inner = noteFrame(note);
    return {inner.x - margin, inner.y - margin, inner.width + 2 * margin, inner.height + 2 * margin};
}

void StickyWindow::follow() {
    const auto stored = note();
    // A note already removed leaves the window as it is until the board drops it.
    if (!stored) return;
    const QRect frame = qtRect(desk_.space().toDesktop(windowFrame(*stored)));
    // Skips the call when nothing moved, as when only the colour or text changed.
    if (geometry() != frame) setGeometry(frame);
    host_->setGeometry(0, 0, frame.width(), frame.height());
    placeEditor(stored->folded);
}

void StickyWindow::placeEditor(bool folded) {
    editor_->setVisible(!folded);
    const double top = margin + StickyNoteView::bandHeight;
    // In window coordinates the band ends at 8 + 26 = 34, so the editor starts at (14, 36) and
    // measures 208 by 146. It ends at 182, 6 short of the paper's edge at 188.
    editor_->setGeometry(qtRect({margin + kPaperInset, top + 2, StickyNoteView::width - 2 * kPaperInset,
                                 StickyNoteView::height - StickyNoteView::bandHeight - kPaperInset - 2}));
}

void StickyWindow::present() {
    show();
    raise();
    activateWindow();
    // A folded note has its editor hidden, so there is nothing to give the keys to.
    if (editor_->isVisible()) editor_->setFocus();
}

// The save waits for the debouncer, while the typing callback runs at once for every change.
void StickyWindow::edited() {
    save_.poke();
    if (const auto stored = note()) desk_.typed(noteFrame(*stored));
}

void StickyWindow::saveText() {
    const std::string text = editor_->toPlainText().toStdString();
    store_.change(id_, [&text](StickyNote& n) { n.text = text; });
}

void StickyWindow::tear() {
    // Reads the editor rather than the store, which can lag behind by an unsaved edit. A note with
    // only blanks is torn off without asking.
    if (!tessel::text::trimmed(editor_->toPlainText().toStdString()).empty() && !desk_.confirmTear()) return;
    // A save still waiting would otherwise come due for a note that has been removed.
    save_.cancel();
    // The store's notice takes this window down; nothing of it is touched afterwards.
    store_.remove(id_);
}

void StickyWindow::dragged(QPointF at) {
    // The band moves with the pointer, so the press point stays under it.
    move(pos() + (at - pressedAt_).toPoint());
}

// Undoes windowFrame(): the top edge less the margin and the left edge plus it. A window at {92,
// 312, 236, 196} has its top at 508, which stores (100, 500) again. Using the top edge makes this
// hold for folded and open notes alike.
void StickyWindow::dropped() {
    const desktop::Rect global = desk_.space().toGlobal(
        desktop::Rect{double(x()), double(y()), double(width()), double(height())});
    const double top = global.maxY() - margin;
    const double left = global.x + margin;
    store_.change(id_, [left, top](StickyNote& n) {
        n.x = left;
        n.y = top;
    });
}

}  // namespace kettlemoor
