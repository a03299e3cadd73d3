// Every text that sends the user through a menu row, a tile or a button names one that is there,
// under the name it shows, in Korean and in English.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/App/Shell/Tour.hpp"
#include "Kettlemoor/App/SocialMenu/SocialFriendMenu.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/App/FriendRoom/FriendRoom.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomFakes.hpp"
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/ClonesCard.hpp"
#include "Kettlemoor/UI/GuideSheet/GuideSheet.hpp"
#include "Kettlemoor/UI/Photo/FriendChatView.hpp"
#include "Kettlemoor/UI/Photo/FriendPhotoHub.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Support/QtTestApp.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/ViewHost.hpp"
#include "../App/StatusMenu/StatusMenuTestSupport.hpp"
#include "Support/LastingQueue.hpp"

using namespace kettlemoor;

namespace {

using Names = std::set<std::string>;

// Parsed once, from the source tree, and always as English, whatever language the tests themselves
// run in.
const tessel::Localizer& english() {
    static const tessel::Localizer localizer = [] {
        std::ifstream file(BW_SOURCE_DIR "/Resources/en.lproj/Localizable.strings", std::ios::binary);
        const std::string contents{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        return tessel::Localizer(tessel::Language::english, tessel::localization::parseStringsTable(contents));
    }();
    return localizer;
}

// Puts the rows of every depth into one flat set. A row that opens a submenu adds its own text as
// well as its children's, so a door can name both, as in "데스크톱 친구" and then "놀이".
void collect(const QMenu& menu, Names& names) {
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        names.insert(action->text().toStdString());
        if (action->menu()) collect(*action->menu(), names);
    }
}

void collect(const std::vector<StatusMenuItem>& rows, Names& names) {
    for (const auto& row : rows) {
        names.insert(row.title);
        collect(row.items, names);
    }
}

// Only what the host reports as a button counts, so a plain label with the same words does not
// pass for one.
Names buttonsOf(viewkit::ViewHost& host) {
    Names names;
    for (const auto& item : host.accessibleItems()) {
        if (item.info.isButton) names.insert(item.info.label);
    }
    return names;
}

// The places a text may send the user to, each built as the program builds it.
// The program's queue, which the friend room's menus reach for: installed before any of them is
// made, so the test does not rely on an earlier one having installed it.
struct ProgramQueue {
    ProgramQueue() { installLastingQueue(); }
};

// Members are initialised from top to bottom, so store, lunch, queue, screens and panels have to
// stand above the bus and the room built from them. Destruction runs the other way round.
struct Places {
    ProgramQueue programQueue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    platform::WorkerPool workers{1};
    Lunch lunch{store};
    SocialBus bus{store, lunch, queue};
    roomtest::FakeRoomScreens screens;
    roomtest::FakeRoomPanels panels;
    FriendRoom room{store, queue, screens, panels};

    Places() {
        qtTestApp();
        // services() is shared state outside this object, so it is emptied first and then pointed
        // at this object's queue.
        FriendMenu::services() = {};
        FriendMenu::services().queue = &queue;
        // friends and online have to agree on the id "f", which chatWindow also opens its view
        // with.
        bus.isOn.set(true);
        bus.friends.set({{"f", "nabi", {}, OfficeStatus::working, 0}});
        bus.online.set({"f"});
    }
    // queue dies with this object while services() lives on; without the reset it would keep a
    // pointer to a dead queue.
    ~Places() { FriendMenu::services() = {}; }

    Names trayMenu() {
        kettlemoor::testing::Stores stores;
        RugStore rug{stores.defaults};
        const std::vector<AnimatedCharacterPtr> packs;
        StatusMenu::Services services;
        services.rug = &rug;
        StatusMenu menu(stores.settings, stores.motion, packs, services);
        Names names;
        collect(menu.items(), names);
        return names;
    }

    Names characterMenu() {
        const std::unique_ptr<QMenu> menu(FriendMenu::build({}));
        Names names;
        collect(*menu, names);
        return names;
    }

    Names friendMenu() {
        // The qualifier is needed: inside this method the bare name finds the method itself, not
        // the free function.
        const std::vector<QAction*> items = kettlemoor::friendMenu(bus, room);
        Names names;
        for (QAction* item : items) {
            if (item->menu()) collect(*item->menu(), names);
            names.insert(item->text().toStdString());
            // Deleted here, once its submenu and its text have been read.
            delete item;
        }
        return names;
    }

    Names chatWindow() {
        SocialChat chat;
        FriendPhotoHub hub{bus, chat};
        PhotoTransfer photos{hub, queue, workers};
        FriendChatView::Voice voice;
        // A door looks for the remote help button in this window, so remoteShown answers yes;
        // askRemote does nothing, as the test presses no button.
        voice.remoteShown = [] { return true; };
        voice.askRemote = [](const std::string&) {};
        FriendChatView view("f", bus, chat, photos, {}, voice);
        viewkit::ViewHost host([&view] { return view.body(); });
        host.setSize({420, 900});
        return buttonsOf(host);
    }

    Names clonesCard() {
        CustomCharacterStore customs;
        AppSettings settings{store, customs, std::nullopt};
        CardKit kit{settings, queue, {[] { return false; }, [](PoseCard) {}}};
        CloneStore clones{store};
        // prefs is a copy, so switching it on reaches the store only through set, which runs
        // before the card is built.
        ClonePrefs prefs = clones.prefs.get();
        prefs.on = true;
        clones.prefs.set(prefs);
        ClonesCard card{kit, {clones, store, [] {}}};
        viewkit::ViewHost host([&card] { return card.body(); });
        host.setSize({420, 1400});
        return buttonsOf(host);
    }
};

using Place = Names (Places::*)();

// One text checked against one place. A text that leads through two places gets two doors: the
// guide's remote help line names "대화하기" in friendMenu and "원격 지원 요청" in chatWindow.
struct Door {
    std::string what;
    std::string text;                // as the program shows it (Korean: the key)
    std::vector<std::string> names;  // the rows, tiles or buttons it names, in order (keys)
    Place place;
};

// line counts from 0, and at() throws when the section has become too short, which fails the test.
// A missing section records a failure and gives an empty text, so the other doors are still built.
std::string guideLine(const std::string& section, std::size_t line, bool tray = true) {
    for (const auto& s : GuideSheet::sections(tray)) {
        if (s.title == section) return s.lines.at(line);
    }
    ADD_FAILURE() << "no guide section " << section;
    return {};
}

// The second argument of Tour::lines says whether there is a tray and has to match the place: true
// goes with trayMenu, false with characterMenu. The texts written out in full are looked up as
// keys, so they must equal the program's letter for letter.
std::vector<Door> doors() {
    return {
        {"the tour's second line", Tour::lines(false, true)[1], {"설정 열기"}, &Places::trayMenu},
        {"the tour's second line, politely", Tour::lines(true, true)[1], {"설정 열기"}, &Places::trayMenu},
        {"the tour's second line without a tray", Tour::lines(false, false)[1], {"설정 열기"}, &Places::characterMenu},
        {"the tour's second line without a tray, politely", Tour::lines(true, false)[1], {"설정 열기"},
         &Places::characterMenu},
        {"the guide's tray character", guideLine("트레이 캐릭터", 1), {"설정 열기"}, &Places::trayMenu},
        {"the guide's character menu", guideLine("캐릭터 메뉴", 1, false), {"설정 열기"}, &Places::characterMenu},
        {"the guide's desktop friends", guideLine("데스크톱 친구들", 0), {"데스크톱 친구"}, &Places::characterMenu},
        {"the guide's breathing break", guideLine("데스크톱 친구들", 7), {"데스크톱 친구", "숨 고르기 (30초)"},
         &Places::characterMenu},
        {"the guide's click games", guideLine("데스크톱 친구들", 10), {"데스크톱 친구", "놀이"}, &Places::characterMenu},
        {"the guide's sticky notes", guideLine("데스크톱 친구들", 13), {"데스크톱 친구", "포스트잇 붙이기"},
         &Places::characterMenu},
        {"the guide's clones", guideLine("커서 친구", 4), {"하나 더"}, &Places::clonesCard},
        {"the clones card", "이 카드의 '하나 더'를 누르면 커서 친구와 똑같은 친구가 바탕화면에 생겨요. 8명까지 두고, 다시 켜도 그 자리에 있어요.",
         {"하나 더"}, &Places::clonesCard},
        {"the guide's remote help, its menu row", guideLine("플러그인", 14), {"대화하기"}, &Places::friendMenu},
        {"the guide's remote help, its button", guideLine("플러그인", 14), {"원격 지원 요청"}, &Places::chatWindow},
        {"the nearby page's remote help, its menu row", "도움을 줄 때는 친구 메뉴의 '대화하기' 창에서 '원격 지원 요청'을 눌러요.",
         {"대화하기"}, &Places::friendMenu},
        {"the nearby page's remote help, its button", "도움을 줄 때는 친구 메뉴의 '대화하기' 창에서 '원격 지원 요청'을 눌러요.",
         {"원격 지원 요청"}, &Places::chatWindow},
    };
}

TEST(DoorNames, EveryTextNamesARowOrButtonThatIsThereInKoreanAndEnglish) {
    for (const auto& door : doors()) {
        // New for each door, so no place sees what an earlier one changed in its stores.
        Places places;
        const Names there = (places.*door.place)();
        // The local hides the function of the same name, hence the leading :: here and below.
        const std::string english = std::string(::english().lookup(door.text));
        EXPECT_NE(english, door.text) << door.what << " has no English line";
        for (const auto& name : door.names) {
            // The set holds names as shown in the language of this run, so the key goes through L
            // first. door.text is itself a key and is searched for the bare name.
            EXPECT_TRUE(there.contains(tessel::L(name))) << door.what << ": no \"" << name << "\" where it sends the user";
            EXPECT_NE(door.text.find(name), std::string::npos) << door.what << " does not say \"" << name << "\"";
            // Sentence and name are translated separately, so a row renamed in the English table
            // has to be renamed in the sentence too, capitals included.
            const std::string englishName(::english().lookup(name));
            EXPECT_NE(english.find(englishName), std::string::npos)
                << door.what << " in English does not say \"" << englishName << "\": " << english;
        }
    }
}

}  // namespace
