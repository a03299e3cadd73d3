// UI/Photo holds friend chat windows and panels, chat photos, the photo hub.
#include "Kettlemoor/UI/Photo/ChatPhotoBar.hpp"

#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>

#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "Kettlemoor/UI/Components/PictureFileDialog.hpp"

namespace kettlemoor {

using tessel::L;

ChatPhotoBar::ChatPhotoBar(std::string friendID, PhotoTransfer& photos, viewkit::Binding<std::optional<std::string>> note)
    : friendID_(std::move(friendID)), photos_(photos), note_(std::move(note)) {}

// The online check comes first, so an offline friend gets the online hint whatever canPhoto says,
// and the update hint appears only for a friend who is online.
std::string ChatPhotoBar::hint() const {
    if (!photos_.isOnline(friendID_)) return L("친구가 온라인일 때 사진을 보낼 수 있어요.");
    if (!photos_.canPhoto(friendID_)) return L("친구 앱을 업데이트하면 사진을 주고받을 수 있어요.");
    return L("끌어다 놓거나 붙여넣어도 돼요. 위치 정보는 지우고 보내요.");
}

viewkit::View ChatPhotoBar::body() const {
    using namespace viewkit;
    const View menu = Button(Text(L("사진")), [this] { showMenu(); }, ButtonStyles::borderless)
                          .fixedSize()
                          .disabled(!photos_.canPhoto(friendID_));
    // A note replaces the hint for as long as it has a value; clearing it brings the hint back.
    return HStack(6, Alignment::center,
                  {menu,
                   Text(note_.get().value_or(hint()))
                       .font(Font::system(10))
                       .foregroundColor(Color::secondary)
                       .fixedSize(false, true),
                   Spacer(0)})
        .controlSize(ControlSize::small);
}

// Files and the clipboard both end here. A failure is turned into a note and nothing is sent.
void ChatPhotoBar::send(PhotoInput::Offered offered) const {
    if (const auto* failure = std::get_if<PhotoFailure>(&offered)) return note_.set(PhotoInput::why(*failure));
    // Set before the transfer starts, so that a result reported at once is not overwritten by the
    // progress text.
    note_.set(L("사진을 보내는 중…"));
    // The callback holds its own copy of the binding instead of this object, so it does not depend
    // on the bar when the result arrives. An empty reason clears the note.
    photos_.sendPhoto(std::move(std::get<std::string>(offered)), friendID_,
                      [note = note_](std::optional<std::string> reason) { note.set(std::move(reason)); });
}

void ChatPhotoBar::showMenu() const {
    QMenu menu;
    menu.addAction(QString::fromStdString(L("파일에서 고르기…")), [this] { chooseFile(); });
    menu.addAction(QString::fromStdString(L("복사한 사진 붙여넣기")), [this] { pasteClipboard(); });
    // exec() blocks until the menu closes, so the local menu outlives its use.
    menu.exec(QCursor::pos());
}

void ChatPhotoBar::chooseFile() const {
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList types;
    // Offers just the picture types that Qt's image reader supports in this installation.
    for (const QByteArray& type : QImageReader::supportedMimeTypes()) types << QString::fromLatin1(type);
    dialog.setMimeTypeFilters(types);
    dialog.setDirectory(PictureFileDialog::startFolder());
    // Cancelling leaves the current note as it is.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // encodeName turns the path into the byte encoding that Qt uses for file names on this
    // platform.
    send(PhotoInput::load(QFile::encodeName(dialog.selectedFiles().first()).toStdString()));
}

void ChatPhotoBar::pasteClipboard() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard without data takes the same path as any other failure, so the user still gets a
    // reason.
    send(data ? PhotoInput::pasteboard(*data) : PhotoInput::Offered(PhotoFailure::notImage));
}

}  // namespace kettlemoor
