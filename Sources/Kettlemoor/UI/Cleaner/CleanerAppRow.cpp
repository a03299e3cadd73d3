/*
 * Builds the cleaner's row for one running app: a check box that picks it, its icon, its name with
 * a line of details, and a lock button. The check box works on the model's pickedApps by process
 * id, while the lock passes the whole candidate to the model's toggleProtection. Protection then
 * decides how the row looks and whether its check box can be used.
 */
#include <QIcon>
#include <QImage>

#include "Kettlemoor/Cleaner/Clean/CleanerText.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerCheckBox.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// The icon the desktop entry names, found in the icon theme; a blank square when there is none.
View appIcon(const std::string& desktopID) {
    // Icon themes go by names without the entry's suffix, so the eight characters of ".desktop"
    // are cut: "gedit.desktop" is looked up as "gedit". An id without that ending is used as it
    // is.
    std::string name = desktopID;
    if (name.ends_with(".desktop")) name.resize(name.size() - 8);
    // The generic program icon steps in when the theme has none under this name, so the blank
    // below is reached only if that is missing too. The blank keeps the 22 point width, and with
    // it the names of all rows in one column.
    QIcon icon = QIcon::fromTheme(QString::fromStdString(name), QIcon::fromTheme("application-x-executable"));
    if (icon.isNull()) return Spacer().frame(22, 22);
    // Asks for twice the 22 points it is shown at, so the icon stays sharp on a screen with two
    // pixels per point.
    return Image(icon.pixmap(44, 44).toImage()).resizable().frame(22, 22);
}

}  // namespace

View CleanerView::appRow(const CleanerCandidate& candidate) {
    const CleanerApp& app = candidate.app;
    const bool locked = candidate.isProtected;
    auto model = model_;
    // The lock stays usable on a protected row, where only the check box is disabled; otherwise
    // the protection could not be lifted from here. Model and candidate are copied into the
    // action, since the candidate is only a reference during this call.
    View lock = Button(Symbol(locked ? "lock.fill" : "lock.open")
                           .foregroundColor(locked ? Color::accent : Color::secondary.opacity(0.6))
                           .frame(22, 22),
                       [model, candidate] { model->toggleProtection(candidate); }, ButtonStyles::plain)
                    .help(locked ? L("보호 풀기") : L("보호하기(종료 안 함)"))
                    .accessibilityLabel(locked ? L("%@ 보호 풀기", app.name) : L("%@ 보호하기", app.name));
    // Picking goes by pid, so two processes with the same name are picked separately.
    return HStack(8, Alignment::center,
                  {
                      CleanerCheckBox(app.name, pick(app.pid, &CleanerModel::pickedApps)).disabled(locked),
                      appIcon(app.bundleID),
                      VStack(1, Alignment::leading,
                             {Text(app.name).font(Font::system(12, FontWeight::medium)).lineLimit(1),
                              Text(CleanerText::appLine(app))
                                  .font(Font::system(11))
                                  .foregroundColor(Color::secondary)
                                  .monospacedDigit()
                                  .lineLimit(1)}),
                      Spacer(4),
                      lock,
                  })
        .opacity(locked ? 0.7 : 1);
}

}  // namespace kettlemoor
