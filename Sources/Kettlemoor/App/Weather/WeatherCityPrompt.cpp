// App/Weather holds the weather window, its menu and desktop panel.
#include "Kettlemoor/App/Weather/WeatherCityPrompt.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "Kettlemoor/Services/Kit/PopoverLayer.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::WeatherCityPrompt {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Runs a dialog modally in front, with the dashboard's floating layer lowered around it.
int runInFront(QDialog& dialog) {
    // The two hooks may be unset, so each is tested before its call.
    if (PopoverLayer::lower) PopoverLayer::lower();
    // Shown before exec() so that raising and activating act on a visible window; exec() then
    // blocks in its own event loop until the dialog closes.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    const int answer = dialog.exec();
    // Runs after any answer, so the layer comes back after a cancel too.
    if (PopoverLayer::restore) PopoverLayer::restore();
    return answer;
}

}  // namespace

std::optional<std::string> ask() {
    using tessel::L;
    QDialog alert;
    alert.setWindowTitle(q(L("어느 도시의 날씨를 볼까요?")));
    // The labels, field and buttons are made without a parent; the layout hands them to the dialog
    // as they are added, and they are destroyed with it.
    auto* layout = new QVBoxLayout(&alert);
    auto* title = new QLabel(q(L("어느 도시의 날씨를 볼까요?")));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* info = new QLabel(q(L("도시 이름을 한글이나 영어로 적어 주세요.")));
    info->setWordWrap(true);
    layout->addWidget(info);
    auto* field = new QLineEdit;
    field->setPlaceholderText(q(L("예: 춘천, Tokyo, Paris")));
    field->setFixedSize(240, 24);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox;
    QPushButton* find = buttons->addButton(q(L("찾기")), QDialogButtonBox::AcceptRole);
    buttons->addButton(q(L("취소")), QDialogButtonBox::RejectRole);
    find->setDefault(true);
    // The button box merely emits signals. These connections close the dialog and set the result
    // that exec() returns.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &alert, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &alert, &QDialog::reject);
    layout->addWidget(buttons);
    field->setFocus();
    // Escape and the title bar's close button also end in Rejected, so they give none as well.
    if (runInFront(alert) != QDialog::Accepted) return std::nullopt;
    // An empty field gives an empty string, which the caller can tell from a cancel.
    return field->text().toStdString();
}

void notFound(const std::string& typed) {
    using tessel::L;
    QMessageBox alert;
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);  // the typed text is shown as typed, never as markup
    alert.setText(q(L("'%@' 도시를 찾지 못했어요.", typed)));
    alert.setInformativeText(q(L("시나 군 이름, 또는 영어 이름으로 다시 찾아보세요.")));
    alert.setStandardButtons(QMessageBox::Ok);
    runInFront(alert);
}

}  // namespace kettlemoor::WeatherCityPrompt
