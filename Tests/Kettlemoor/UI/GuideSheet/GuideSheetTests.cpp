#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/UI/GuideSheet/GuideSheet.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Symbol.hpp"
#include "../Components/SheetHost.hpp"

namespace kettlemoor {
namespace {

TEST(GuideSheet, ListsTheEightSectionsInOrderWithUniqueTitlesAndItems) {
    struct Expected {
        const char* symbol;
        const char* title;
        std::size_t items;
    };
    const Expected expected[] = {
        {"menubar.rectangle", "트레이 캐릭터", 2},
        {"square.grid.2x2", "대시보드", 2},
        {"person.crop.square", "캐릭터 고르기와 꾸미기", 2},
        {"cursorarrow.motionlines", "커서 친구", 5},
        {"sparkles", "데스크톱 친구들", 22},
        {"puzzlepiece.extension", "플러그인", 15},
        {"bubble.left.and.text.bubble.right", "AI 비서", 3},
        {"arrow.left.arrow.right", "다른 컴퓨터로 옮기기", 2},
    };
    for (const bool tray : {true, false}) {
        const auto& sections = GuideSheet::sections(tray);
        ASSERT_EQ(sections.size(), std::size(expected));
        std::set<std::string> titles;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const auto& section = sections[i];
            if (tray || i > 0) {
                EXPECT_EQ(section.symbol, expected[i].symbol);
                EXPECT_EQ(section.title, expected[i].title);
            }
            EXPECT_TRUE(viewkit::SymbolTable::glyph(section.symbol).has_value()) << section.symbol;
            EXPECT_EQ(section.lines.size(), expected[i].items) << section.title;
            EXPECT_TRUE(titles.insert(section.title).second) << section.title;
            std::set<std::string> lines;
            for (const auto& line : section.lines) {
                EXPECT_FALSE(line.empty()) << section.title;
                EXPECT_TRUE(lines.insert(line).second) << section.title << ": " << line;
            }
        }
        EXPECT_EQ(&GuideSheet::sections(tray), &sections) << "built once";
    }
}

TEST(GuideSheet, ItemsGivenByTheirLabelStartWithItAndKeepTheirNumbers) {
    struct Case {
        std::size_t section, item;
        std::vector<const char*> parts;
    };
    const Case cases[] = {
        {4, 2, {"풀밭 친구들: "}},
        {4, 7, {"숨 고르기: ", "30초", "4초"}},
        {4, 9, {"별 줍기·2인 대결: ", "60초", "W·A·S·D"}},
        {4, 11, {"점심 뽑기: ", "3일", "11:30", "내 메뉴"}},
        {4, 15, {"친구들끼리: ", "10초"}},
        {4, 21, {"딴짓 지킴이: ", "6분"}},
        {5, 4, {"근처 친구: ", "6자리"}},
        {5, 7, {"던지기 놀이: ", "10초", "5번", "6초"}},
        {5, 12, {"모임 정원: ", "2명", "4명", "8명"}},
        {5, 13, {"원격 모임: ", "12명", "20~30초", "2~5분"}},
        {5, 14, {"원격 지원: "}},
    };
    const auto& sections = GuideSheet::sections(true);
    for (const auto& c : cases) {
        const std::string& line = sections[c.section].lines[c.item];
        EXPECT_TRUE(line.starts_with(c.parts.front())) << line;
        for (const char* part : c.parts) EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    }
}

// The lines on what the cursor friend, the toy box and the computer reactions do say what they do
// on this desktop: only clones and meadow friends open the quick ask on an Alt-click, no toy goes
// out on the screen, and the reactions only keep their switches. The assistant knows the weather
// only while the weather window is on and its own answers are given, and the guard's judging
// leaves the computer when the day record's sorting is handed to the user's own AI.
TEST(GuideSheet, ItemsPromiseOnlyWhatTheProgramDoes) {
    struct Case {
        std::size_t section, item;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {3, 3, "잡고 휙 던지면 날아가 튕겨요.", "Alt"},
        {3, 4, "복제 친구를 Alt 클릭하면 퀵물어보기가 열려요.", nullptr},
        {4, 2, "Alt 클릭하면 퀵물어보기가 열려요.", nullptr},
        {4, 12, "장난감을 바탕화면에 꺼내 두지 않아서", "와서 놀아요"},
        {4, 14, "반응은 아직 움직이지 않아요.", "날라 오고"},
        {4, 21, "하루 기록의 AI 분류를 '내 AI 연결'로 두면", "이 컴퓨터에서만"},
        {6, 0, "날씨 창문을 켜 두면", "일정, 날씨 같은 걸"},
        {6, 0, "내 AI가 답할 때는 날씨를 몰라요.", nullptr},
    };
    const auto& sections = GuideSheet::sections(true);
    for (const auto& c : cases) {
        const std::string& line = sections[c.section].lines[c.item];
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        if (c.never) {
            EXPECT_EQ(line.find(c.never), std::string::npos) << line;
        }
    }
}

// Without a tray the guide names the character's right-click where it would name the tray, and
// never the tray as something to press or as what wears the outfits.
TEST(GuideSheet, FollowsTheDesktopsTray) {
    struct Case {
        bool tray;
        std::size_t section, item;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {true, 0, 1, "누르면 메뉴가 열리고, '설정 열기'를 고르면", "오른쪽 클릭"},
        {false, 0, 1, "캐릭터를 오른쪽 클릭하면 메뉴가 열리고, '설정 열기'를 고르면", nullptr},
        {false, 0, 0, "시스템 트레이가 없어서", "CPU"},
        {true, 5, 2, "트레이부터 바탕화면 친구들까지", nullptr},
        {false, 5, 2, "커서 친구부터 바탕화면 친구들까지", "트레이"},
    };
    for (const auto& c : cases) {
        const std::string& line = GuideSheet::sections(c.tray)[c.section].lines[c.item];
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        if (c.never) {
            EXPECT_EQ(line.find(c.never), std::string::npos) << line;
        }
    }
    EXPECT_EQ(GuideSheet::sections(false)[0].title, "캐릭터 메뉴");
    for (const auto& section : GuideSheet::sections(false))
        for (const auto& line : section.lines)
            EXPECT_EQ(line.find("트레이의"), std::string::npos) << line;

    GuideSheet guide([] {}, [] {}, [] { return false; });
    sheettest::SheetHost sheet([&guide] { return guide.body(); });
    EXPECT_TRUE(sheet.item("· " + GuideSheet::sections(false)[0].lines[1]).has_value()) << "the sheet shows the desktop's list";
}

// The guide says what the program does in the words the rest of it uses: the folder friend has
// no right-click menu, the settings page has no "데스크톱 친구" heading, and the hot key's mode is
// 쉿 모드 as its card and bubble say.
TEST(GuideSheet, NamesOnlyWhatIsThereInTheProgramsWords) {
    for (const bool tray : {true, false}) {
        for (const auto& section : GuideSheet::sections(tray)) {
            for (const auto& line : section.lines) {
                EXPECT_EQ(line.find("설정 > 데스크톱 친구"), std::string::npos) << line;
                EXPECT_EQ(line.find("설정 > 플러그인"), std::string::npos) << line;
                EXPECT_EQ(line.find("조용 모드"), std::string::npos) << line;
                EXPECT_EQ(line.find("모든 친구는 오른쪽 클릭하면"), std::string::npos) << line;
            }
        }
    }
    const auto& friends = GuideSheet::sections(true)[4].lines;
    EXPECT_NE(friends[16].find("폴더 친구 말고는"), std::string::npos) << friends[16];
    EXPECT_NE(friends[20].find("쉿 모드"), std::string::npos) << friends[20];
}

// The English guide names the page and the tile's menu as the tile reads: Decorate.
TEST(GuideSheet, EnglishNamesTheDecoratePageAsItsTileDoes) {
    std::ifstream file(BW_SOURCE_DIR "/Resources/en.lproj/Localizable.strings", std::ios::binary);
    const auto english = tessel::localization::parseStringsTable(
        std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
    for (const char* key : {"꾸미기", "꾸미기 · 삭제…", "꾸미기에서 캐릭터 색을 바꿔요. 내가 만든 캐릭터 칸을 오른쪽 클릭하면 꾸미기와 삭제가 있어요."}) {
        const auto found = english.find(key);
        ASSERT_NE(found, english.end()) << key;
        EXPECT_NE(found->second.find("Decorate"), std::string::npos) << found->second;
        EXPECT_EQ(found->second.find("ustomiz"), std::string::npos) << found->second;
    }
}

TEST(GuideSheet, TheTourButtonOnlyAsksForTheTour) {
    int tours = 0, closes = 0;
    GuideSheet guide([&tours] { ++tours; }, [&closes] { ++closes; });
    sheettest::SheetHost sheet([&guide] { return guide.body(); });
    sheet.click("말풍선으로 따라 하기");
    EXPECT_EQ(tours, 1);
    EXPECT_EQ(closes, 0);
}

TEST(GuideSheet, ShowsEveryItemWrappedBehindADotIn360Points) {
    GuideSheet guide([] {}, [] {});
    sheettest::SheetHost sheet([&guide] { return guide.body(); });
    const QRectF title = sheet.frame("사용법"), buttons = sheet.frame("말풍선으로 따라 하기");
    EXPECT_DOUBLE_EQ(buttons.top() - title.bottom(), 10 + 360 + 10);

    const std::string& longest = GuideSheet::sections(true)[5].lines[13];
    const auto item = sheet.item("· " + longest);
    ASSERT_TRUE(item.has_value());
    EXPECT_GT(item->frame.height(), 11 * 5) << "wraps over several lines instead of being cut";
    EXPECT_LE(item->frame.width(), 330 - 2 * 14);
}

}  // namespace
}  // namespace kettlemoor
