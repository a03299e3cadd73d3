/*
 * Supplies the customize page's standard dialogs: a removal question, a picture file chooser and a
 * colour panel. The file chooser blocks until it is answered, with the popover lowered meanwhile,
 * whereas the colour panel stays open and reports each change.
 */
#include "Kettlemoor/UI/Customize/CustomizeDialogs.hpp"

#include <QColorDialog>
#include <QPointer>
#include <QFile>
#include <QFileDialog>

#include "Kettlemoor/Services/Kit/PopoverLayer.hpp"
#include "Kettlemoor/UI/Components/PictureFileDialog.hpp"
#include "Kettlemoor/UI/Components/RemovalQuestion.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

void lowerPopover() {
    // Either hook may be unset, so it is tested before the call.
    if (PopoverLayer::lower) PopoverLayer::lower();
}
void restorePopover() {
    if (PopoverLayer::restore) PopoverLayer::restore();
}

std::optional<std::string> pickPhoto(const std::string& message) {
    QFileDialog panel;
    panel.setWindowTitle(qt(message));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    PictureFileDialog::prepare(panel);
    // The program has no window of its own in front; the panel must come out on top.
    panel.setWindowFlag(Qt::WindowStaysOnTopHint);
    lowerPopover();
    const int result = panel.exec();
    // Restored before the result is examined, so that cancelling brings the popover back too.
    restorePopover();
    if (result != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(panel.selectedFiles().first()).toStdString();
}

// One colour panel for the whole program, as the desktop's own colour panel is: opening it from
// another well points it at that well instead.
void pickColor(const std::string& title, viewkit::Color current, std::function<void(viewkit::Color)> changed) {
    static QPointer<QColorDialog> panel;
    static QMetaObject::Connection target;
    // Closing deletes the panel and QPointer then reads null, so the next call creates a new one.
    if (!panel) {
        panel = new QColorDialog();
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setOptions(QColorDialog::NoButtons);
    }
    // The old well is disconnected before the colour is set, or it would receive the new well's
    // colour. The new one is connected only afterwards, so it is not sent its own starting colour
    // as a change.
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

CustomizeDialogs CustomizeDialogs::standard() {
    const auto confirmRemoval = [](const std::string& title, const std::string& message,
                                   std::function<void(bool)> answered) {
        askRemoval(title, message, tessel::L("지우기"), std::move(answered));
    };
    return {confirmRemoval, pickPhoto, pickColor};
}

}  // namespace kettlemoor
