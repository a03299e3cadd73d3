/*
 * Builds the rug's menu entries and brings a picked picture onto the rug. choices() gathers what
 * can be offered, and items() turns that and the store's settings into entries, most of which
 * write one field back through choiceItems(). A photo takes a longer way: pickPhoto() asks for a
 * file, then usePhoto() saves it in the background and posts the settings change to the main
 * queue, so that this path touches the store only there. The entries and the posted work refer to
 * the store without owning it, so it must outlive both.
 */
#include "Kettlemoor/App/Rug/RugMenu.hpp"

#include <algorithm>

#include <QAction>
#include <QFileDialog>
#include <QImageReader>

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Rug/RugPhoto.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/UI/Components/PictureFileDialog.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor::RugMenu {
namespace {

// One checkable entry per value; choosing one writes that field and keeps the rest.
template <class T, class Title, class Write>
std::vector<QAction*> choiceItems(RugStore& store, const std::vector<T>& values, const T& current, Title title,
                                  Write write) {
    std::vector<QAction*> items;
    for (const T& value : values) {
        // value and write are copied into the action, which outlives the vector it was built from.
        // The settings are read again at the click, so a change made since the menu was built is
        // not written over.
        items.push_back(FriendMenu::item(title(value), value == current, [&store, value, write] {
            RugPrefs prefs = store.prefs.get();
            write(prefs, value);
            store.prefs.set(prefs);
        }));
    }
    return items;
}

template <class E>
std::vector<E> allOf() {
    const auto cases = tessel::allCases<E>();
    return {cases.begin(), cases.end()};
}

template <class E>
auto labelled() {
    // label is called for several types, so it is wrapped in a lambda whose parameter type settles
    // which one is meant.
    return [](E value) { return label(value); };
}

}  // namespace

Choices choices(const RugPrefs& prefs) {
    Choices c;
    // A readable modification time stands for a saved photo.
    c.faces = offeredFaces(prefs.face, RugPhoto::stamp().has_value(), SponsorGifts::shared());
    c.characters = RugArt::characterChoices();
    c.colors = offered<FocusTheme>(prefs.color);
    return c;
}

void usePhoto(const std::filesystem::path& file, RugStore& store, platform::MainQueue& queue,
              const std::function<void(std::function<void()>)>& background, PhotoSaver save,
              std::function<void(std::optional<std::string>)> done) {
    // Without mutable the captured done would be const, and moving it into the posted job would
    // copy it instead.
    background([file, &store, &queue, save = std::move(save), done = std::move(done)]() mutable {
        std::optional<std::string> problem = save(file);
        queue.post([&store, problem = std::move(problem), done = std::move(done)] {
            if (!problem) {
                RugPrefs prefs = store.prefs.get();
                prefs.face = RugFace::photo;
                store.prefs.set(prefs);
                store.willChange.emit();
            }
            // done runs on the main queue for success and failure alike, after the settings are
            // written; a failed save leaves them untouched.
            done(problem);
        });
    });
}

void pickPhoto(std::function<void(std::optional<std::string>)> done) {
    // An empty std::function throws when called, and done is called on success, failure and cancel
    // alike.
    if (!done) done = [](std::optional<std::string>) {};
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) patterns << "*." + QString::fromLatin1(format);
    QFileDialog dialog(nullptr, QString::fromStdString(tessel::L("러그에 넣을 사진이나 PNG를 골라 주세요")));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Images (%1)").arg(patterns.join(' ')));
    dialog.setDirectory(PictureFileDialog::startFolder());
    // The program has no window of its own in front: the dialog must not open behind others.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Cancelling reports the same none as success, so done cannot tell them apart. It is called
    // here before pickPhoto() returns, but from the main queue once a file is picked.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        done(std::nullopt);
        return;
    }
    // The picked file is the user's own; RugPhoto checks it before decoding anything.
    const std::filesystem::path file = dialog.selectedFiles().front().toStdString();
    usePhoto(
        file, RugStore::shared(), platform::MainQueue::shared(),
        [](std::function<void()> job) { platform::WorkerPool::shared().run(std::move(job)); },
        [](const std::filesystem::path& picked) -> std::optional<std::string> {
            if (const auto problem = RugPhoto::save(picked)) return RugPhoto::message(*problem);
            return std::nullopt;
        },
        std::move(done));
}

std::vector<QAction*> items(RugStore& store, const Choices& choices, Actions actions) {
    using tessel::L;
    const RugPrefs prefs = store.prefs.get();
    std::vector<QAction*> items;
    items.push_back(FriendMenu::item(L("빳빳하게 펼치기"), false, std::move(actions.smooth)));
    items.push_back(FriendMenu::item(L("러그를 화면 가운데로"), false, std::move(actions.centre)));

    items.push_back(FriendMenu::submenu(
        L("러그 그림"), choiceItems(store, choices.faces, prefs.face, labelled<RugFace>(),
                                     [](RugPrefs& p, RugFace face) { p.face = face; })));

    // ids runs parallel to choices.characters, so the position of an id is that of its name. The
    // search below always succeeds because the ids offered come from this vector, and both
    // references are needed only while the titles are built, before items() returns.
    std::vector<std::optional<std::string>> ids;
    for (const RugArt::CharacterChoice& choice : choices.characters) ids.push_back(choice.id);
    items.push_back(FriendMenu::submenu(
        L("러그 캐릭터"),
        choiceItems(
            store, ids, prefs.character,
            [&choices, &ids](const std::optional<std::string>& id) {
                return choices.characters[std::size_t(std::find(ids.begin(), ids.end(), id) - ids.begin())].name;
            },
            [](RugPrefs& p, const std::optional<std::string>& id) { p.character = id; })));

    items.push_back(FriendMenu::submenu(
        L("러그 색"), choiceItems(
                          store, choices.colors, prefs.color,
                          [](FocusTheme theme) { return std::string(menuEmoji(theme)) + " " + label(theme); },
                          [](RugPrefs& p, FocusTheme theme) { p.color = theme; })));

    items.push_back(FriendMenu::submenu(
        L("러그 모양"), choiceItems(
                            store, allOf<RugShape>(), prefs.shape,
                            [](RugShape shape) { return shape == RugShape::rect ? L("네모") : L("캐릭터 모양"); },
                            [](RugPrefs& p, RugShape shape) { p.shape = shape; })));

    // The check mark follows look(), the finish that RugPaint also takes, while a choice writes
    // the finish field.
    items.push_back(FriendMenu::submenu(
        L("러그 질감"), choiceItems(
                            store, allOf<RugFinish>(), prefs.look(),
                            [](RugFinish finish) { return finish == RugFinish::plain ? L("기본") : L("리얼"); },
                            [](RugPrefs& p, RugFinish finish) { p.finish = finish; })));

    items.push_back(FriendMenu::item(L("내 이미지로 러그…"), false, std::move(actions.pickPhoto)));

    items.push_back(FriendMenu::submenu(L("러그 크기"), choiceItems(store, allOf<RugSize>(), prefs.size,
                                                                  labelled<RugSize>(),
                                                                  [](RugPrefs& p, RugSize size) { p.size = size; })));
    items.push_back(FriendMenu::submenu(
        L("부드러움"), choiceItems(store, allOf<RugSoftness>(), prefs.softness, labelled<RugSoftness>(),
                                   [](RugPrefs& p, RugSoftness softness) { p.softness = softness; })));

    items.push_back(FriendMenu::separator());
    // Only on changes, so the face, colour and other settings stay stored while the rug is away.
    items.push_back(FriendMenu::item(L("러그 치우기"), false, [&store] {
        RugPrefs p = store.prefs.get();
        p.on = false;
        store.prefs.set(p);
    }));
    return items;
}

}  // namespace kettlemoor::RugMenu
