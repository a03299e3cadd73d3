/*
 * Drives the folder friends' card the way a user would: a test sets preferences or presses a view
 * by id, then reads back the texts, the stored preferences and what the fake workspace recorded.
 * Card builds the stores, the icon service and the view host over one shared memory store, so a
 * press travels through the host into the card and ends in the folder preferences or the dressed
 * icons. Its members use each other while they are being built, so their order matters. The last
 * test uses the whole settings page instead, to check the card's place and the header's count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/App/FolderFriends/FolderStore.hpp"
#include "Kettlemoor/App/FolderIcons/FolderIcons.hpp"
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/PageFixture.hpp"
#include "Kettlemoor/App/FolderIcons/FakeFolderWorkspace.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/FolderCard.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "ViewKit/Host/ViewHost.hpp"
#include "Support/HostElements.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

// Compared with a label as a whole, so the wording here has to match the card's character for
// character.
const char* kNoneDressed =
    "'바탕화면 폴더에 입히기'를 누르면 바탕화면의 폴더에, '폴더 고르기…'로 고른 폴더에 지금 고른 캐릭터가 올라가요. 그 뒤에 "
    "만든 폴더는 다시 눌러야 입혀져요.";
// The 3 in this text is the number of folders the Card constructor creates; adding a folder there
// changes the expected sentence.
const char* kThreeDressed = "폴더 3개에 캐릭터가 올라가 있어요. 원래대로를 누르면 원래 폴더 아이콘으로 돌아가요.";

// The folder friends' card alone over a memory store, with three desktop folders, icons kept in
// memory and a folder chooser that answers what the test tells it.
struct Card {
    testsupport::TempFolder desktop{"folder-card"};
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    platform::ManualQueue queue;
    CardKit kit{settings, queue, {[] { return false; }, [](PoseCard) {}}};
    FolderStore folders{store};
    // Points into the object that icons owns. It has to stay declared before icons:
    // makeWorkspace() fills it while icons is being built, and a later declaration would let this
    // nullptr initializer run afterwards and wipe the pointer.
    foldericons::FakeFolderWorkspace* workspace = nullptr;
    // One entry per call of the drawing function, not per folder, so it shows both which style was
    // drawn and how often.
    std::vector<FolderIconStyle> drawn;
    FolderIcons icons{store, makeWorkspace(),
                      [this](FolderIconStyle style) {
                          drawn.push_back(style);
                          return std::optional<QImage>(QImage(4, 4, QImage::Format_ARGB32));
                      },
                      foldericons::inPlace};
    SponsorGifts gifts{store, false};
    FolderCard::Folders chosen;  // what the chooser answers; empty: cancelled
    int choices = 0;
    // The desktop's folders are listed through a callback rather than passed as a list, because
    // the constructor body creates them only after this member has been built.
    FolderCard card{kit,
                    {folders, icons, gifts, [this] { return FolderIcons::desktopFolders(desktop.path()); },
                     [this] {
                         ++choices;
                         return chosen;
                     }}};
    desktopsettings::Screen screen;
    viewkit::ViewHost host{[this] { return card.body(); }};

    Card() {
        qtTestApp();
        for (const char* name : {"Work", "Photos", "Games"}) fs::create_directory(desktop.path() / name);
        // Pop-up menus the card opens now land in screen.menu, which is where styleMenu() reads
        // them.
        host.setScreenServices(&screen);
        host.setSize({420, 1600});
    }
    // Runs inside the initializer of icons. The raw pointer is taken before ownership moves out,
    // so the tests can still look into the fake for as long as icons lives.
    std::unique_ptr<FolderIconWorkspace> makeWorkspace() {
        auto fake = std::make_unique<foldericons::FakeFolderWorkspace>();
        workspace = fake.get();
        return fake;
    }
    bool shows(const std::string& id) { return hostelements::shows(host, id); }
    bool press(const std::string& id) { return hostelements::press(host, id); }
    // True only when a whole label equals the text; a label that merely contains it does not
    // count.
    bool says(const std::string& text) {
        for (const auto& label : hostlabels::labels(host)) {
            if (label == text) return true;
        }
        return false;
    }
    // Presses a segment of the segmented picker with that id: the segments lie inside the picker
    // and read as its name.
    bool pressSegment(const std::string& id, const std::string& name, std::size_t index) {
        // Lays the page out first, so the picker's frame and the segments' frames come from the
        // same layout.
        host.rebuild();
        const auto* picker = host.find(id);
        if (!picker) return false;
        std::vector<QRectF> frames;
        for (const auto& item : host.accessibleItems()) {
            // The picker itself carries the same name and its frame contains itself, so it is left
            // out by comparing frames; otherwise it would be counted as a segment.
            if (item.info.label == name && picker->frame.contains(item.frame) && item.frame != picker->frame) {
                frames.push_back(item.frame);
            }
        }
        // Sorted from left to right, so the index counts segments as seen on screen: 0 is the
        // leftmost and 2 the third, whatever order the accessible items came in.
        std::sort(frames.begin(), frames.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        if (index >= frames.size()) return false;
        host.pointerDown(frames[index].center());
        host.pointerUp(frames[index].center());
        return true;
    }
    // Changes a copy of the current preferences and writes it back whole, so the size, the style
    // and the other fields keep their values.
    void setOn(bool on) {
        FolderPrefs prefs = folders.prefs.get();
        prefs.on = on;
        folders.prefs.set(prefs);
    }
    std::vector<std::string> styleMenu() {
        // Emptied first, so a press that opens no menu gives an empty list instead of the titles
        // of the previous one.
        screen.menu.clear();
        press("folder.style");
        std::vector<std::string> titles;
        for (const auto& item : screen.menu) titles.push_back(item.title);
        return titles;
    }
};

}  // namespace

TEST(FolderCard, TheIconBlockShowsWhetherTheFriendsAreOnOrOff) {
    Card c;
    EXPECT_TRUE(c.says("바탕화면 폴더와 파일 관리자 창 위에 올라앉아요"));
    // The icon rows are there while the friends are off; only the size, the window row and the
    // friends' own details wait for the switch.
    EXPECT_TRUE(c.shows("folder.style"));
    EXPECT_TRUE(c.shows("folder.icons.desktop"));
    EXPECT_TRUE(c.shows("folder.icons.choose"));
    EXPECT_TRUE(c.shows("details.folder.icons.none"));
    EXPECT_FALSE(c.shows("folder.icons.restore"));
    EXPECT_FALSE(c.shows("folder.size"));
    EXPECT_FALSE(c.shows("folder.everyWindow"));
    EXPECT_FALSE(c.shows("details.folder"));

    ASSERT_TRUE(c.press("switch." + std::to_string(rawValue(DesktopTool::folder))));
    EXPECT_TRUE(c.folders.prefs.get().on);
    EXPECT_TRUE(c.store->has(FolderPrefs::settingsKey));
    EXPECT_TRUE(c.shows("folder.size"));
    EXPECT_TRUE(c.shows("folder.everyWindow"));
    EXPECT_TRUE(c.shows("details.folder"));
    EXPECT_TRUE(c.shows("folder.icons.desktop"));
}

TEST(FolderCard, TheFriendsRowsWriteTheirPreferences) {
    Card c;
    c.setOn(true);
    ASSERT_TRUE(c.pressSegment("folder.size", "크기", 2));
    EXPECT_EQ(c.folders.prefs.get().size, BuddySize::large);
    ASSERT_TRUE(c.press("folder.everyWindow"));
    EXPECT_TRUE(c.folders.prefs.get().everyWindow);
    EXPECT_TRUE(c.folders.prefs.get().on) << "the rows leave the switch alone";
}

TEST(FolderCard, DressingTheDesktopUsesTheStoredStyleAndRestoreUndoesIt) {
    Card c;
    FolderPrefs prefs;
    // Deliberately not the style used with untouched preferences, which is stand, so finding
    // sticker in drawn proves that the stored choice was used.
    prefs.iconStyle = FolderIconStyle::sticker;
    c.folders.prefs.set(prefs);
    ASSERT_TRUE(c.press("folder.icons.desktop"));
    // A single drawing serves all three folders: drawn has one entry while dressed() below has
    // three.
    EXPECT_EQ(c.drawn, std::vector{FolderIconStyle::sticker});
    EXPECT_EQ(c.icons.dressed().size(), 3u);
    EXPECT_FALSE(c.folders.prefs.get().on) << "dressing works with the friends off";

    ASSERT_TRUE(c.shows("folder.icons.restore"));
    ASSERT_TRUE(c.shows("details.folder.icons.dressed"));
    // The dressed and the undressed state have details under separate ids, so each is toggled on
    // its own before its text is looked for.
    c.kit.toggleDetails("folder.icons.dressed");
    EXPECT_TRUE(c.says(kThreeDressed));
    EXPECT_TRUE(c.says("직접 바꿔 둔 폴더 아이콘은 건드리지 않아요."));

    ASSERT_TRUE(c.press("folder.icons.restore"));
    EXPECT_TRUE(c.icons.dressed().empty());
    // Looks at the workspace as well as at the list in icons, since restoring has to clear both
    // the record and the icons themselves.
    EXPECT_TRUE(c.workspace->icons.empty());
    EXPECT_FALSE(c.shows("folder.icons.restore"));
    c.kit.toggleDetails("folder.icons.none");
    EXPECT_TRUE(c.says(kNoneDressed));
}

TEST(FolderCard, ChosenFoldersAreDressedAndACancelledChoiceChangesNothing) {
    Card c;
    // chosen is still empty here, which stands for a cancelled chooser. The chooser is asked once,
    // but nothing is drawn, the workspace is not touched and no settings key is written.
    ASSERT_TRUE(c.press("folder.icons.choose"));
    EXPECT_EQ(c.choices, 1);
    EXPECT_TRUE(c.drawn.empty());
    EXPECT_TRUE(c.workspace->log.empty());
    EXPECT_FALSE(c.store->has(FolderIcons::settingsKey));

    c.chosen = {c.desktop.path() / "Photos"};
    ASSERT_TRUE(c.press("folder.icons.choose"));
    // Only the chosen folder is dressed, recorded by its full path; Work and Games stay as they
    // were.
    EXPECT_EQ(c.icons.dressed(), std::vector<std::string>{(c.desktop.path() / "Photos").string()});
    EXPECT_EQ(c.drawn, std::vector{FolderIconStyle::stand});
}

TEST(FolderCard, TheRibbonIsOfferedWithItsGiftOrWhenChosen) {
    Card c;
    const std::vector<std::string> four{"서 있기", "얼굴만 빼꼼", "누워서 낮잠", "스티커"};
    std::vector<std::string> five = four;
    five.push_back("리본");
    EXPECT_EQ(c.styleMenu(), four);

    // A ribbon that is already stored stays in the menu even without the gift, so the current
    // choice can always be shown.
    FolderPrefs prefs;
    prefs.iconStyle = FolderIconStyle::ribbon;
    c.folders.prefs.set(prefs);
    EXPECT_EQ(c.styleMenu(), five);

    const SponsorGifts allOpen{c.store, true};
    EXPECT_EQ(FolderCard::offered(FolderIconStyle::stand, allOpen).size(), 5u);
    // The bytes spell a JSON list holding one gift name. c.gifts was built before this write and
    // still has to reflect it, so the ribbon is offered last even though the chosen style is nap.
    c.store->set(SponsorGifts::settingsKey, platform::SettingsValue::Data{'[', '"', 'r', 'i', 'b', 'b', 'o', 'n', '"', ']'});
    EXPECT_EQ(FolderCard::offered(FolderIconStyle::nap, c.gifts).back(), FolderIconStyle::ribbon);
}

TEST(FolderCard, ThePageListsItBetweenTheMeadowAndToyBoxCards) {
    desktopsettings::Page page;
    page.host.rebuild();
    // Below any top edge on the page, so the first card passes even at 0; from then on each card
    // must lie strictly lower than the one before.
    double last = -1;
    for (DesktopTool tool : {DesktopTool::meadow, DesktopTool::folder, DesktopTool::toys}) {
        const auto* element = page.host.find("switch." + std::to_string(rawValue(tool)));
        ASSERT_NE(element, nullptr) << rawValue(tool);
        EXPECT_GT(element->frame.top(), last) << rawValue(tool);
        last = element->frame.top();
    }
    // The page's switch list has the folder friends, and the header counts them.
    FolderPrefs on;
    on.on = true;
    page.folders.prefs.set(on);
    EXPECT_TRUE(page.says("친구 1명이 나와 있어요"));
}
