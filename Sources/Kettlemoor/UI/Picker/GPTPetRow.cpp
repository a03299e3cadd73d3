/*
 * Draws the import and export block and sees to it that one import runs at a time. The import
 * button, the found pets' buttons and drops all end in importing, which raises busy_, hands the
 * flow a callback and lowers busy_ when that callback comes. Exports run straight from the menu's
 * actions and do not touch busy_. Each of these emits changed, on which the host is expected to
 * rebuild body, and body reads busy_ and the Codex pets folder afresh.
 */
#include "Kettlemoor/UI/Picker/GPTPetRow.hpp"

#include <utility>

#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

// The store is kept by reference and must outlive the row.
GPTPetRow::GPTPetRow(const CustomCharacterStore& store, std::function<void(const std::string&)> onImported,
                     GPTPetFlow flow)
    : store_(store), onImported_(std::move(onImported)), flow_(std::move(flow)) {}

std::vector<GPTPet::Exportable> GPTPetRow::exportables() const { return GPTPet::exportables(store_); }

std::vector<GPTPet::Discovered> GPTPetRow::found() const { return GPTPet::discovered(flow_.codexPets()); }

// start is called before this returns, so the lambdas given to it may capture locals by reference.
// The flag goes up first because a refused drop calls the ending from inside start.
void GPTPetRow::importing(const std::function<void(GPTPetFlow::Done)>& start) const {
    if (*busy_) return;  // one import at a time
    *busy_ = true;
    changed.emit();
    // busy_ doubles as a sign of life: once the row and its shared pointer are gone, lock gives
    // null and the ending returns before it uses this.
    start([this, alive = std::weak_ptr(busy_)](const std::optional<std::string>& id) {
        const auto busy = alive.lock();
        if (!busy) return;
        *busy = false;
        // Emitted after the flag is lowered, so a rebuild it causes finds the buttons enabled
        // again.
        changed.emit();
        if (id && onImported_) onImported_(*id);
    });
}

void GPTPetRow::pickAndImport() const {
    // Checked here too, since importing would silently drop a choice made while another import is
    // at work.
    if (*busy_) return;
    // The row says it is at work only once there is something to work on.
    const auto chosen = flow_.choose();
    if (!chosen) return;
    importing([this, &chosen](auto done) { flow_.add(*chosen, std::move(done)); });
}

void GPTPetRow::showExportMenu() const {
    QMenu menu;
    // The list is made when the menu opens, and each action holds its own copy of the entry.
    for (const GPTPet::Exportable& entry : exportables()) {
        QMenu* sub = menu.addMenu(QString::fromStdString(entry.name));
        QObject::connect(sub->addAction(QString::fromStdString(L("폴더에 저장…"))), &QAction::triggered,
                         [this, entry] {
                             flow_.save(entry);
                             changed.emit();
                         });
        QObject::connect(sub->addAction(QString::fromStdString(L("Codex 에 바로 설치"))), &QAction::triggered,
                         [this, entry] {
                             flow_.install(entry);
                             changed.emit();
                         });
    }
    // Blocks until the menu closes, which keeps the local menu and its submenus alive while an
    // action runs.
    menu.exec(QCursor::pos());
}

View GPTPetRow::body() const {
    const View header = HStack(6, Alignment::center,
                               {
                                   Text(L("ChatGPT 펫"))
                                       .font(Font::system(11, FontWeight::semibold))
                                       .foregroundColor(Color::secondary),
                                   Spacer(),
                                   Button(L("가져오기…"), [this] { pickAndImport(); })
                                       .controlSize(ControlSize::small)
                                       .disabled(*busy_),
                                   Button(L("내보내기"), [this] { showExportMenu(); })
                                       .controlSize(ControlSize::small)
                                       .fixedSize(),
                               });
    const auto pets = found();
    // The label is the first element, so two found pets give a line of three views; with no pets
    // the whole line is left out below.
    std::vector<View> petLine{Text(L("이 컴퓨터의 Codex 펫")).font(Font::system(10)).foregroundColor(Color::secondary)};
    for (const GPTPet::Discovered& pet : pets) {
        // The url is copied into the action because pets ends with this call, long before a click.
        petLine.push_back(
            Button(pet.name, [this, url = pet.url] { importing([this, url](auto done) { flow_.add(url, std::move(done)); }); })
                .controlSize(ControlSize::mini)
                .disabled(*busy_));
    }
    return VStack(4, Alignment::leading,
                  {
                      header,
                      Text(L("ChatGPT 펫 시트(PNG·WebP), 펫 폴더, zip 을 여기에 끌어다 놓아도 돼요"))
                          .font(Font::system(10))
                          .foregroundColor(Color::secondary)
                          .fixedSize(false, true),
                      viewkit::when(!pets.empty(), HStack(4, Alignment::center, std::move(petLine))),
                      viewkit::when(*busy_, HStack(4, Alignment::center,
                                                   {ProgressView().controlSize(ControlSize::mini),
                                                    Text(L("펫을 가져오는 중이에요…"))
                                                        .font(Font::system(10))
                                                        .foregroundColor(Color::secondary)})),
                  })
        .padding(6)
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading))
        .onDrop([this](const QMimeData& dropped) {
            // The import and its alerts run after the drop is answered, so the program that
            // dragged is not kept waiting on a dialog.
            platform::MainQueue::shared().post(
                [this, alive = std::weak_ptr(busy_), taken = DroppedFile::first(dropped, DroppedFile::Folders::taken)] {
                    // The row may have gone between the drop and this task. The dropped data is
                    // not used here: taken was worked out while the drop was being answered.
                    if (alive.expired()) return;
                    importing([this, &taken](auto done) { flow_.addDropped(taken, std::move(done)); });
                });
            // Answers by the presence of a URL, not by what it leads to: a symbolic link is
            // accepted here and refused by the alert afterwards.
            return !dropped.urls().isEmpty();
        });
}

}  // namespace kettlemoor
