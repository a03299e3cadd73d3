#include "Kettlemoor/UI/Customize/CustomizeDialogs.hpp"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "Kettlemoor/App/StatusItemController.hpp"
#include "TesselCore/Localization.hpp"

namespace kettlemoor {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

void lowerPopover() {
    if (PopoverLayer::lower) PopoverLayer::lower();
}
void restorePopover() {
    if (PopoverLayer::restore) PopoverLayer::restore();
}

// One removal question at a time, also across pages made anew for each redraw.
void askRemoval(const std::string& title, const std::string& message, std::function<void(bool)> answered) {
    static QPointer<QMessageBox> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* box = new QMessageBox();
    open = box;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    // The title carries a character's name, which a character pack chooses.
    box->setTextFormat(Qt::PlainText);
    box->setText(qt(title));
    box->setInformativeText(qt(message));
    QPushButton* remove = box->addButton(qt(tessel::L("지우기")), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(qt(tessel::L("취소")), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::finished, box, [box, remove, answered = std::move(answered)] {
        restorePopover();
        answered(box->clickedButton() == remove);
    });
    lowerPopover();
    box->open();
}

std::optional<std::string> pickPhoto(const std::string& message) {
    QFileDialog panel;
    panel.setWindowTitle(qt(message));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    QStringList types;
    for (const QByteArray& type : QImageReader::supportedMimeTypes()) types << QString::fromLatin1(type);
    panel.setMimeTypeFilters(types);
    // The program has no window of its own in front; the panel must come out on top.
    panel.setWindowFlag(Qt::WindowStaysOnTopHint);
    lowerPopover();
    const int result = panel.exec();
    restorePopover();
    if (result != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(panel.selectedFiles().first()).toStdString();
}

// One colour panel for the whole program, as the desktop's own colour panel is: opening it from
// another well points it at that well instead.
void pickColor(const std::string& title, viewkit::Color current, std::function<void(viewkit::Color)> changed) {
    static QPointer<QColorDialog> panel;
    static QMetaObject::Connection target;
    if (!panel) {
        panel = new QColorDialog();
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setOptions(QColorDialog::NoButtons);
    }
    QObject::disconnect(target);
    panel->setWindowTitle(qt(title));
    panel->setCurrentColor(current.resolve(viewkit::Appearance::light));
    target = QObject::connect(panel, &QColorDialog::currentColorChanged, panel, [changed = std::move(changed)](const QColor& color) {
        const QColor rgb = color.toRgb();
        changed(viewkit::Color::rgb(rgb.redF(), rgb.greenF(), rgb.blueF()));
    });
    panel->show();
    panel->raise();
    panel->activateWindow();
}

}  // namespace

CustomizeDialogs CustomizeDialogs::standard() { return {askRemoval, pickPhoto, pickColor}; }

}  // namespace kettlemoor
