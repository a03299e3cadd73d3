/*
 * Connects a ViewHost to a Qt widget. Qt events go to the host in widget points; the host signals
 * when it needs display and calls back through ScreenServices to place native editors and show
 * menus. Painting has two ways: straight from the host, or, with changesOnly_, into next_, which
 * is compared with shown_ and swapped with it so that only differing pixels are sent on. Editors
 * are matched to fields by identity, so an editor keeps its cursor and focus while the tree under
 * it is rebuilt.
 */
#include "ViewKit/Host/HostWidget.hpp"

#include "ViewKit/ChangedPixels.hpp"
#include "ViewKit/Host/HostAccessible.hpp"

#include <cmath>
#include <cstring>
#include <utility>

#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QWheelEvent>

namespace viewkit {
namespace {

QPalette editorPalette(const Environment& env, const QPalette& base) {
    QPalette p = base;
    // The background is transparent, so what the page paints under the field shows through the
    // editor.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Window, Qt::transparent);
    p.setColor(QPalette::Text, env.foreground.resolve(env));
    p.setColor(QPalette::PlaceholderText, Color::secondary.resolve(env));
    p.setColor(QPalette::Highlight, Color::accent.opacity(0.35).resolve(env));
    return p;
}

QString textOf(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->toPlainText();
    return {};
}

// A native editor is drawn over the whole page: where the scroll view or clip around its field
// hides the field, the editor is masked off, and hidden once none of it is left.
void clipEditor(QWidget& editor, const QRectF& visible) {
    // The visible part is in the editor's own coordinates and is rounded outwards: 12.5 visible
    // points of a 20 point high editor leave a mask 13 high. The mask is also cleared when nothing
    // is left, so an old one does not linger on the hidden editor.
    const QRect shown = visible.toAlignedRect() & editor.rect();
    editor.setVisible(!shown.isEmpty());
    if (shown.isEmpty() || shown == editor.rect()) editor.clearMask();
    else editor.setMask(shown);
}

}  // namespace

HostWidget::HostWidget(std::function<View()> body, Environment environment, platform::MainQueue* queue,
                       QWidget* parent)
    : QWidget(parent), host_(std::move(body), std::move(environment), queue) {
    HostAccessible::install();
    // Without tracking Qt sends moves only while a button is held, and the host would see no
    // hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    host_.setScreenServices(this);
    repaint_ = host_.needsDisplay.connect([this] {
        if (changesOnly_) {
            showChanges();
        } else {
            update();
        }
    });
}

void HostWidget::setRepaintsChangesOnly(bool on) {
    changesOnly_ = on;
    // Dropping the picture makes the next paint in this mode draw all of it, not compare with
    // something outdated.
    shown_ = QImage();
    update();
}

void HostWidget::drawNext() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The image is measured in pixels and painted in points: a widget of 200 by 100 at a ratio of
    // 2 gets 400 by 200 pixels. The buffer is reused while the size holds.
    if (next_.size() != pixels) next_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    next_.setDevicePixelRatio(ratio);
    // After a swap next_ still holds an older picture, which would show through wherever the host
    // paints nothing.
    next_.fill(Qt::transparent);
    QPainter painter(&next_);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    host_.paint(painter);
}

void HostWidget::drawNextWithin(const QRect& points) {
    // The copy below moves raw bytes, so both images must have the same size and format.
    if (next_.size() != shown_.size() || next_.format() != shown_.format()) next_ = QImage(shown_.size(), shown_.format());
    next_.setDevicePixelRatio(shown_.devicePixelRatio());
    std::memcpy(next_.bits(), shown_.constBits(), static_cast<std::size_t>(shown_.sizeInBytes()));
    QPainter painter(&next_);
    // Source mode replaces pixels. Filling with transparent in the normal mode would leave the old
    // ones as they are, and the new drawing would blend over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(points, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The host paints the whole tree; the clip is what keeps the pixels outside the rectangle as
    // copied.
    painter.setClipRect(points);
    host_.paint(painter);
}

void HostWidget::showChanges() {
    if (!isVisible()) {
        shown_ = QImage();  // drawn afresh when shown
        return;
    }
    drawNext();
    sendChanges();
}

void HostWidget::showChangesWithin(const QRect& within) {
    if (!changesOnly_) {
        update(within);
        return;
    }
    // At a whole-number scale the rectangle is whole pixels, cleared and drawn alike.
    const qreal ratio = devicePixelRatioF();
    // Falls back to the whole picture when the shown one is absent or does not fit the widget's
    // scale and size, and when a rebuild is due, since that may change pixels anywhere. At a ratio
    // of 1.5 the edge at point 3 falls on pixel 4.5, so clearing and drawing could blend there.
    if (!isVisible() || shown_.isNull() || shown_.devicePixelRatio() != ratio ||
        ratio != std::round(ratio) || shown_.deviceIndependentSize() != QSizeF(size()) || host_.needsRebuild()) {
        showChanges();
        return;
    }
    const QRect points = within & rect();
    if (points.isEmpty()) return;
    drawNextWithin(points);
    sendChanges();
}

void HostWidget::sendChanges() {
    // The region is in pixels of the images. When it is empty the pictures are alike and the swap
    // can be left out.
    const QRegion changed = changedPixels(shown_, next_);
    if (changed.isEmpty()) return;
    // Swapped before the region is sent on, because whoever paints it reads shown_.
    std::swap(shown_, next_);
    const qreal ratio = devicePixelRatioF();
    QRegion points;
    if (ratio == 1) {
        points = changed;
    } else {
        // Rounded outwards so that no changed pixel is missed: at a ratio of 2, pixels 5 to 7 span
        // points 2.5 to 4, which become points 2 and 3.
        for (const QRect& r : changed) points += QRectF(QPointF(r.topLeft()) / ratio, QSizeF(r.size()) / ratio).toAlignedRect();
    }
    if (changesGoTo_) {
        changesGoTo_(points);
    } else {
        update(points);
    }
}

void HostWidget::paintShown(QPainter& painter, const QRegion& region) {
    // Nothing usable is held, as on the first paint or after a resize, so the picture is drawn
    // whole and kept without being compared.
    if (shown_.isNull() || shown_.deviceIndependentSize() != QSizeF(size())) {
        drawNext();
        std::swap(shown_, next_);
    }
    // Rectangle by rectangle: Qt copies a picture under a clip of one rectangle directly, but
    // under a clip of many it blends span by span and, past 96 spans, on worker threads.
    for (const QRect& part : region) {
        painter.setClipRect(part);
        painter.drawImage(QPointF(), shown_);
    }
}

// The member host_ outlives this body, so it is told to stop calling a widget that is being
// destroyed.
HostWidget::~HostWidget() { host_.setScreenServices(nullptr); }

QWidget* HostWidget::editor(std::string_view explicitId) {
    host_.root();  // editors are placed when the tree is laid out
    // The field is the view the id names, or a view inside it.
    const std::string identity = "#" + std::string(explicitId);
    for (const auto& [key, editor] : editors_) {
        // The slash keeps ids with a common start apart: "name" finds "#name" and "#name/g" but
        // not "#name2".
        if (key == identity || key.starts_with(identity + "/")) return editor.widget;
    }
    return nullptr;
}

QSize HostWidget::sizeHint() const {
    // Measuring may build the tree, hence the cast. The size is rounded up, so that content 100.2
    // wide gets 101 and not 100.
    const QSizeF s = const_cast<ViewHost&>(host_).fittingSize();
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void HostWidget::placeEditors(const std::vector<EditorSpec>& specs) {
    // Editors found again move from editors_ to kept, so what remains in editors_ after the loop
    // are those whose fields are gone.
    std::map<std::string, Editor, std::less<>> kept;
    const Environment& env = host_.environment();
    for (const EditorSpec& spec : specs) {
        Editor editor;
        if (auto it = editors_.find(spec.identity); it != editors_.end()) {
            editor = it->second;
            editors_.erase(it);
        }
        const std::string current = spec.get();
        const QString text = QString::fromStdString(current);
        if (!editor.widget) {
            if (spec.multiline) {
                auto* plain = new QPlainTextEdit(this);
                plain->setFrameShape(QFrame::NoFrame);
                plain->setPlainText(text);
                // The handler holds the shared reports, not the functions of this spec: a later
                // placement puts new functions into the same object, and the connection made here
                // then calls those.
                QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [this, plain, reports = editor.reports] {
                    if (!reports->set) return;
                    reports->set(plain->toPlainText().toStdString());
                    host_.invalidate();
                });
                editor.widget = plain;
            } else {
                auto* line = new QLineEdit(this);
                line->setFrame(false);
                line->setText(text);
                // This signal comes from the user's edits only, so a setText during placement is
                // not reported back to the model.
                QObject::connect(line, &QLineEdit::textEdited, line, [this, reports = editor.reports](const QString& t) {
                    if (!reports->set) return;
                    reports->set(t.toStdString());
                    host_.invalidate();
                });
                // Sent on Return and when the field loses focus, which is when the model gets its
                // commit.
                QObject::connect(line, &QLineEdit::editingFinished, line, [this, reports = editor.reports] {
                    if (!reports->commit) return;
                    reports->commit();
                    host_.invalidate();
                });
                editor.widget = line;
            }
        } else if (textOf(editor.widget) != text && (!editor.widget->hasFocus() || current != editor.placed)) {
            // The model changed the text: while the user was elsewhere, or on its own while the user
            // is in the field (a question sent empties it). What the user types stays as typed.
            if (auto* line = qobject_cast<QLineEdit*>(editor.widget)) line->setText(text);
            if (auto* plain = qobject_cast<QPlainTextEdit*>(editor.widget)) plain->setPlainText(text);
        }
        // Tells a change by the model from typing at the next placement. If the model holds "1"
        // and the user types "1.", which it still stores as "1", the text equals the last placed
        // one and the focused field keeps "1."; if the model then becomes empty, it differs and
        // the field is emptied.
        editor.placed = current;
        if (auto* line = qobject_cast<QLineEdit*>(editor.widget)) {
            line->setPlaceholderText(QString::fromStdString(spec.placeholder));
            line->setEchoMode(spec.secure ? QLineEdit::Password : QLineEdit::Normal);
        }
        *editor.reports = {spec.set, spec.commit};
        // Follows the renewal of the reports: disabling or hiding an editor can take its focus,
        // and the commit this sends must reach the current functions.
        editor.widget->setFont(spec.font.qfont());
        editor.widget->setPalette(editorPalette(env, palette()));
        editor.widget->setEnabled(spec.enabled);
        // Set inside the field's frame: one at (10, 10) sized 200 by 24 gives an editor at (15,
        // 12) sized 190 by 20.
        const QRect place = spec.frame.adjusted(5, 2, -5, -2).toAlignedRect();
        editor.widget->setGeometry(place);
        // The visible part comes in widget points and is moved to the editor's origin, where the
        // mask is measured.
        clipEditor(*editor.widget, spec.visible.translated(-place.topLeft()));
        kept.emplace(spec.identity, editor);
    }
    for (auto& [identity, gone] : editors_) {
        *gone.reports = {};  // its field left the page
        // Deleted later because placement can run inside one of this editor's own signals, when a
        // report leads to a repaint at once. The emptied reports make signals until then do
        // nothing.
        gone.widget->deleteLater();
    }
    editors_ = std::move(kept);
}

void HostWidget::showMenu(const std::vector<MenuItem>& items, const QRectF& below) {
    QMenu menu(this);
    for (const MenuItem& item : items) {
        QAction* action = menu.addAction(QString::fromStdString(item.title));
        action->setCheckable(true);
        action->setChecked(item.checked);
        // Each entry keeps its own copy of the action and is followed by an invalidate, so the
        // page shows what the action changed.
        QObject::connect(action, &QAction::triggered, &menu, [this, run = item.action] {
            run();
            host_.invalidate();
        });
    }
    // Blocks until the menu closes while other events go on, so the tree may be rebuilt meanwhile;
    // the items passed in must not belong to it.
    menu.exec(mapToGlobal(below.bottomLeft().toPoint()));
}

bool HostWidget::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const std::string text = host_.helpAt(help->pos());
        // Moving from a view with help to one without takes the old tip away.
        if (text.empty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), QString::fromStdString(text), this);
        return true;
    }
    return QWidget::event(e);
}

void HostWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (changesOnly_) {
        paintShown(painter, event->region());
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    host_.paint(painter);
}

void HostWidget::resizeEvent(QResizeEvent*) {
    host_.setSize(size());
    host_.root();  // lays out now, so editors follow their fields
}
void HostWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) host_.pointerDown(e->position());
    // An ignored press goes on to the parent widget, which may have a menu of its own.
    if (e->button() == Qt::RightButton && !host_.secondaryClick(e->position())) e->ignore();
}
void HostWidget::mouseMoveEvent(QMouseEvent* e) { host_.pointerMove(e->position()); }
void HostWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) host_.pointerUp(e->position());
}
// A point outside the widget, so that the hovered view is let go when the pointer leaves.
void HostWidget::leaveEvent(QEvent*) { host_.pointerMove({-1, -1}); }
void HostWidget::wheelEvent(QWheelEvent* e) {
    // Pixel deltas from touchpads; otherwise 120 units a notch, 40 points a notch.
    const QPointF delta = !e->pixelDelta().isNull() ? QPointF(e->pixelDelta()) : QPointF(e->angleDelta()) / 3.0;
    // A turn that no scroll view takes is left to the widget around this one.
    if (!host_.wheel(e->position(), delta)) e->ignore();
}
void HostWidget::keyPressEvent(QKeyEvent* e) {
    // The host is asked only for a key that matches, and a match nobody takes still reaches
    // QWidget: Escape without a view for it is handled as if the host had not been asked.
    const bool handled = (e->key() == Qt::Key_Escape && host_.key(Key::escape)) ||
                         ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && host_.key(Key::enter)) ||
                         (e->key() == Qt::Key_Space && host_.key(Key::space)) ||
                         (e->matches(QKeySequence::Undo) && host_.key(Key::undo));
    // A shortcut's action changes the page as a click does: it is drawn again, fields included.
    if (handled) host_.invalidate();
    else QWidget::keyPressEvent(e);
}

// A drag is taken over drop areas only; what it carries is for the area to judge on the drop, so
// that it can say why it refuses.
void HostWidget::dragEnterEvent(QDragEnterEvent* e) {
    // Qt sends moves and the drop only to a widget that accepted the enter event, and the answer
    // is given again for each position.
    if (host_.takesDrop(e->position())) e->acceptProposedAction();
    else e->ignore();
}

void HostWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (host_.takesDrop(e->position())) e->acceptProposedAction();
    else e->ignore();
}

void HostWidget::dropEvent(QDropEvent* e) {
    // The host's answer decides: a drop the area refuses is reported to the drag's source as not
    // accepted.
    if (host_.drop(e->position(), *e->mimeData())) e->acceptProposedAction();
    else e->ignore();
}

}  // namespace viewkit
