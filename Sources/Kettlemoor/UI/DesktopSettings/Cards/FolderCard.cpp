/*
 * Builds the settings card for the folder friends and the character icons put on folders. body()
 * shows the icon block from iconRow() at all times and adds friendRows() and the explanations only
 * while the stored switch is on. Pickers and switches are bound to single fields of FolderStore's
 * preferences through field(), while the dress and restore buttons act on FolderIcons. The folders
 * to dress come from the two functions in Services, and an empty list from either means that
 * nothing is done. The callbacks refer to the store and the icons directly, so both must outlive
 * the views.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/FolderCard.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/FolderIcons/FolderIconGift.hpp"
#include "Kettlemoor/App/FolderIcons/FolderIcons.hpp"
#include "Kettlemoor/UI/Drift/FlowRow.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::folder;

// A binding to one field of the stored preferences; a write stores the whole value.
template <class T>
Binding<T> field(FolderStore& store, T FolderPrefs::*member) {
    // The getter goes back to the store on each call, so a control sees changes made elsewhere
    // after it was built. The store is held by reference and the member pointer by value.
    return {[&store, member] { return store.prefs.get().*member; },
            [&store, member](T value) {
                // The copy is taken at the moment of the write, not when the binding is made.
                // Changing the size after the icon style was changed therefore keeps the new
                // style; a copy from build time would put the old one back.
                FolderPrefs prefs = store.prefs.get();
                prefs.*member = std::move(value);
                store.prefs.set(std::move(prefs));
            }};
}

}  // namespace

FolderCard::FolderCard(CardKit& kit, Services services) : kit_(kit), services_(std::move(services)) {}

bool FolderCard::on() const { return services_.store.prefs.get().on; }

std::vector<FolderIconStyle> FolderCard::offered(FolderIconStyle current, const SponsorGifts& gifts) {
    // The namespace has to be spelled out: inside the class, the plain name finds this
    // two-argument member and hides the free template.
    return kettlemoor::offered<FolderIconStyle>(current, gifts);
}

// Runs a modal dialog and blocks until the user closes it. It reads no card state, which lets it
// be static and serve as a plain function.
FolderCard::Folders FolderCard::chooseFolders() {
    // The platform dialogs choose one folder at a time; Qt's own lets its views select several.
    QFileDialog dialog(QApplication::activeWindow());
    // This has to come before the views are looked up below. Qt builds its own list and tree
    // widgets only for the non-native dialog, so with a platform dialog there would be nothing to
    // switch to multiple selection.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(L("입히기")));
    dialog.setDirectory(QDir::homePath());
    // The dialog contains more than one item view, for its list and detail modes, and the setting
    // is applied to each so that Ctrl and Shift selection work in whichever is visible.
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    // Brought to the front once it shows, over whichever program was in front.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog] {
            // Queued before exec(), this runs once the dialog's own event loop is turning. Called
            // directly, it would act on a window that has not been shown yet. The captured
            // reference holds because the dialog lives on this function's stack until exec() has
            // returned.
            dialog.raise();
            dialog.activateWindow();
        },
        Qt::QueuedConnection);
    // Cancelling gives the same empty list as having no folders, and the dress callback in
    // iconRow() ignores both.
    if (dialog.exec() != QDialog::Accepted) return {};
    Folders folders;
    for (const QString& path : dialog.selectedFiles()) folders.emplace_back(path.toStdString());
    return folders;
}

View FolderCard::iconRow() {
    FolderStore& store = services_.store;
    FolderIcons& icons = services_.icons;
    const FolderIconStyle current = store.prefs.get().iconStyle;
    std::vector<std::pair<std::string, FolderIconStyle>> styles;
    for (FolderIconStyle style : offered(current, services_.gifts)) styles.emplace_back(label(style), style);

    // Shared by both dress buttons, which differ only in where their folders come from. The guard
    // keeps a cancelled chooser, or a desktop without folders, from reaching icons.dress().
    const auto dress = [&store, &icons](const Folders& folders) {
        if (!folders.empty()) icons.dress(folders, store.prefs.get().iconStyle);
    };
    // The folder functions are copied into the buttons but called only on a click, so the desktop
    // is listed at that moment and a folder created after the card was built is included.
    std::vector<View> buttons{
        Button(L("바탕화면 폴더에 입히기"), [dress, list = services_.desktopFolders] { dress(list()); })
            .controlSize(ControlSize::small)
            .id("folder.icons.desktop"),
        Button(L("폴더 고르기…"), [dress, choose = services_.chooseFolders] { dress(choose()); })
            .controlSize(ControlSize::small)
            .id("folder.icons.choose"),
    };
    // One count drives both the restore button and the choice of explanation, so they agree: at 0
    // there is no button and the how-to text appears, at 3 the button appears and the text is made
    // with 3.
    const std::size_t dressed = icons.dressed().size();
    if (dressed > 0) {
        buttons.push_back(
            Button(L("원래대로"), [&icons] { icons.restore(); }).controlSize(ControlSize::small).id("folder.icons.restore"));
    }
    // Two blocks of their own, so each keeps its own open or closed state.
    const View explained =
        dressed > 0
            ? kit_.details("folder.icons.dressed",
                           {L("폴더 %lld개에 캐릭터가 올라가 있어요. 원래대로를 누르면 원래 폴더 아이콘으로 돌아가요.",
                              static_cast<long long>(dressed)),
                            "직접 바꿔 둔 폴더 아이콘은 건드리지 않아요."})
            : kit_.details("folder.icons.none",
                           {"'바탕화면 폴더에 입히기'를 누르면 바탕화면의 폴더에, '폴더 고르기…'로 고른 폴더에 지금 고른 캐릭터가 올라가요. 그 뒤에 만든 폴더는 다시 눌러야 입혀져요.",
                            "직접 바꿔 둔 폴더 아이콘은 건드리지 않아요."});
    return VStack(7, Alignment::leading,
                  {
                      kit_.row("모양", Picker<FolderIconStyle>(L("모양"), field(store, &FolderPrefs::iconStyle),
                                                             std::move(styles), PickerStyle::menu)
                                          .controlSize(ControlSize::small)
                                          .fixedSize()
                                          .id("folder.style")),
                      // The buttons go on to a second line where they do not fit beside the title.
                      kit_.row("폴더 아이콘", FlowRow{6, true}.body(std::move(buttons))),
                      when(icons.note().has_value(),
                           [&icons] {
                               // The note is fetched again here and dereferenced without a test of
                               // its own, relying on the has_value() condition given just above.
                               // The two must stay together.
                               return Text(*icons.note())
                                   .font(Font::system(11))
                                   .foregroundColor(Color::warn)
                                   .fixedSize(false, true)
                                   .id("folder.icons.note");
                           }),
                      explained,
                  })
        .id("folder.icons");
}

// Only called from body() while the friends are on; turning them off hides these rows without
// changing the stored size or every-window choice.
View FolderCard::friendRows() {
    FolderStore& store = services_.store;
    std::vector<std::pair<std::string, BuddySize>> sizes;
    for (BuddySize size : tessel::allCases<BuddySize>()) sizes.emplace_back(label(size), size);
    return VStack(7, Alignment::leading,
                  {
                      kit_.row("크기", Picker<BuddySize>(L("크기"), field(store, &FolderPrefs::size), std::move(sizes),
                                                       PickerStyle::segmented)
                                         .controlSize(ControlSize::small)
                                         .id("folder.size")),
                      kit_.row("창마다", kit_.onOff("창마다 한 명씩", field(store, &FolderPrefs::everyWindow), kTool)
                                           .id("folder.everyWindow")),
                  })
        .id("folder.options");
}

View FolderCard::body() {
    FolderStore& store = services_.store;
    // Read once for the panel and both conditional blocks, so a single build cannot mix the on and
    // off layouts. iconRow() deliberately does not depend on it.
    const bool isOn = on();
    return kit_.panel(kTool, isOn,
                      {
                          kit_.header("📁", "폴더 친구", kTool, field(store, &FolderPrefs::on)),
                          kit_.tagline("바탕화면 폴더와 파일 관리자 창 위에 올라앉아요"),
                          iconRow(),
                          when(isOn, [&] { return friendRows(); }),
                          when(isOn, [&] {
                              return kit_.details(
                                  "folder",
                                  {"지금 고른 캐릭터가 맨 앞 파일 관리자 창(Nautilus, Nemo, Caja, Thunar, PCManFM, Dolphin)의 위쪽 끝에 올라앉아요. 창 끝에 서 있다가, 낮잠도 자고, 두리번거리고, 가끔 창 끝을 따라 걸어요. 창을 끌어 옮기면 꼭 붙어서 같이 가고, 창을 닫거나 내리면 폴짝 뛰어내려요.",
                                   "창마다를 켜면 열린 파일 관리자 창마다 한 명씩, 세 개 창까지 올라가요. 다른 창이 가리거나 창이 위쪽 패널에 붙어 자리가 없으면 잠깐 숨어요.",
                                   "누르면 반응해요. 창의 위치와 크기, 어느 프로그램의 창인지만 보고, 창 이름이나 안의 내용은 보지 않아서 권한이 필요 없어요."});
                          }),
                      });
}

}  // namespace kettlemoor
