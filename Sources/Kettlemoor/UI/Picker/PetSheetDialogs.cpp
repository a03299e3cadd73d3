#include "Kettlemoor/UI/Picker/PetSheetDialogs.hpp"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "TesselCore/Text/Localization.hpp"
#include "Kettlemoor/UI/Components/PictureFileDialog.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using tessel::L;

QString qt(const std::string& text) { return QString::fromStdString(text); }

std::optional<fs::path> chosen(QFileDialog& panel) {
    // The program has no window of its own in front; the panel must come out on top.
    panel.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    return fs::path(QFile::encodeName(panel.selectedFiles().first()).toStdString());
}

std::optional<fs::path> askPet(const std::string& message) {
    QFileDialog panel;
    panel.setWindowTitle(qt(message));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    // A pet folder is chosen like a file: the panel's own file mode cannot take both.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilter("*.png *.webp *.zip pet.json");
    panel.setDirectory(PictureFileDialog::startFolder());
    const auto path = chosen(panel);
    // Choosing pet.json inside a pet folder means the folder.
    if (path && path->filename() == "pet.json") return path->parent_path();
    return path;
}

std::optional<fs::path> askFolder(const std::string& message, const std::string& confirm) {
    QFileDialog panel;
    panel.setWindowTitle(qt(message));
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    panel.setLabelText(QFileDialog::Accept, qt(confirm));
    panel.setDirectory(PictureFileDialog::startFolder());
    return chosen(panel);
}

void prepare(QMessageBox& box, const std::string& title, const std::string& text) {
    box.setWindowTitle(qt(L("브램블윅")));
    box.setIcon(QMessageBox::NoIcon);
    // Titles and texts can carry a pet's name, which an imported file chooses.
    box.setTextFormat(Qt::PlainText);
    box.setText(qt(title));
    box.setInformativeText(qt(text));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

bool askReplace(const std::string& title, const std::string& path) {
    QMessageBox box;
    prepare(box, title, path);
    QPushButton* replace = box.addButton(qt(L("바꾸기")), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(qt(L("취소")), QMessageBox::RejectRole);
    box.setDefaultButton(replace);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

void showAlert(const std::string& title, const std::string& text) {
    QMessageBox box;
    prepare(box, title, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

}  // namespace

PetSheetDialogs PetSheetDialogs::standard() { return {askPet, askFolder, askReplace, showAlert}; }

}  // namespace kettlemoor
