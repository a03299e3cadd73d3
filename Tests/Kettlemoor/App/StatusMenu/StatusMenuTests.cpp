/*
 * Checks the tray menu at two levels: the rows as plain data, and the Qt menu and icon made from
 * them. The Menu fixture joins memory-backed stores, two fake packs and services that write to its
 * own fields, so a test runs a row's action and then reads a store or a counter. Titles and check
 * marks follow the stores, so rows are fetched again after a change. The outline() helpers turn
 * both the data and the Qt menu into the same lines of text, which lets them be compared row for
 * row. Choices made in the Qt menu wait in a ManualQueue until the test runs it.
 */
#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QFontDatabase>
#include <QSystemTrayIcon>

#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "TesselCore/Dog/DogPresets.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "Kettlemoor/Texts/OtherDesktopWords.hpp"
#include "Platform/ManualQueue.hpp"
#include "StatusMenuTestSupport.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using Kind = StatusMenuItem::Kind;
using testing::FakePack;

// One line per row: its kind, title and check mark; submenus indented under their row.
void outline(const std::vector<StatusMenuItem>& rows, std::vector<std::string>& lines, const std::string& indent = "") {
    for (const auto& row : rows) {
        switch (row.kind) {
            case Kind::separator: lines.push_back(indent + "---"); break;
            case Kind::label: lines.push_back(indent + "(" + row.title + ")"); break;
            // The quit row gets its own word because the Qt outline can tell it apart too, by its
            // shortcut.
            case Kind::quit: lines.push_back(indent + "quit " + row.title); break;
            case Kind::action: lines.push_back(indent + (row.on ? "[x] " : "[ ] ") + row.title); break;
            case Kind::submenu:
                lines.push_back(indent + row.title + " >");
                outline(row.items, lines, indent + "  ");
                break;
        }
    }
}

std::vector<std::string> outline(const std::vector<StatusMenuItem>& rows) {
    std::vector<std::string> lines;
    outline(rows, lines);
    return lines;
}

// Searches one level and returns the first match as a reference into the given list, so a result
// from a temporary list must be used within the same statement. A missing title throws, which
// fails the test with the title in the message.
const StatusMenuItem& row(const std::vector<StatusMenuItem>& rows, const std::string& title) {
    for (const auto& r : rows) {
        if (r.title == title) return r;
    }
    throw std::out_of_range("no row " + title);
}

// Wires a StatusMenu to fields that a test can set and read. The service callbacks hold this, so
// the object has to stay where it was built: a copy's menu would still act on the first one.
struct Menu {
    testing::Stores stores;
    // The first pack has a slow-walk frame and the second has none.
    std::vector<AnimatedCharacterPtr> packs{
        std::make_shared<FakePack>("x-nubbinpom", "너빈폼", PointSize{34, 20}),
        std::make_shared<FakePack>("x-tabbin", "태빈"),
    };
    bool atLogin = false;
    bool loginFails = false;
    int rebuilds = 0;
    int quits = 0;
    int dashboards = 0;
    // Copied into the services when the menu is built, so a later change reaches only a menu made
    // from a new services() call. newVersions is read through a callback instead and may change at
    // any time.
    std::optional<std::string> version = "3.2";
    StatusMenu::NewVersions newVersions = StatusMenu::NewVersions::bySelf;
    RugStore rug{stores.defaults};
    // The title paired with the empty character id is not the one shown: the expected outline has
    // "지금 커서 친구" in that place.
    inline static const RugMenu::Choices choices{
        .faces = {RugFace::character, RugFace::stripes, RugFace::photo},
        .characters = {{std::nullopt, "지금 보이는 친구"}, {"x-tabbin", "태빈"}},
        .colors = {FocusTheme::lavender, FocusTheme::peach},
    };
    // Keeps the callback of the photo picker, so that a test decides when and how the picking
    // ends.
    std::function<void(std::optional<std::string>)> pickDone;
    int smooths = 0;
    std::vector<std::string> told;
    // Must come after stores, packs, version and rug, which its initialiser reads.
    StatusMenu menu{stores.settings, stores.motion, packs, services()};

    // A pack is the character, as the launch leaves it.
    Menu() { stores.settings.character.set(tessel::SpriteCharacter::original); }

    StatusMenu::Services services() {
        return {
            .loginItemEnabled = [this] { return atLogin; },
            .setLoginItem =
                [this](bool on) {
                    // Throws before atLogin changes, so a failed attempt leaves the old value in
                    // place.
                    if (loginFails) throw std::runtime_error("no autostart folder");
                    atLogin = on;
                },
            .tell = [this](const std::string& note) { told.push_back(note); },
            .rebuild = [this] { ++rebuilds; },
            .quit = [this] { ++quits; },
            .openSettings = [this] { ++dashboards; },
            .version = version,
            .newVersions = [this] { return newVersions; },
            .rug = &rug,
            .rugChoices = [](const RugPrefs&) { return choices; },
            .pickRugPhoto = [this](auto done) { pickDone = std::move(done); },
            .smoothRug = [this] { ++smooths; },
        };
    }

    // Fetches the rows anew, so the title must be one the menu shows at this moment. The temporary
    // list lives until run() has returned.
    void choose(const std::string& title) { row(menu.items(), title).run(); }
};

TEST(StatusMenu, NoRowNamesTheOtherDesktopsThings) {
    Menu m;
    // Selecting a pack gives the list a checked row, as in ordinary use.
    m.stores.settings.originalID.set("x-tabbin");
    for (const auto& line : outline(m.menu.items()))
        EXPECT_EQ(texts::otherDesktopWordsIn(line), std::vector<std::string>{}) << line;
    EXPECT_EQ(texts::otherDesktopWordsIn(StatusMenu::tooltip), std::vector<std::string>{});
}

TEST(StatusMenu, ListsTheRowsInOrderWithTheirStates) {
    Menu m;
    m.stores.settings.originalID.set("x-tabbin");
    m.stores.settings.friendSounds.set(true);
    m.stores.motion.cursorBuddy.set(true);
    m.stores.motion.buddySize.set(BuddySize::large);
    // The rug's preferences are untouched here, so its rows show the defaults. Neither offered
    // colour is checked, which means a list need not contain the current value.
    EXPECT_EQ(outline(m.menu.items()), (std::vector<std::string>{
                                           "(커서 친구 고르기)",
                                           "[ ] 너빈폼",
                                           "[x] 태빈",
                                           "---",
                                           "크기 >",
                                           "  [ ] 작게",
                                           "  [ ] 보통",
                                           "  [x] 크게",
                                           "  [ ] 아주 크게",
                                           "[x] 효과음",
                                           "[ ] 잠깐 쉬게 하기",
                                           "---",
                                           "바탕화면 러그 >",
                                           "  [ ] 러그 깔기",
                                           "  러그 캐릭터 >",
                                           "    [x] 지금 커서 친구",
                                           "    [ ] 태빈",
                                           "  러그 그림 >",
                                           "    [x] " + label(RugFace::character),
                                           "    [ ] " + label(RugFace::stripes),
                                           "    [ ] " + label(RugFace::photo),
                                           "  러그 모양 >",
                                           "    [x] 네모",
                                           "    [ ] 캐릭터 모양",
                                           "  러그 질감 >",
                                           "    [x] 기본",
                                           "    [ ] 리얼",
                                           "  러그 색 >",
                                           "    [ ] 🍇 라벤더",
                                           "    [ ] 🍑 복숭아",
                                           "  러그 크기 >",
                                           "    [ ] 작게",
                                           "    [x] 보통",
                                           "    [ ] 크게",
                                           "    [ ] 아주 크게",
                                           "  [ ] 내 이미지로 러그…",
                                           "  [ ] 빳빳하게 펼치기",
                                           "  [ ] 화면 가운데로",
                                           "  ---",
                                           "  (러그 가장자리 잡고 끌면 접혀요 · 문지르면 구겨져요)",
                                           "  (더블클릭하면 펼쳐져요 · 우클릭하면 설정)",
                                           "---",
                                           "[ ] 설정 열기",
                                           "[ ] 로그인할 때 열기",
                                           "---",
                                           "(꾸욱 누르면 폴짝 · 연타하면 어질어질)",
                                           "(잡고 흔들면 대롱대롱 · 휙 던지기)",
                                           "(버전 3.2 · 새 버전은 저절로 받아요)",
                                           "---",
                                           "quit 종료",
                                       }));
}

TEST(StatusMenu, TheVersionRowSaysHowNewVersionsCome) {
    using NewVersions = StatusMenu::NewVersions;
    struct Case {
        NewVersions way;
        const char* row;
    };
    for (const Case& c : {Case{NewVersions::bySelf, "버전 3.2 · 새 버전은 저절로 받아요"},
                          Case{NewVersions::switchedOff, "버전 3.2 · 자동 업데이트가 꺼져 있어요"},
                          Case{NewVersions::byPackageManager, "버전 3.2 · 새 버전은 새로 만든 .deb 패키지를 설치해서 받아요"},
                          Case{NewVersions::never, "버전 3.2 · 이 설치는 새 버전을 저절로 받지 못해요"}}) {
        Menu m;
        m.newVersions = c.way;
        const auto rows = m.menu.items();
        // Counted from the end, the rows are quit, a separator and then the version, so the
        // version is third from last.
        EXPECT_EQ(rows[rows.size() - 3].title, c.row);
    }
}

TEST(StatusMenu, EdgeStatesOfTheRows) {
    Menu m;
    m.packs.clear();
    m.version.reset();
    m.stores.motion.cursorBuddy.set(false);
    m.atLogin = true;
    // A second menu is needed because the fixture's own was built with the packs and the version
    // still present.
    StatusMenu bare(m.stores.settings, m.stores.motion, m.packs, m.services());
    const auto rows = bare.items();
    // The heading stays even with no packs, and the separator follows it directly.
    EXPECT_EQ(rows[0].title, "커서 친구 고르기");
    EXPECT_EQ(rows[1].kind, Kind::separator);
    // While the buddy rests, the same row carries the title that calls it back, and it has no
    // check mark.
    EXPECT_EQ(row(rows, "다시 부르기").on, false);
    EXPECT_TRUE(row(rows, "로그인할 때 열기").on);
    // Without a version the text between the two spaces is empty; the row itself stays.
    EXPECT_EQ(rows[rows.size() - 3].title, "버전  · 새 버전은 저절로 받아요");

    // No chosen pack: no character row is on.
    Menu none;
    none.stores.settings.originalID.set(std::nullopt);
    for (const auto& r : none.menu.items()) {
        // Other rows may well be checked, so only the two pack rows are examined.
        if (r.title == "너빈폼" || r.title == "태빈") {
            EXPECT_FALSE(r.on) << r.title;
        }
    }
}

TEST(StatusMenu, ChoosingARowWritesTheStores) {
    Menu m;
    m.stores.motion.cursorBuddy.set(false);
    m.choose("태빈");
    // Reads the raw keys rather than the settings object, which also pins the key names and the
    // stored spelling.
    EXPECT_EQ(m.stores.defaults->string("originalID"), "x-tabbin");
    EXPECT_EQ(m.stores.defaults->boolean("cursorBuddy"), true);  // choosing a character calls the buddy back

    // While a cat is shown no pack is checked, and a pack chosen takes its place.
    m.stores.settings.character.set(tessel::SpriteCharacter::cat);
    // originalID still names this pack, so the check mark has to depend on the kind of character
    // as well as on the id.
    EXPECT_FALSE(row(m.menu.items(), "태빈").on);
    m.choose("태빈");
    EXPECT_EQ(m.stores.settings.character.get(), tessel::SpriteCharacter::original);
    EXPECT_TRUE(row(m.menu.items(), "태빈").on);

    // This row and "다시 부르기" replace each other. Each choose() would throw if the title had not
    // switched after the one before.
    m.choose("잠깐 쉬게 하기");
    EXPECT_FALSE(m.stores.motion.cursorBuddy.get());
    EXPECT_TRUE(row(m.menu.items(), "다시 부르기").run != nullptr);
    m.choose("다시 부르기");
    EXPECT_TRUE(m.stores.motion.cursorBuddy.get());

    // The starting value is read first so that the test holds whatever the default is.
    const bool sounds = m.stores.settings.friendSounds.get();
    m.choose("효과음");
    EXPECT_EQ(m.stores.defaults->boolean("friendSounds"), !sounds);

    row(row(m.menu.items(), "크기").items, "아주 크게").run();
    EXPECT_EQ(m.stores.defaults->string("cursorBuddySize"), "huge");

    m.choose("설정 열기");
    EXPECT_EQ(m.dashboards, 1);

    m.choose("종료");
    EXPECT_EQ(m.quits, 1);
}

TEST(StatusMenu, TheLoginItemTogglesAndRebuildsEvenWhenItFails) {
    Menu m;
    m.choose("로그인할 때 열기");
    EXPECT_TRUE(m.atLogin);
    EXPECT_EQ(m.rebuilds, 1);
    m.choose("로그인할 때 열기");
    EXPECT_FALSE(m.atLogin);
    EXPECT_TRUE(m.told.empty());
    m.loginFails = true;
    // The row itself has to catch the exception from setLoginItem; it may not escape from run().
    EXPECT_NO_THROW(m.choose("로그인할 때 열기"));
    EXPECT_FALSE(m.atLogin);
    // Two successes and one failure make three rebuilds. The failure needs one as well, so that
    // the check mark returns to the real state.
    EXPECT_EQ(m.rebuilds, 3);
    // The text of the exception is appended to the menu's own message.
    EXPECT_EQ(m.told, std::vector<std::string>{"설정하지 못했어요: no autostart folder"});
}

// The packs are originals while the fixture lives, as the launch makes the program's packs.
struct CataloguedPacks {
    // Member initialisers run before the constructor body, so this copy is the catalogue without
    // the added packs. The destructor puts it back, because the catalogue is shared by all tests
    // in the process.
    std::vector<AnimatedCharacterPtr> before = OriginalCatalog::all();
    explicit CataloguedPacks(const std::vector<AnimatedCharacterPtr>& packs) {
        for (const auto& pack : packs) OriginalCatalog::add(pack);
    }
    ~CataloguedPacks() { OriginalCatalog::replace(before); }
};

// A pack whose frames are all of one colour.
struct TintedPack final : AnimatedCharacter {
    std::string id() const override { return "p-tinted"; }
    std::string displayName() const override { return "물감"; }
    SpriteFrames frames(tessel::DogPose) const override {
        auto pixels = tessel::RGBAImage::blank(34, 20);
        // Four bytes make a pixel, with red at offset 0 and alpha at offset 3. The result is an
        // opaque red that no other picture in these tests uses.
        for (std::size_t i = 0; i < pixels->bytes.size(); i += 4) {
            pixels->bytes[i] = 200;
            pixels->bytes[i + 3] = 255;
        }
        return {SpriteImage::bitmaps(34, 20, {*pixels})};
    }
    std::optional<SpriteFrames> frames(tessel::ExtraMotion) const override { return std::nullopt; }
    PointSize imageSize() const override { return {34, 20}; }
};

// Renders at one fixed size, appearance and interpolation, so that two pictures can be compared
// byte for byte.
tessel::Frame pixelsOf(const SpriteImagePtr& image) {
    return image->render(34, 20, Appearance::light, Interpolation::none).bytes;
}

TEST(StatusMenu, TheFaceShowsTheChosenPacksSlowWalkFrame18PointsHigh) {
    struct Case {
        const char* name;
        std::optional<PointSize> frame;
        double width;  // 0: the fallback title
    };
    // The height is fixed at 18 and the width follows the frame's proportions: 34 x 20 gives 34 *
    // 18 / 20 = 30.6, and 20 x 40 gives 20 * 18 / 40 = 9.
    const Case cases[] = {
        {"34 x 20 frame", PointSize{34, 20}, 34 * 18 / 20.0},
        {"tall frame", PointSize{20, 40}, 9},
        {"no slow-walk frame", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        testing::Stores stores;
        const std::vector<AnimatedCharacterPtr> packs{std::make_shared<FakePack>("p-tabbin", "태빈", c.frame)};
        const CataloguedPacks catalogued(packs);
        stores.settings.character.set(tessel::SpriteCharacter::original);
        stores.settings.originalID.set("p-tabbin");
        const StatusFace face = StatusMenu(stores.settings, stores.motion, packs, {}).face();
        EXPECT_EQ(face.tooltip, "브램블윅") << c.name;
        // Image and title exclude each other: with no frame to show there is no image and the
        // emoji stands in, otherwise the title is empty.
        if (c.width == 0) {
            EXPECT_EQ(face.image, nullptr) << c.name;
            EXPECT_EQ(face.title, "🐹") << c.name;
        } else {
            ASSERT_NE(face.image, nullptr) << c.name;
            EXPECT_EQ(face.title, "") << c.name;
            EXPECT_DOUBLE_EQ(face.height, 18) << c.name;
            EXPECT_DOUBLE_EQ(face.width, c.width) << c.name;
        }
    }
}

TEST(StatusMenu, TheFaceIsTheChosenCharacterOfEveryKind) {
    using tessel::SpriteCharacter;
    const std::string own = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    CustomCharacter drawn(own, "미미");
    // Each of the seven poses gets a list with a single 34 x 20 frame in opaque blue, a colour
    // chosen apart from the red pack.
    for (std::size_t pose = 0; pose < 7; ++pose) {
        tessel::Frame frame(34 * 20 * 4, 0);
        for (std::size_t i = 0; i < frame.size(); i += 4) {
            frame[i + 2] = 180;
            frame[i + 3] = 255;
        }
        drawn.frames.push_back({frame});
    }
    const std::vector<AnimatedCharacterPtr> packs{std::make_shared<TintedPack>()};
    const CataloguedPacks catalogued(packs);
    // Finds an original other than the added pack. A case below dereferences this iterator later,
    // so the catalogue must not change until the loop is done.
    const auto builtIn = std::find_if(OriginalCatalog::all().begin(), OriginalCatalog::all().end(),
                                      [](const auto& c) { return c->id() != "p-tinted"; });
    ASSERT_NE(builtIn, OriginalCatalog::all().end());
    const auto beagle = std::find_if(tessel::DogProfile::presets().begin(), tessel::DogProfile::presets().end(),
                                     [](const auto& preset) { return preset.id == "beagle"; });
    ASSERT_NE(beagle, tessel::DogProfile::presets().end());

    // Each case changes the settings to select one kind of character; the first changes nothing
    // and so shows the default.
    struct Case {
        const char* name;
        std::function<void(AppSettings&)> choose;
    };
    const Case cases[] = {
        {"the dog", [](AppSettings&) {}},
        {"a breed", [&](AppSettings& s) { s.profile.set(beagle->profile); }},
        {"a cat",
         [](AppSettings& s) {
             s.character.set(SpriteCharacter::cat);
             s.catID.set(CatCatalog::all().front()->id());
         }},
        {"a built-in original",
         [&](AppSettings& s) {
             s.character.set(SpriteCharacter::original);
             s.originalID.set((*builtIn)->id());
         }},
        {"a pack",
         [](AppSettings& s) {
             s.character.set(SpriteCharacter::original);
             s.originalID.set("p-tinted");
         }},
        {"an own character",
         [&](AppSettings& s) {
             s.character.set(SpriteCharacter::custom);
             s.customCharacterID.set(own);
         }},
    };
    std::vector<std::pair<std::string, tessel::Frame>> seen;
    for (const auto& c : cases) {
        auto defaults = std::make_shared<platform::MemorySettingsStore>();
        // New stores for every case, so a choice made by one can't carry over to the next.
        CustomCharacterStore customs{{drawn}};
        AppSettings settings(defaults, customs, std::nullopt);
        MotionStore motion(defaults);
        // A pack stays the stored original while another kind is shown: the face must not fall for it.
        settings.originalID.set("p-tinted");
        // Runs after the pack's id is stored, so a case that chooses another original overwrites
        // it.
        c.choose(settings);
        const StatusFace face = StatusMenu(settings, motion, packs, {}).face();
        ASSERT_NE(face.image, nullptr) << c.name;
        const tessel::Frame pixels = pixelsOf(face.image);
        // Each picture is compared with all earlier ones, so the six cases are checked in all 15
        // pairs.
        for (const auto& [name, other] : seen) EXPECT_NE(pixels, other) << c.name << " looks like " << name;
        seen.emplace_back(c.name, pixels);
    }
    // Index 4 is the "a pack" case, so this line depends on the order of the table above.
    EXPECT_EQ(seen[4].second, pixelsOf(packs.front()->frames(tessel::DogPose::slowWalk).front()))
        << "the pack shows its own frame";
}

TEST(StatusMenu, TheShippedPacksAreOfferedAndTheChosenOneIsTheFace) {
    const auto loaded = CharacterPack::loadAll(BW_BINARY_DIR "/bin/Resources/Packs");
    ASSERT_GE(loaded.size(), 2u) << "the build draws the program's own packs";
    const std::vector<AnimatedCharacterPtr> packs(loaded.begin(), loaded.end());
    testing::Stores stores;
    const CataloguedPacks catalogued(packs);
    stores.settings.character.set(tessel::SpriteCharacter::original);
    // The second pack is chosen rather than the first, so a menu or face that simply took the
    // first entry would be noticed.
    stores.settings.originalID.set(packs[1]->id());
    StatusMenu menu(stores.settings, stores.motion, packs, {});
    const auto lines = outline(menu.items());
    ASSERT_EQ(lines.front(), "(커서 친구 고르기)");
    for (std::size_t i = 0; i < packs.size(); ++i) {
        EXPECT_EQ(lines[1 + i], std::string(i == 1 ? "[x] " : "[ ] ") + packs[i]->displayName());
    }
    const StatusFace face = menu.face();
    EXPECT_NE(face.image, nullptr) << "the chosen pack's slow-walk frame";
    EXPECT_DOUBLE_EQ(face.height, 18);
}

// Returns a copy because rugMenu() gives a temporary; a reference into its rows would dangle once
// this function returned.
StatusMenuItem rugRow(const Menu& m, const std::string& title) { return row(m.menu.rugMenu().items, title); }

void chooseRug(const Menu& m, const std::string& submenu, const std::string& title) {
    row(rugRow(m, submenu).items, title).run();
}

TEST(StatusMenuRug, TheFirstRugLaidFromTheMenuIsCharacterShapedAndLarge) {
    Menu m;
    // The shape and size are set to values other than the first-rug defaults, so that the change
    // made by laying the rug can be seen.
    RugPrefs small = m.rug.prefs.get();
    small.shape = RugShape::rect;
    small.size = RugSize::small;
    m.rug.prefs.set(small);

    rugRow(m, "러그 깔기").run();
    EXPECT_TRUE(m.rug.prefs.get().on);
    EXPECT_EQ(m.rug.prefs.get().shape, RugShape::character);
    EXPECT_EQ(m.rug.prefs.get().size, RugSize::large);
    // Laying the rug writes this key. Its presence marks later layings, while changing the shape
    // or size beforehand did not count as a first rug.
    EXPECT_EQ(m.stores.defaults->boolean("nubbin.rug"), true);

    rugRow(m, "러그 치우기").run();
    EXPECT_FALSE(m.rug.prefs.get().on);
    chooseRug(m, "러그 모양", "네모");
    chooseRug(m, "러그 크기", "작게");
    // The second laying keeps the user's rectangle and small size, where the first one replaced
    // the same values.
    rugRow(m, "러그 깔기").run();
    const RugPrefs again = m.rug.prefs.get();
    EXPECT_TRUE(again.on);
    EXPECT_EQ(again.shape, RugShape::rect);
    EXPECT_EQ(again.size, RugSize::small);
}

TEST(StatusMenuRug, AStoreThatHoldsTheKeyNeverGetsTheFirstRugDefaults) {
    Menu m;
    // The key holds false, yet it still counts: what matters is that it is present, not its value.
    // The rug is then laid with the ordinary defaults, rectangular and of normal size.
    m.stores.defaults->set("nubbin.rug", false);
    rugRow(m, "러그 깔기").run();
    EXPECT_TRUE(m.rug.prefs.get().on);
    EXPECT_EQ(m.rug.prefs.get().shape, RugShape::rect);
    EXPECT_EQ(m.rug.prefs.get().size, RugSize::normal);
}

TEST(StatusMenuRug, TheFinishRowFollowsTheShapeWhileNoFinishIsStored) {
    struct Case { RugShape shape; std::optional<RugFinish> finish; const char* on; };
    // With no stored finish the shape decides, the character shape giving "리얼" and the rectangle
    // "기본". A stored finish wins over the shape, as the last two cases show.
    const Case cases[] = {
        {RugShape::character, std::nullopt, "리얼"},
        {RugShape::rect, std::nullopt, "기본"},
        {RugShape::character, RugFinish::plain, "기본"},
        {RugShape::rect, RugFinish::real, "리얼"},
    };
    for (const auto& c : cases) {
        Menu m;
        RugPrefs prefs = m.rug.prefs.get();
        prefs.shape = c.shape;
        prefs.finish = c.finish;
        m.rug.prefs.set(prefs);
        const StatusMenuItem finishes = rugRow(m, "러그 질감");
        for (const auto& r : finishes.items) {
            // Checks every row both ways, so a second check mark fails as well as a missing one.
            EXPECT_EQ(r.on, r.title == c.on) << r.title << " for " << rawValue(c.shape);
        }
    }
}

TEST(StatusMenuRug, ChoosingACharacterOrAFaceLaysTheRug) {
    Menu m;
    RugPrefs prefs = m.rug.prefs.get();
    prefs.character = "x-tabbin";
    m.rug.prefs.set(prefs);
    EXPECT_TRUE(row(rugRow(m, "러그 캐릭터").items, "태빈").on);
    EXPECT_FALSE(row(rugRow(m, "러그 캐릭터").items, "지금 커서 친구").on);

    chooseRug(m, "러그 캐릭터", "지금 커서 친구");
    // An empty id stands for whichever friend is at the cursor, so choosing that row clears the
    // stored character.
    EXPECT_EQ(m.rug.prefs.get().character, std::nullopt);
    EXPECT_TRUE(m.rug.prefs.get().on);

    // The rug is taken up first, so that finding it down again can be credited to the choice of a
    // face.
    rugRow(m, "러그 치우기").run();
    chooseRug(m, "러그 그림", label(RugFace::stripes));
    EXPECT_EQ(m.rug.prefs.get().face, RugFace::stripes);
    EXPECT_TRUE(m.rug.prefs.get().on);

    chooseRug(m, "러그 색", "🍑 복숭아");
    EXPECT_EQ(m.rug.prefs.get().color, FocusTheme::peach);
    EXPECT_TRUE(row(rugRow(m, "러그 색").items, "🍑 복숭아").on);
}

TEST(StatusMenuRug, OwnPictureLaysTheRugOnlyWhenThePhotoBecameItsFaceAndTellsARefusal) {
    struct Case { const char* name; std::optional<std::string> problem; bool becomesPhoto; bool on; };
    // A saved picture and a cancelled choice both report no problem. They differ only in whether
    // the face has become the photo, and that is what must decide about laying the rug.
    const Case cases[] = {
        {"saved", std::nullopt, true, true},
        {"cancelled", std::nullopt, false, false},
        {"refused", std::string("too big"), false, false},
    };
    for (const auto& c : cases) {
        Menu m;
        rugRow(m, "내 이미지로 러그…").run();
        // The row only starts the picking; the rest of its work waits in this callback.
        ASSERT_TRUE(m.pickDone) << c.name;
        // Plays the part of a successful save, which has to set the face before the callback runs.
        if (c.becomesPhoto) {
            RugPrefs prefs = m.rug.prefs.get();
            prefs.face = RugFace::photo;
            m.rug.prefs.set(prefs);
        }
        m.pickDone(c.problem);
        EXPECT_EQ(m.rug.prefs.get().on, c.on) << c.name;
        // A refusal is passed on word for word, and a cancelled choice says nothing.
        EXPECT_EQ(m.told, c.problem ? std::vector<std::string>{*c.problem} : std::vector<std::string>{}) << c.name;
    }
}

TEST(StatusMenuRug, CentringMovesTheRugHomeAndFlattensIt) {
    Menu m;
    rugRow(m, "빳빳하게 펼치기").run();
    EXPECT_EQ(m.smooths, 1);
    rugRow(m, "화면 가운데로").run();
    // 0.5 on both axes is the middle of the screen. The second smoothing comes from this row, the
    // first from the row before.
    EXPECT_EQ(m.rug.prefs.get().home.x, 0.5);
    EXPECT_EQ(m.rug.prefs.get().home.y, 0.5);
    EXPECT_EQ(m.smooths, 2);
}

TEST(StatusMenuRug, WithoutTheRugTheSubmenuIsEmpty) {
    testing::Stores stores;
    const std::vector<AnimatedCharacterPtr> none;
    // An empty set of services names no rug store, and the submenu then has to come back without
    // rows rather than fail.
    EXPECT_TRUE(StatusMenu(stores.settings, stores.motion, none, {}).rugMenu().items.empty());
}

// The Qt menu as the same outline the data gives.
void outline(const QMenu& menu, std::vector<std::string>& lines, const std::string& indent = "") {
    // Qt actions carry no row kind, so it is inferred from their properties: a submenu from its
    // menu, a label from being disabled, quit from its shortcut. What is left over is an ordinary
    // row. The submenu test comes before the enabled test, so a disabled submenu would still be
    // listed with its rows.
    for (const QAction* action : menu.actions()) {
        const std::string title = action->text().toStdString();
        if (action->isSeparator()) {
            lines.push_back(indent + "---");
        } else if (action->menu()) {
            lines.push_back(indent + title + " >");
            outline(*action->menu(), lines, indent + "  ");
        } else if (!action->isEnabled()) {
            lines.push_back(indent + "(" + title + ")");
        } else if (!action->shortcut().isEmpty()) {
            lines.push_back(indent + "quit " + title);
        } else {
            lines.push_back(indent + (action->isChecked() ? "[x] " : "[ ] ") + title);
        }
    }
}

// Looks at the top level only and returns null when the title is absent. Callers use the result at
// once, so they must ask for a row that is there.
QAction* find(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) return action;
    }
    return nullptr;
}

TEST(StatusMenuIcon, BuildsTheQtMenuRowForRowAndRunsChoicesAfterTheMenuCloses) {
    qtTestApp();
    Menu m;
    m.stores.settings.originalID.set("x-tabbin");
    platform::ManualQueue queue;
    const auto rows = m.menu.items();
    const auto menu = StatusMenuIcon::buildMenu(rows, queue);
    std::vector<std::string> shown;
    outline(*menu, shown);
    // The two outlines are made by separate functions, one from the data and one from the Qt
    // actions, so a row lost or changed on the way shows as a difference.
    EXPECT_EQ(shown, outline(rows));
    EXPECT_EQ(find(*menu, "종료")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));

    // Triggering only queues the choice. The old id has to remain until runPending(), which stands
    // for the moment after the menu has closed.
    find(*menu, "너빈폼")->trigger();
    EXPECT_EQ(m.stores.settings.originalID.get(), "x-tabbin");
    queue.runPending();
    EXPECT_EQ(m.stores.settings.originalID.get(), "x-nubbinpom");
}

TEST(StatusMenuIcon, ShowsWithoutATrayAndReplacesTheMenuWhole) {
    qtTestApp();
    Menu m;
    platform::ManualQueue queue;
    StatusMenuIcon icon(queue);
    // The test needs an environment without a system tray; the menu, tooltip and icon must be set
    // up all the same.
    EXPECT_FALSE(StatusMenuIcon::trayAvailable());
    icon.show(m.menu.face(), m.menu.items());
    ASSERT_NE(icon.menu(), nullptr);
    EXPECT_EQ(icon.tray().contextMenu(), icon.menu());
    EXPECT_EQ(icon.tray().toolTip(), "브램블윅");
    EXPECT_FALSE(icon.tray().icon().isNull());

    // Kept for comparing addresses and not followed afterwards, since the next show() replaces
    // that menu.
    QMenu* first = icon.menu();
    m.stores.settings.originalID.set("x-nubbinpom");
    icon.show(m.menu.face(), m.menu.items());
    EXPECT_NE(icon.menu(), first);
    EXPECT_TRUE(find(*icon.menu(), "너빈폼")->isChecked());
}

TEST(StatusMenuIcon, DrawsTheFrameOrTheFallbackTitle) {
    qtTestApp();
    StatusFace title;
    title.title = "🐹";
    EXPECT_FALSE(StatusMenuIcon::icon(title).isNull());

    auto pixels = tessel::RGBAImage::blank(34, 20);
    // Sets all bytes to 255, which makes the frame opaque white.
    pixels->bytes.assign(pixels->bytes.size(), 255);
    const StatusFace frame = StatusFace::frame(SpriteImage::bitmaps(34, 20, {*pixels}), false);
    const QIcon icon = StatusMenuIcon::icon(frame);
    ASSERT_FALSE(icon.isNull());
    const QSize drawn = icon.availableSizes().value(0);
    // At 18 points high the frame is 34 * 18 / 20 = 30.6 points wide. Doubled that is 61.2 by 36
    // pixels, and the width is rounded to 61.
    EXPECT_EQ(drawn, QSize(61, 36)) << "18 points high at 2x, proportions kept";
}

// Opaque pixels of the picture inside the rows [top, bottom).
int inked(const QImage& picture, int top, int bottom) {
    // Pixels with an alpha of 128 or less are left out, so the faint edges of smoothed shapes
    // don't count.
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width(); ++x) count += qAlpha(picture.pixel(x, y)) > 128;
    return count;
}

TEST(StatusMenuIcon, DrawsTheBadgeUnderTheCharacter) {
    qtTestApp();
    auto pixels = tessel::RGBAImage::blank(34, 20);
    for (std::size_t i = 0; i < pixels->bytes.size(); i += 4) {
        pixels->bytes[i + 1] = 160;
        pixels->bytes[i + 3] = 255;
    }
    StatusFace face = StatusFace::frame(SpriteImage::bitmaps(34, 20, {*pixels}), false);
    // Changes the badge on the one shared face, so successive pictures differ in their badge and
    // nothing else.
    const auto picture = [&](const std::string& badge) {
        face.badge = badge;
        return StatusMenuIcon::icon(face).pixmap(StatusMenuIcon::badgedSize).toImage();
    };
    constexpr int side = StatusMenuIcon::badgedSize;
    // First row of the text area, the bottom two fifths of the picture. The division is between
    // integers: a side of 64 would give 64 - 25 = 39.
    const int band = side - side * 2 / 5;
    std::vector<QImage> drawn;
    for (const char* badge : {"7%", "23%", "100%", "🌿 01:05"}) {
        const QImage shown = picture(badge);
        ASSERT_EQ(shown.size(), QSize(side, side)) << badge;
        // At least a third of the area above the text must be covered, so a character that shrank
        // to a speck would fail.
        EXPECT_GT(inked(shown, 0, band), side * band / 3) << badge << ": the character above";
        EXPECT_GT(inked(shown, band, side), 40) << badge << ": the text below";
        // The text stays inside the picture: nothing of it is cut at the sides.
        for (int y = band; y < side; ++y) {
            EXPECT_EQ(qAlpha(shown.pixel(0, y)), 0) << badge << " row " << y;
            EXPECT_EQ(qAlpha(shown.pixel(side - 1, y)), 0) << badge << " row " << y;
        }
        // The pictures must differ from each other, which shows that the badge's own text is drawn
        // and not just some mark.
        for (const QImage& other : drawn) EXPECT_NE(shown, other) << badge;
        drawn.push_back(shown);
    }
}

// Pixels inside the rows [top, bottom) of a colour that is neither grey nor the character's green.
int coloured(const QImage& picture, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The saturation test is what removes white, grey and black, because their hue is -1
            // and would pass the hue test. The hue test then drops everything from 90 to 150, the
            // range around pure green at 120.
            count += c.alpha() > 128 && c.hsvSaturation() > 100 && std::abs(c.hsvHue() - 120) > 30;
        }
    return count;
}

TEST(StatusMenuIcon, TheBadgesEmojiKeepsItsColours) {
    qtTestApp();
    // The colours come from the font, so without it there would be nothing to measure and the test
    // is skipped.
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        GTEST_SKIP() << "no colour emoji font (fonts-noto-color-emoji)";
    // This face has an emoji title instead of a frame. Its colours lie above the band, and only
    // rows from the band down are counted.
    StatusFace face;
    face.title = "🐹";
    constexpr int side = StatusMenuIcon::badgedSize;
    const int band = side - side * 2 / 5;
    const auto picture = [&](const std::string& badge) {
        face.badge = badge;
        return StatusMenuIcon::icon(face).pixmap(side).toImage();
    };
    EXPECT_GT(coloured(picture("🍇 00:05"), band, side), 20) << "the grapes in their colours";
    // The same digits without the grapes give no coloured pixel, so those counted in the line
    // above belong to the emoji.
    EXPECT_EQ(coloured(picture("00:05"), band, side), 0) << "white letters, dark outline";
}

}  // namespace
}  // namespace kettlemoor
