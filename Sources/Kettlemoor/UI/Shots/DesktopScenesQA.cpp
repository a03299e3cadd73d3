/*
 * Takes the desktop features through fixed states and writes a picture of each state.
 * DesktopScenes::render saves the program's switches in a SwitchesBack, pictures the settings
 * page, then runs the scenes in a set order, some of which rely on what featuresOn left in the
 * stores. A scene writes preferences, starts or refreshes its feature, waits through a hook for it
 * to settle, and wraps the result in a Layer. layerPNG paints that Layer over a backdrop and
 * imagePNG writes it; a picture that cannot be made ends the run with PictureNotSaved.
 */
#include "Kettlemoor/UI/Shots/DesktopScenesQA.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "Desktop/EventLoopTurn.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/App/Clones/DesktopClones.hpp"
#include "Kettlemoor/App/FolderFriends/FolderFriends.hpp"
#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/App/Hanging/HangingFriends.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "Kettlemoor/App/Meadow/MeadowStore.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/App/ToyBox/ToyStore.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Shots/BuddyPosesQA.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Shots/DesktopQA.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopSettingsView.hpp"
#include "Kettlemoor/UI/Shots/FocusWidgetsQA.hpp"
#include "Kettlemoor/UI/QuickAsk/QuickAskQA.hpp"
#include "Kettlemoor/UI/Shots/RugFacesQA.hpp"
#include "Kettlemoor/UI/Shots/SamplePhoto.hpp"
#include "Kettlemoor/UI/Shots/SponsorQA.hpp"
#include "Platform/Files.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor::DesktopQA {
namespace {

// The first wait lets a started feature settle before its picture, the second lets a switched-off
// one finish before the next scene.
constexpr double kStartWait = 0.5;
constexpr double kOffWait = 0.3;
constexpr double kSceneScale = 2;
constexpr std::string_view kBestStarsKey = "play.bestStars";

// A picture that could not be made or saved: the error's own text, then the file it was for.
class PictureNotSaved final : public std::system_error {
public:
    // The text is put together here because what() must return a pointer that stays valid as long
    // as the error does. code() can be used already, since the base is built before the member.
    explicit PictureNotSaved(const std::filesystem::path& to)
        : std::system_error(FileError::fileWriteUnknown), text_(code().message() + " " + to.string()) {}
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

// A row of clones at one height, each with a new id and no further choice made in the second
// field.
std::vector<CloneSpot> cloneSpots(std::initializer_list<double> xs, double y) {
    std::vector<CloneSpot> spots;
    for (const double x : xs) spots.push_back(CloneSpot{platform::newUUID(), std::nullopt, x, y});
    return spots;
}

// Tag and train are switched off whatever the caller asks for, so group games do not move the
// clones out of the places given.
ClonePrefs clonePrefs(bool on, std::vector<CloneSpot> spots, bool moves) {
    ClonePrefs prefs;
    prefs.on = on;
    prefs.clones = std::move(spots);
    prefs.moves = moves;
    prefs.interacts = true;
    prefs.tag = false;
    prefs.train = false;
    return prefs;
}

MeadowPrefs meadowPrefs(bool on, std::int64_t count, std::vector<HangSlot> slots) {
    MeadowPrefs prefs;
    prefs.on = on;
    prefs.count = count;
    prefs.slots = std::move(slots);
    prefs.onTop = false;
    prefs.jumpRope = false;
    return prefs;
}

// One meadow picture: the word in its file name, a reaction and gait per friend, and whether the
// still form is drawn.
struct MeadowScene {
    std::string_view name;
    std::vector<MeadowReaction> reactions;
    bool still;
};

// Shares ten reactions out over pictures of six, the number of friends meadow() asks for. The
// first takes four of b and both of a; the second takes the last four of b, then b[4] and a[0]
// again to fill the row; the still one takes four of b and both of a. A change in one count needs
// the other changed too.
std::vector<MeadowScene> meadowScenes() {
    using R = Reaction;
    using G = BuddyGait;
    const std::vector<MeadowReaction> a = {{R::dizzy, G::dizzy}, {R::pout, G::stand}};
    const std::vector<MeadowReaction> b = {{R::hearts, G::special}, {R::giggle, G::eat},    {R::jump, G::walk},
                                           {R::spin, G::stand},     {R::blush, G::special}, {R::surprised, G::stand},
                                           {R::sneeze, G::stand},   {R::hearts, G::sleep}};
    std::vector<MeadowReaction> first(b.begin(), b.begin() + 4);
    first.insert(first.end(), a.begin(), a.end());
    std::vector<MeadowReaction> second(b.begin() + 4, b.end());
    second.push_back(b[4]);
    second.push_back(a[0]);
    std::vector<MeadowReaction> still = {b[0], b[4], b[5], b[6]};
    still.insert(still.end(), a.begin(), a.end());
    return {{"a", std::move(first), false}, {"b", std::move(second), false}, {"still", std::move(still), true}};
}

// The character sets of the meadow scenes: the user's own character, then the first original.
std::vector<std::pair<std::string_view, std::optional<std::string>>> meadowSets() {
    const auto& originals = OriginalCatalog::all();
    std::optional<std::string> original;
    // With no original in the catalog the value stays empty, so the second set then has the same
    // character setting as the first, under its own file name.
    if (!originals.empty() && originals.front()) original = originals.front()->id();
    return {{"menubar", std::nullopt}, {"original", original}};
}

// Marks float above the panels' views in these scenes; they must stand still to be pictured.
struct StillMarks {
    StillMarks() { FriendMark::qa = true; }
    ~StillMarks() { FriendMark::qa = false; }
};

// Changes a copy of the stored preferences and sets it whole, so fields the caller leaves alone
// keep their values.
void setFolderPrefs(const std::function<void(FolderPrefs&)>& change) {
    FolderPrefs prefs = FolderStore::shared().prefs.get();
    change(prefs);
    FolderStore::shared().prefs.set(std::move(prefs));
}

// A folder scene over one backdrop; an empty or missing scene cannot be pictured and throws.
void folderScene(const std::optional<std::string>& character, bool still, const Backdrop& backdrop,
                 const std::filesystem::path& to) {
    const std::shared_ptr<SceneLayer> scene = FolderFriends::shared().qaScene(still, backdrop.dark, character);
    if (!scene) throw PictureNotSaved(to);
    // The time is read once and captured, so the scene is rendered for this moment whenever the
    // painter gets to it.
    const double now = platform::MainQueue::shared().clock().uptime();
    layerPNG(Layer{scene->bounds, [scene, now](QPainter& painter) { scene->render(painter, now); }}, backdrop.colour,
             kSceneScale, std::nullopt, to);
}

// Every program-wide switch and store the scenes turn, as it was before the run; put back when
// the run ends, also by an error, so what runs next in the process finds the features as it left
// them.
struct SwitchesBack {
    // These two references come first because members are initialised in the order of declaration
    // and the ones below read through them.
    MotionStore& motion = MotionStore::shared();
    AppSettings& app = AppSettings::shared();
    const bool inert = HotspotPanel::qaInert;
    const bool buddyHidden = CursorBuddy::qaHidden, hangingHidden = HangingFriends::qaHidden,
               clonesHidden = DesktopClones::qaHidden, meadowHidden = MeadowFriends::qaHidden;
    const bool buddy = motion.cursorBuddy.get(), busy = motion.macBusy.get();
    const BuddyBoost boost = motion.buddyBoost.get();
    const bool weather = WeatherWindow::shared().on();
    const HangPrefs hanging = HangingStore::shared().prefs.get();
    const RugPrefs rug = RugStore::shared().prefs.get();
    const FolderPrefs folders = FolderStore::shared().prefs.get();
    const ToyPrefs toys = ToyStore::shared().prefs.get();
    const ClonePrefs clones = CloneStore::shared().prefs.get();
    const MeadowPrefs meadow = MeadowStore::shared().prefs.get();
    const AppPalette palette = app.palette.get();
    const bool textLarge = app.settingsTextLarge.get(), details = app.expandDetails.get();
    // The look's keys as stored: one the user never chose is taken out again, not left at its default.
    const std::array<std::pair<std::string, std::optional<platform::SettingsValue>>, 3> lookStored{{
        {app.palette.key(), app.defaults()->value(app.palette.key())},
        {app.settingsTextLarge.key(), app.defaults()->value(app.settingsTextLarge.key())},
        {app.expandDetails.key(), app.defaults()->value(app.expandDetails.key())},
    }};
    // Empty when no best score was stored; the destructor then removes the key instead of writing
    // a value.
    const std::optional<platform::SettingsValue> bestStars = AppDefaults::store()->value(kBestStarsKey);

    SwitchesBack() = default;
    // A copy would write everything back a second time when it went, so copying is ruled out.
    SwitchesBack(const SwitchesBack&) = delete;
    SwitchesBack& operator=(const SwitchesBack&) = delete;
    ~SwitchesBack() {
        motion.cursorBuddy.set(buddy);
        motion.macBusy.set(busy);
        motion.buddyBoost.set(boost);
        WeatherWindow::shared().setOn(weather);
        HangingStore::shared().prefs.set(hanging);
        RugStore::shared().prefs.set(rug);
        FolderStore::shared().prefs.set(folders);
        ToyStore::shared().prefs.set(toys);
        CloneStore::shared().prefs.set(clones);
        MeadowStore::shared().prefs.set(meadow);
        app.palette.set(palette);
        app.settingsTextLarge.set(textLarge);
        app.expandDetails.set(details);
        // Comes after the three sets above, since those store a value even under keys that had
        // none. Removing such a key earlier would only have it written again.
        for (const auto& [key, stored] : lookStored) {
            if (!stored) app.defaults()->remove(key);
        }
        if (bestStars) {
            AppDefaults::store()->set(kBestStarsKey, *bestStars);
        } else {
            AppDefaults::store()->remove(kBestStarsKey);
        }
        // The flags go back last, so the features are still hidden and the panels inert while the
        // preferences above are being written back.
        HotspotPanel::qaInert = inert;
        CursorBuddy::qaHidden = buddyHidden;
        HangingFriends::qaHidden = hangingHidden;
        DesktopClones::qaHidden = clonesHidden;
        MeadowFriends::qaHidden = meadowHidden;
    }
};

// The quick-ask bubbles, then the motion store's text size and face back to their defaults.
void quickAsk(const std::filesystem::path& folder) {
    QuickAskQA::render(folder);
    auto& motion = MotionStore::shared();
    motion.quickAskTextSize.set(QuickAskTextSize::regular);
    motion.quickAskShowAvatar.set(true);
}

}  // namespace

// Keeps a reference to the widget, which must outlive the layer. Drawing children without the
// window background leaves the empty parts clear, so that the backdrop shows through.
Layer Layer::of(QWidget& view) {
    return {{double(view.width()), double(view.height())},
            [&view](QPainter& painter) { view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren); }};
}

Layer Layer::of(QImage picture, double scale) {
    // Worked out before the picture is moved into the lambda, after which its width and height
    // could no longer be relied on. At scale 2 a 400 by 200 pixel image is a layer of 200 by 100
    // points.
    const desktop::Size size{picture.width() / scale, picture.height() / scale};
    return {size, [picture = std::move(picture), size](QPainter& painter) {
                painter.drawImage(QRectF(0, 0, size.width, size.height), picture);
            }};
}

// The PNG is finished in memory before the file is written, so a failed encoding leaves the target
// as it was.
void imagePNG(const QImage& picture, const std::filesystem::path& to) {
    if (picture.isNull()) throw PictureNotSaved(to);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG") || bytes.isEmpty()) throw PictureNotSaved(to);
    platform::files::writeFileAtomically(to, {bytes.constData(), std::size_t(bytes.size())}, 0644);
}

// Scale is pixels per point, and the crop is in the layer's points with y running up from the
// bottom. Without a crop the whole layer is taken.
void layerPNG(const Layer& layer, const QColor& background, double scale, const std::optional<desktop::Rect>& crop,
              const std::filesystem::path& to) {
    const desktop::Rect area = crop.value_or(desktop::Rect{0, 0, layer.size.width, layer.size.height});
    // QImage refuses pictures beyond 2^31 bytes; a larger request is as unmakeable as an empty one.
    const double limit = std::sqrt(double(std::numeric_limits<int>::max()) / 4);
    const double width = area.width * scale, height = area.height * scale;
    // The test is a negated range, so NaN is refused as well, and so is a side of less than one
    // pixel, which the cast would turn into 0.
    if (!(width >= 1 && height >= 1 && width < limit && height < limit)) throw PictureNotSaved(to);
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw PictureNotSaved(to);
    {
        QPainter painter(&image);
        if (!painter.isActive()) throw PictureNotSaved(to);
        painter.scale(scale, scale);
        painter.fillRect(QRectF(0, 0, area.width, area.height), background);
        // The crop is measured up from the layer's bottom; the painter runs down from its top.
        painter.translate(-area.x, area.maxY() - layer.size.height);
        if (layer.paint) layer.paint(painter);
    }
    imagePNG(image, to);
}

DesktopScenes::DesktopScenes(Hooks hooks) : hooks_(std::move(hooks)) {}

DesktopScenes DesktopScenes::program() {
    // The hooks are given by position: the wait, the snapshot, and what runs after the scenes. The
    // last one is called from within render, so the widgets, bubbles, rug faces and sponsor
    // pictures are made before the switches are put back.
    return DesktopScenes(Hooks{
        desktop::turnEventLoop,
        DashboardSnapshot::snapshot,
        [](const std::filesystem::path& folder) {
            focusWidgets(folder, looks, DashboardSnapshot::snapshot);
            quickAsk(folder);
            rugFaces(folder);
            SponsorQA::render(folder);
        },
    });
}

// QA_FOLDER_CHARACTER names the character to use. A name the catalog lacks has the packs loaded
// and added before it is looked up again; if it is still unknown, or the variable is not set, the
// first original is used. Null means that the catalog is empty.
AnimatedCharacterPtr DesktopScenes::folderCharacter() {
    const char* wanted = std::getenv("QA_FOLDER_CHARACTER");
    if (wanted && !OriginalCatalog::character(std::string(wanted))) {
        for (auto& pack : CharacterPack::loadAll()) OriginalCatalog::add(std::move(pack));
    }
    if (wanted) {
        if (auto named = OriginalCatalog::character(std::string(wanted))) return named;
    }
    const auto& all = OriginalCatalog::all();
    return all.empty() ? nullptr : all.front();
}

std::string DesktopScenes::samplePicture() {
    return samplePhoto().string();
}

void DesktopScenes::render(const std::filesystem::path& folder) {
    // Has to be the first statement: it records the state at this point, so a switch changed above
    // it would be taken for the user's own.
    const SwitchesBack switchesBack;
    HotspotPanel::qaInert = true;
    // Nothing is switched off beforehand, so this page shows the stores as the run found them.
    settings("off", folder);
    featuresOn();
    settings("on", folder);

    AppSettings& app = AppSettings::shared();
    app.palette.set(AppPalette::lavender);
    app.settingsTextLarge.set(true);
    app.expandDetails.set(true);
    // Given a fixed score, so the custom page does not depend on what the user has played.
    AppDefaults::store()->set(kBestStarsKey, std::int64_t{128});
    settings("custom", folder);
    featuresOff();

    // These scenes come after featuresOff on purpose: it leaves the hanging friends on, and
    // hanging() counts on that.
    hanging(folder);
    BuddyPosesQA::renderBuddyPoses(folder, hooks_.wait);
    clones(folder);
    meadow(folder);
    folders(folder);
    // Still within the life of switchesBack, so changes made by this hook to the stores it covers
    // are undone too.
    if (hooks_.then) hooks_.then(folder);
}

void DesktopScenes::settings(std::string_view name, const std::filesystem::path& folder) {
    for (const Look& look : looks) {
        // A new page for each look, so nothing a former snapshot did to a page carries over to the
        // next.
        DesktopSettingsView page;
        hooks_.snapshot(page.body().frame(380, std::nullopt).padding(), look.name,
                        folder / ("desktop-settings-" + std::string(name) + "-" + std::string(look.word) + ".png"));
    }
}

// Hanging, rug and folder preferences are read and changed in place, so the user's other choices
// show on the page. Toys and clones are made from scratch, so the page shows the toys added here
// and three clones whatever the user has.
void DesktopScenes::featuresOn() {
    MotionStore& motion = MotionStore::shared();
    motion.cursorBuddy.set(true);
    HangPrefs hanging = HangingStore::shared().prefs.get();
    hanging.on = true;
    hanging.count = 5;
    hanging.sound = false;
    HangingStore::shared().prefs.set(std::move(hanging));
    WeatherWindow::shared().setOn(true);
    RugPrefs rug = RugStore::shared().prefs.get();
    rug.on = true;
    RugStore::shared().prefs.set(std::move(rug));
    setFolderPrefs([](FolderPrefs& prefs) { prefs.on = true; });
    ToyPrefs toys;
    toys.on = true;
    toys.add(ToyKind::trampoline);
    toys.add(ToyKind::ball);
    ToyStore::shared().prefs.set(std::move(toys));
    motion.macBusy.set(true);
    CloneStore::shared().prefs.set(clonePrefs(true, cloneSpots({0.2, 0.3, 0.4}, 0.05), true));
}

// Everything of featuresOn and the custom look but the buddy, the hanging friends, the weather
// window and the clones.
void DesktopScenes::featuresOff() {
    // These are fixed values, not the user's: the score is removed and the look set to plain
    // settings for the scenes. What the user had comes back when render ends.
    AppDefaults::store()->remove(kBestStarsKey);
    AppSettings& app = AppSettings::shared();
    app.palette.set(AppPalette::strawberry);
    app.settingsTextLarge.set(false);
    app.expandDetails.set(false);
    RugPrefs rug = RugStore::shared().prefs.get();
    rug.on = false;
    RugStore::shared().prefs.set(std::move(rug));
    setFolderPrefs([](FolderPrefs& prefs) { prefs.on = false; });
    ToyStore::shared().prefs.set(ToyPrefs{});
    MotionStore::shared().macBusy.set(false);
}

void DesktopScenes::hanging(const std::filesystem::path& folder) {
    HangingFriends::qaHidden = true;
    HangingStore& store = HangingStore::shared();
    // On and the count of 5 come from featuresOn; here just the picture and the ropes are changed.
    // The slots are indexed directly, so there must be at least four.
    HangPrefs prefs = store.prefs.get();
    const std::string picture = samplePicture();
    std::error_code error;
    // The error_code form does not throw, so when the sample cannot be looked up the slot keeps
    // what it had and the scene goes on.
    if (std::filesystem::exists(picture, error)) prefs.slots[2].imagePath = picture;
    prefs.slots[1].rope = Rope::ribbon;
    prefs.slots[3].rope = Rope::beads;
    store.prefs.set(prefs);

    HangingFriends::shared().start();
    hooks_.wait(kStartWait);
    // The file name is needed before the loop too, as a missing panel is reported with the name of
    // the first picture.
    const auto file = [&](const Backdrop& backdrop) {
        return folder / ("desktop-hanging-" + std::string(backdrop.suffix) + ".png");
    };
    const HangPanel* panel = HangingFriends::shared().qaPanel();
    if (!panel) throw PictureNotSaved(file(backdrops.front()));
    // Rendered once and laid over the backdrops in turn, so the pictures differ in nothing but
    // their background.
    const Layer layer = Layer::of(panel->render(kSceneScale), kSceneScale);
    for (const Backdrop& backdrop : backdrops) layerPNG(layer, backdrop.colour, kSceneScale, std::nullopt, file(backdrop));
    // Read again instead of reusing the earlier copy, so that a change stored while the scene ran
    // is not overwritten by switching it off.
    prefs = store.prefs.get();
    prefs.on = false;
    store.prefs.set(std::move(prefs));
}

void DesktopScenes::clones(const std::filesystem::path& folder) {
    DesktopClones::qaHidden = true;
    {
        const StillMarks still;
        // Five clones that do not move, so they are pictured at the places given. The block ends
        // StillMarks before the feature is switched off below.
        CloneStore::shared().prefs.set(clonePrefs(true, cloneSpots({0.1, 0.17, 0.24, 0.31, 0.355}, 0.04), false));
        DesktopClones& scene = DesktopClones::shared();
        scene.start();
        // A scene started before takes new spots once the queue it was made over turns, which
        // need not be the one the waits turn: it is refreshed here, as a first start does.
        scene.refresh();
        hooks_.wait(kStartWait);
        const auto file = [&](const Backdrop& backdrop) {
            return folder / ("desktop-clones-" + std::string(backdrop.suffix) + ".png");
        };
        const desktop::Rect stage = scene.qaStage();
        // The sizes are tested as not greater than zero, which also catches NaN.
        if (!scene.panel() || !(stage.width > 0) || !(stage.height > 0)) throw PictureNotSaved(file(backdrops.front()));
        const Layer layer = Layer::of(scene.panel()->render(stage, kSceneScale), kSceneScale);
        for (const Backdrop& backdrop : backdrops) layerPNG(layer, backdrop.colour, kSceneScale, std::nullopt, file(backdrop));
    }
    // Switched off and refreshed by hand for the reason given above, then given time to go before
    // the meadow starts.
    CloneStore::shared().prefs.set(clonePrefs(false, {}, true));
    DesktopClones::shared().refresh();
    hooks_.wait(kOffWait);
}

void DesktopScenes::meadow(const std::filesystem::path& folder) {
    MeadowFriends::qaHidden = true;
    {
        const StillMarks still;
        MeadowFriends& meadow = MeadowFriends::shared();
        for (const auto& [set, character] : meadowSets()) {
            std::vector<HangSlot> slots = MeadowPrefs::defaultSlots();
            // All slots get the set's character, so a picture shows one character in six different
            // reactions.
            for (HangSlot& slot : slots) slot.character = character;
            MeadowStore::shared().prefs.set(meadowPrefs(true, 6, std::move(slots)));
            meadow.start();
            meadow.refresh();  // see clones()
            hooks_.wait(kStartWait);
            for (const MeadowScene& scene : meadowScenes()) {
                // Marks of the former scene would otherwise still float above the friends in this
                // one.
                if (meadow.strip()) meadow.strip()->clearMarks();
                // Puts the friends into their reactions and returns the part of the strip to
                // picture, so it has to run before the view is drawn. The strip is looked up anew
                // afterwards and may be null.
                const desktop::Rect stage = meadow.qaStage(scene.reactions, scene.still);
                QWidget* view = meadow.strip() ? meadow.strip()->view() : nullptr;
                const std::filesystem::path file =
                    folder / ("desktop-meadow-react-" + std::string(set) + "-" + std::string(scene.name) + ".png");
                if (!view || !(stage.width > 0) || !(stage.height > 0)) throw PictureNotSaved(file);
                // The stage serves as the crop, so the picture holds the friends and not the whole
                // strip. The Layer refers to the view but is used up within this statement.
                layerPNG(Layer::of(*view), lightBackdrop.colour, kSceneScale, stage, file);
            }
        }
    }
    // Leaves the feature off with the default slots for the scenes that follow; the user's own
    // meadow returns when render ends.
    MeadowStore::shared().prefs.set(meadowPrefs(false, 4, MeadowPrefs::defaultSlots()));
    MeadowFriends::shared().refresh();
    hooks_.wait(kOffWait);
}

void DesktopScenes::folders(const std::filesystem::path& folder) {
    {
        const StillMarks still;
        // Both sizes are pictured moving and still over the backdrops. The moving files carry no
        // word for it, as in desktop-folder-medium- followed by the backdrop's suffix, while the
        // others have -still after the size.
        for (const auto& [size, word] : {std::pair{BuddySize::medium, "medium"}, std::pair{BuddySize::large, "large"}}) {
            // The init-capture makes a plain copy, since a structured binding could not be
            // captured directly before C++20.
            setFolderPrefs([size = size](FolderPrefs& prefs) { prefs.size = size; });
            for (const bool stillScene : {false, true}) {
                for (const Backdrop& backdrop : backdrops) {
                    folderScene(std::nullopt, stillScene, backdrop,
                                folder / ("desktop-folder-" + std::string(word) + (stillScene ? "-still" : "") + "-" +
                                          std::string(backdrop.suffix) + ".png"));
                }
            }
        }
        // Skipped without an error when the catalog has no character at all, as these pictures are
        // extra to the ones above.
        if (const AnimatedCharacterPtr character = folderCharacter()) {
            // The loop above already ends at large; setting it here keeps these pictures
            // independent of its order.
            setFolderPrefs([](FolderPrefs& prefs) { prefs.size = BuddySize::large; });
            for (const Backdrop& backdrop : backdrops) {
                folderScene(character->id(), false, backdrop,
                            folder / ("desktop-folder-original-" + std::string(backdrop.suffix) + ".png"));
            }
        }
    }
    // Back to the defaults for the hook that runs next, not to the user's choice, which
    // SwitchesBack still holds.
    FolderStore::shared().prefs.set(FolderPrefs{});
}

void render(const std::filesystem::path& folder) { DesktopScenes::program().render(folder); }

}  // namespace kettlemoor::DesktopQA
