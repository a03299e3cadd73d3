/*
 * Hosts one friend's chat view in a Qt tool window and passes window events on to it. The host
 * widget builds its content from the view's body and observes the signals that body depends on.
 * Drops and the paste key go to the view, which decides whether the friend can take them. Closing
 * ends the talk first and tells the owner last.
 */
#include "Kettlemoor/UI/Photo/FriendChatPanel.hpp"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "Desktop/Windows/WindowCentre.hpp"
#include "Kettlemoor/App/Play/NetPlay.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 420;

}  // namespace

// The bus, chat, photos and queue are kept by reference and must outlive the panel. The line
// sender holds its own copy of the friend's id.
FriendChatPanel::FriendChatPanel(const SocialFriend& pal, SocialBus& bus, SocialChat& chat, PhotoTransfer& photos,
                                 platform::MainQueue& queue, std::function<void()> closed, FriendChatView::Voice voice)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      view_(pal.id, bus, chat, photos, [&bus, id = pal.id](const std::string& line) { return bus.chat(line, id); },
            voice),
      queue_(queue), closed_(std::move(closed)) {
    setWindowTitle(QString::fromStdString(pal.nickname));
    view_.games = {NetPlay::available,
                   [](const std::string& id, NetGame game) { NetPlay::shared().invite(id, game); }};
    // The owner decides when the panel is deleted; if Qt also deleted it on close, an owning
    // pointer would be left dangling.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    auto* host = new viewkit::HostWidget([this] { return view_.body(); }, {}, &queue_, this);
    host->host().observe(view_.changed);
    host->host().observe(bus.friends.didChange);
    host->host().observe(bus.online.didChange);
    host->host().observe(chat.log.didChange);
    // The pointer is null when the caller offers no walkie-talkie, and then there is nothing to
    // observe.
    if (auto* talk = view_.voice().liveChanged) host->host().observe(*talk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(host);
    resize(kWidth, kHeight);
    desktop::centreOnScreen(*this);
}

void FriendChatPanel::present() {
    // Clears just the minimised bit, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool FriendChatPanel::onScreen() const { return isVisible() && !isMinimized(); }

// The callback runs last because the owner may let go of the panel in it; nothing here touches a
// member afterwards.
void FriendChatPanel::closeEvent(QCloseEvent* event) {
    view_.stopTalking();
    QWidget::closeEvent(event);
    if (closed_) closed_();
}

// Whether a drop is taken is only known once its data is looked at, so every drag is let in.
void FriendChatPanel::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void FriendChatPanel::dropEvent(QDropEvent* event) {
    if (view_.drop(*event->mimeData(), queue_)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// The composer's editor keeps the paste key for its text while it has the focus; anywhere else
// in the panel the key comes up to here.
void FriendChatPanel::keyPressEvent(QKeyEvent* event) {
    // Other keys keep QWidget's own handling.
    if (!event->matches(QKeySequence::Paste)) return QWidget::keyPressEvent(event);
    if (const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData()) view_.paste(*clipboard);
}

}  // namespace kettlemoor
