#include <functional>

#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "Kettlemoor/UI/Components/PictureFileDialog.hpp"
#include "Kettlemoor/UI/Creator/CharacterCreatorView.hpp"
#include "Kettlemoor/UI/Customize/CustomizeDialogs.hpp"

namespace kettlemoor {
namespace {

// Chosen files in the file system's own encoding; empty when the panel was cancelled. `lists`
// sets what the panel shows.
std::vector<std::filesystem::path> pickFiles(const std::string& message, const std::function<void(QFileDialog&)>& lists,
                                             bool several) {
    QFileDialog panel;
    panel.setWindowTitle(QString::fromStdString(message));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    lists(panel);
    // The program has no window of its own in front; the panel must come out on top.
    panel.setWindowFlag(Qt::WindowStaysOnTopHint);
    const int result = panel.exec();
    std::vector<std::filesystem::path> files;
    if (result != QDialog::Accepted) return files;
    for (const QString& file : panel.selectedFiles()) files.emplace_back(QFile::encodeName(file).toStdString());
    return files;
}

}  // namespace

CharacterCreatorView::Dialogs CharacterCreatorView::Dialogs::standard() {
    Dialogs dialogs;
    // The same question with "지우기" and "취소" that the customize page asks.
    dialogs.confirmDelete = CustomizeDialogs::standard().confirmRemoval;
    dialogs.choosePicture = [](const std::string& message) -> std::optional<std::filesystem::path> {
        auto files = pickFiles(message, PictureFileDialog::prepare, false);
        if (files.empty()) return std::nullopt;
        return files.front();
    };
    dialogs.chooseSounds = [](const std::string& message) {
        const QStringList sounds{"audio/x-wav", "audio/mp4", "audio/mpeg", "audio/x-aiff", "audio/x-caf", "audio/x-m4a"};
        return pickFiles(message, [&sounds](QFileDialog& panel) { panel.setMimeTypeFilters(sounds); }, true);
    };
    return dialogs;
}

}  // namespace kettlemoor
