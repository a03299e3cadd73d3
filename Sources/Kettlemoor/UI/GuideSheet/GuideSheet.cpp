// UI/GuideSheet holds the guide sheet.
#include "Kettlemoor/UI/GuideSheet/GuideSheet.hpp"

#include <initializer_list>

#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "Kettlemoor/UI/Components/Sheet.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// Turns one block of the manual into a GuideSection, passing the title and each line through L as
// it goes. The Korean literals serve as the localization keys, so rewording one here also changes
// the key it is looked up by. The symbol skips L because it names an icon and is not text to read.
GuideSection section(const char* symbol, const char* title, std::initializer_list<const char*> lines) {
    // The braces fill GuideSection by position: symbol, title, then an empty list of lines. Symbol
    // and title are both strings, so swapping those two fields in the struct would still compile
    // and put the icon name in the heading.
    GuideSection made{symbol, L(title), {}};
    // One list element becomes one item on the page. Neighbouring literals without a comma are
    // joined by the compiler first, so the tray text in menuSection, written as three literals,
    // gives two items. Leaving out a comma between two items would silently merge them.
    for (const char* line : lines) made.lines.push_back(L(line));
    return made;
}

// Where the menu is: the tray character's, or without a tray the character's right-click.
GuideSection menuSection(bool tray) {
    // The two variants differ in symbol and title as well as in text, so each is written out whole
    // rather than patched from a common base. Only the chosen one is localized.
    if (tray) {
        return section("menubar.rectangle", "트레이 캐릭터",
                       {
                           "컴퓨터가 바쁠수록 빨리 달리고, 한가하면 걷거나 쉬고 잠들어요. 옆 숫자는 CPU 사용량이에요.",
                           "누르면 메뉴가 열리고, '설정 열기'를 고르면 대시보드가 열려요. 말풍선이 뜨면 누를 때 닫히거나 다음 이야기로 "
                           "넘어가요.",
                       });
    }
    return section("ellipsis.circle", "캐릭터 메뉴",
                   {
                       "이 데스크톱에는 시스템 트레이가 없어서 트레이 캐릭터가 보이지 않아요. 트레이가 켜지면 나타나요.",
                       "캐릭터를 오른쪽 클릭하면 메뉴가 열리고, '설정 열기'를 고르면 대시보드가 열려요. 말풍선이 뜨면 누를 때 닫히거나 "
                       "다음 이야기로 넘어가요.",
                   });
}

// Builds the whole manual for one kind of desktop. The flag matters in two places: the opening
// menu section, and the dressing-up item among the plugins, which names either the tray or the
// cursor friend as the first to wear the clothes. Everything else is the same in both lists, so an
// edit here reaches both.
std::vector<GuideSection> makeSections(bool tray) {
    // The order written here is the order on the page, since card() walks the vector from front to
    // back. The elements of a braced list are const, so each section is copied into the vector;
    // sections() keeps the result, which limits that cost to one build per variant.
    return {
        menuSection(tray),
        section("square.grid.2x2", "대시보드",
                {
                    "CPU·메모리·저장 공간·배터리·네트워크를 한눈에 봐요.",
                    "오른쪽 버튼: 클리너(안 쓰는 앱·캐시 정리), 보안(컴퓨터 보호 상태 점검), 캐릭터 선택, 꾸미기, 펫 키우기, AI 비서, "
                    "시스템 모니터, 설정, 더보기.",
                }),
        section("person.crop.square", "캐릭터 고르기와 꾸미기",
                {
                    "캐릭터 선택에서 강아지·고양이·캐릭터를 고르거나, 사진이나 그림 한 장으로 나만의 캐릭터를 만들어요.",
                    "꾸미기에서 캐릭터 색을 바꿔요. 내가 만든 캐릭터 칸을 오른쪽 클릭하면 꾸미기와 삭제가 있어요.",
                }),
        section("cursorarrow.motionlines", "커서 친구",
                {
                    "커서를 따라 걷고, 멀리 가면 뛰어와요. 멈추면 곁에서 놀다가 낮잠을 자요.",
                    "누르면 반응하고, 3번 연달아 누르면 어지러워하고, 5번이면 삐쳐요.",
                    "설정의 커서 친구 카드에서 누르면 소리를 켜면 누를 때마다 멍, 야옹, 뾱 하고 울어요. 내 캐릭터는 꾸미기에서 소리 "
                    "파일을 넣을 수 있어요.",
                    "꾸욱 누르면 웅크렸다가, 잡고 휙 던지면 날아가 튕겨요.",
                    "설정의 복제 친구 카드에서 '하나 더'를 눌러 복제 친구를 만들어요(최대 8마리). 복제 친구는 혼자 돌아다니고 서로 인사해요. "
                    "복제 친구를 Alt 클릭하면 퀵물어보기가 열려요.",
                }),
        section("sparkles", "데스크톱 친구들",
                {
                    "설정의 친구 카드마다 스위치로 켜고 꺼요. 친구의 오른쪽 클릭 메뉴 > '데스크톱 친구'에서도 바로 켤 수 있어요.",
                    "대롱대롱 친구: 사진이나 캐릭터가 화면 위에서 매달려 흔들려요.",
                    "풀밭 친구들: 작업 표시줄 위에서 함께 지내요. 누르면 자세를 바꾸며 말을 하고, 옆 친구가 돌아봐요. 여러 번 누르면 "
                    "어지러워하다가 삐쳐요. 커서로 문지르면 쓰다듬어 줄 수 있어요. Alt 클릭하면 퀵물어보기가 열려요.",
                    "폴더 친구: 열린 파일 관리자 창의 위쪽 가장자리에 앉아 놀아요. 창을 옮기면 같이 움직이고, 창을 닫으면 폴짝 내려와요. "
                    "창마다 하나씩 둘 수 있고, 폴더 아이콘에 캐릭터를 입힐 수도 있어요.",
                    "바탕화면 러그: 가장자리를 끌면 접히고, 가운데를 문지르면 주름이 져요. 두 번 누르면 다시 펴요. 크기·무늬·색을 바꿀 "
                    "수 있어요.",
                    "날씨 창문: 받침대 위 수정 구슬 안에서 캐릭터가 고른 도시의 지금 날씨 속에서 지내요. 끌어서 옮길 수 있고, 누르면 "
                    "캐릭터가 폴짝 뛰어요. 켜 두면 아침에 우산이나 외투 이야기를 해 줘요.",
                    "집중 타이머: 집중하는 동안 머리 위에 시간이 뜨고 캐릭터가 공부해요.",
                    "숨 고르기: 친구의 오른쪽 클릭 메뉴 > 데스크톱 친구 > 숨 고르기 (30초)나 설정의 집중 타이머 카드에서 시작해요. "
                    "장면을 고르고 원을 따라 4초 동안 들이쉬고 4초 동안 내쉬어요. 집중 시간이 끝날 때 숨 고르기를 권해 받으려면 "
                    "설정에서 켜 주세요.",
                    "놀이 모드: 커서 친구나 복제 친구의 오른쪽 클릭 메뉴에서 고르면 캐릭터를 키보드로 움직여요. 왼쪽·오른쪽 화살표로 "
                    "걷고 Shift를 누르면 달려요. 위 화살표로 점프하고, 공중에서 한 번 더 누르면 2단 점프예요. 아래 화살표로 웅크려요. "
                    "창 위쪽 가장자리에 올라가고, 아래와 위 화살표로 내려와요. 놀이 기술 플러그인을 설치하면 위 화살표를 꾹 눌러 날고, "
                    "빠르게 두 번 누르면 높이 뛰어요. Esc를 누르면 놀이 모드가 끝나요.",
                    "별 줍기·2인 대결: 놀이 메뉴에서 골라요. 60초 동안 별을 모으고, 대결에서는 2P가 W·A·S·D로 함께해요. 2P 캐릭터"
                    "(강아지, 고양이, 기본 캐릭터, 팩 캐릭터, 나만의 캐릭터)는 설정의 놀이 카드나 놀이 메뉴의 2P 캐릭터에서 골라요. "
                    "노는 중에 바꿔도 바로 적용돼요. 고르지 않았거나 1P와 같으면 색이 다른 1P가 나와요.",
                    "클릭 놀이: 친구의 오른쪽 클릭 메뉴 > '데스크톱 친구' > '놀이'에서 숨바꼭질·공놀이·두더지잡기를 골라요. 마우스로만 놀아요.",
                    "점심 뽑기: 놀이 메뉴나 설정에서 열어요. 레버를 당기면 릴이 돌다가 오늘의 점심이 나와요. 한식·중식·일식 같은 "
                    "종류를 고르고, 좋아하는 가게는 내 메뉴에 담아 둬요. 레버는 몇 번이든 다시 당길 수 있어요. 최근 3일 동안 뽑힌 "
                    "메뉴는 빠져요. 11:30 알림은 켰을 때만 와요.",
                    "장난감 상자: 설정에서 트램펄린·공·쿠션·미끄럼틀을 골라 상자에 모아 둬요(모두 합쳐 6개까지). 이 데스크톱에서는 "
                    "장난감을 바탕화면에 꺼내 두지 않아서, 친구들이 와서 놀거나 끌어서 옮길 장난감은 없어요.",
                    "포스트잇: 오른쪽 클릭 메뉴 > 데스크톱 친구 > 포스트잇 붙이기로 바탕화면에 메모를 붙여요. 띠를 끌어 옮기고, "
                    "접거나 색을 바꿀 수 있어요. 글을 쓰는 동안 커서 친구가 다가와 같이 타자를 쳐요. 메모는 이 컴퓨터에만 저장돼요.",
                    "컴퓨터와 같이 놀기: 설정에서 다운로드 배달·휴지통·바쁜 컴퓨터를 하나하나 따로 골라 둬요. 지금은 고른 것만 기억하고, "
                    "반응은 아직 움직이지 않아요.",
                    "친구들끼리: 복제 친구 카드의 술래잡기·기차놀이와 풀밭 친구 카드의 줄넘기를 켜면 친구들이 가끔 같이 놀아요. "
                    "단체 춤을 켜 두면 축하할 일이 있을 때 다 같이 10초 동안 춤춰요.",
                    "폴더 친구 말고는 모든 친구가 오른쪽 클릭하면 그 친구의 메뉴가 나와요.",
                    "오늘의 운세: 친구의 오른쪽 클릭 메뉴에서 오늘의 운세를 봐요. 하루 동안 같은 운세가 이어지고, 하루에 한 번 다시 "
                    "뽑을 수 있어요. AI 비서 설정에서 켜면 아침에 가장 먼저 알려 줘요.",
                    "그룹 뽑기: 놀이 메뉴에서 룰렛·사다리·제비뽑기를 골라 항목을 넣고 뽑아요. 근처 친구와 원격 모임에도 같은 결과로 "
                    "보여요.",
                    "의자: 설정의 의자 카드에서 바탕화면에 의자를 두고, 오른쪽 클릭으로 앉아요. 친구 화면의 내 캐릭터도 같이 "
                    "앉아요.",
                    "단축키: 설정의 단축키 카드에서 켜면 어느 앱을 쓰고 있어도 키 조합이 들어요. 친구들을 숨기고, 쉿 모드로 바꾸고, "
                    "대화 모아보기를 열어요. 처음에는 꺼져 있어요.",
                    "딴짓 지킴이: 설정에서 켜면 딴짓이 6분 넘게 이어질 때 하던 일로 돌아가자는 카드가 떠요. 창을 닫아 주는 고양이와 "
                    "발은 따로 켜요. 화면은 찍지 않고 판단은 이 컴퓨터에서 해요. 하루 기록의 AI 분류를 '내 AI 연결'로 두면 "
                    "규칙이 모르는 화면만 앱 이름·도메인·탭 제목을 내 AI에 보내 판단을 맡겨요.",
                }),
        section("puzzlepiece.extension", "플러그인",
                {
                    "플러그인: 새 기능은 설정의 플러그인 카드에서 보고 켜요.",
                    "놀이 기술: 놀이 모드에서 위 화살표를 꾹 누르면 날아요(머리 위 막대에 남은 비행 시간이 보여요). 위 화살표를 "
                    "빠르게 두 번 누르면 높이 뛰고, 왼쪽이나 오른쪽을 빠르게 두 번 누르면 대시해요. 2P는 W·A·D로 똑같이 해요.",
                    tray ? "옷 입히기: 모자·리본·안경·목도리·셔츠를 고르면 트레이부터 바탕화면 친구들까지 다 같이 입어요. 위치가 "
                           "어긋나면 위치 조정으로 맞춰요."
                         : "옷 입히기: 모자·리본·안경·목도리·셔츠를 고르면 커서 친구부터 바탕화면 친구들까지 다 같이 입어요. 위치가 "
                           "어긋나면 위치 조정으로 맞춰요.",
                    "시즌 뽑기판: 매일 받는 무료 뽑기권으로 종이를 뜯어 시즌 꾸미기·말풍선 색·투척물·의자를 모아요. 결제는 없고, "
                    "겹치면 코인으로 바꿔 줘요.",
                    "근처 친구: 같은 네트워크의 컴퓨터끼리 6자리 코드로 친구가 되어 이야기해요. 켜기 전에는 아무에게도 보이지 않고, 친구가 "
                    "아닌 컴퓨터는 말을 걸 수 없어요.",
                    "친구 상주와 다같이: 온라인인 친구의 캐릭터가 내 화면의 작업 표시줄 위에 머물러요(퇴근하면 팻말을 들어요). 오른쪽 클릭 > "
                    "다같이에서 뽀뽀나 똥을 고르면 모두의 화면에 함께 나와요. 친구를 잡아 휙 던지면 친구 화면에서도 날아가요. 회의나 "
                    "화면 녹화 중에는 장난이 멈춰요. 근처 친구 설정에서 모두 끌 수 있어요.",
                    "친구 상주 자리: 근처 친구 설정에서 모니터, 화면 가장자리(아래·위·왼쪽·오른쪽), 길이를 골라요. 다른 앱 창에 "
                    "매달기를 켜면 친구를 다른 앱 창의 위나 옆에 두고 고무줄에 매달 수 있어요.",
                    "던지기 놀이: 근처 친구나 원격 모임 설정에서 켜면 친구 캐릭터를 눌러 투척물을 던져요. 10초 안에 5번 맞으면 6초 "
                    "동안 기절하고, 모두의 화면에서 별이 빙빙 돌아요. 오른쪽 클릭 메뉴에서 투척물과 다가가기(놀래키기, 뽀뽀하기)를 "
                    "골라요.",
                    "사진 메시지: 근처 친구 대화창에서 사진을 고르거나 붙여넣으면 작게 줄이고 위치 정보를 지운 뒤 보내요. 원격 "
                    "모임에서는 보낼 수 없어요.",
                    "같이 놀기: 친구 컴퓨터와 같이 뛰거나 60초 별 대결을 해요. 친구 메뉴에서 초대하고, 받는 쪽이 수락해야 시작해요.",
                    "무전기: 친구 창의 무전 버튼을 누르고 있는 동안에만 마이크가 켜지고 내 목소리가 그 친구에게 가요.",
                    "가상 오피스: 보드 하나에 나, AI 팀원, 짝지은 컴퓨터들의 자리와 상태(근무 중·자리 비움·식사·화장실·회의·집중·퇴근)가 "
                    "보여요. 상태는 짝지은 컴퓨터에만 보이고, 빈자리는 공석으로 보여요. 내 상태는 데스크톱 친구 > 내 상태에서 고르거나 "
                    "내 자리를 눌러 골라요.",
                    "모임 정원: 가상 오피스 위쪽에서 2명·4명·8명을 고르면 남은 자리가 초대 대기로 보여요. 하나를 누르면 친구 추가가 "
                    "열려요. 모두 온라인이고 자리가 꽉 차면 축하해요.",
                    "원격 모임: 상태·이모트·운세·한마디가 다른 네트워크에 있는 친구에게도 가요. 설정의 플러그인 카드에서 원격 모임을 켜고, "
                    "모임을 만들어 초대 링크를 보내요(최대 12명). 모임 친구도 친구 상주 줄에 캐릭터로 서서 한마디를 머리 위 말풍선으로 "
                    "보여 주고, 쓰는 동안에는 점 세 개가 떠요. 내용은 종단 간 암호화돼요. 무료 서버의 느린 우편함이라 친구 캐릭터나 "
                    "모임 화면이 보이는 동안에는 20~30초마다, 그 밖에는 2~5분마다 확인해요. 그래서 쓰는 중 점은 가끔만 보여요. 서버의 "
                    "하루 허용량이 다 떨어지면 그날은 쉬고 다음 날 다시 이어가요. 메시지는 데스크톱 친구 > 원격 모임에서 바로 보내요.",
                    "원격 지원: 친구 메뉴의 '대화하기' 창에서 '원격 지원 요청'을 누르고, 친구가 수락하면 화면 공유가 열려요. 컴퓨터끼리만 되고, 받는 컴퓨터는 설정에서 받기를 허용하고 화면 공유를 직접 켜 두어야 해요.",
                }),
        section("bubble.left.and.text.bubble.right", "AI 비서",
                {
                    "대시보드의 AI 비서에서 말을 걸어요. 컴퓨터 상태나 일정 같은 걸 물어보거나 일을 부탁할 수 있어요. 날씨 창문을 "
                    "켜 두면 그 도시의 오늘과 내일 날씨도 알려 줘요. 내 AI가 답할 때는 날씨를 몰라요.",
                    "메일 보내기나 일정 넣기처럼 밖으로 나가는 일은 항상 카드로 보여 주고, 누를 때만 해요.",
                    "내 AI(Claude·ChatGPT·Gemini)를 연결하면 더 똑똑하게 답해요.",
                }),
        section("arrow.left.arrow.right", "다른 컴퓨터로 옮기기",
                {
                    "설정 > 내 설정 내보내기로 파일 하나를 만들고, 다른 컴퓨터에서 그 파일을 열면 지금 모습 그대로 옮겨져요.",
                    "AI 키와 권한은 담지 않아요. 가져오기 전 상태는 백업돼서 되돌릴 수 있어요.",
                }),
    };
}

// Lays out one section as a column with the heading first and the items below it. card() hands
// this function to ForEach, so it must keep working from a section alone. A section without lines
// would show just its heading.
View sectionView(const GuideSection& section) {
    std::vector<View> rows{Label(section.title, section.symbol).font(Font::system(12, FontWeight::semibold))};
    for (const auto& line : section.lines) {
        // The bullet is added at drawing time, which keeps it out of the localized strings. The
        // width stays flexible and the height is fixed to the text, so a long paragraph wraps onto
        // further lines instead of being squeezed or cut.
        rows.push_back(Text("· " + line).font(Font::system(11)).foregroundColor(Color::secondary).fixedSize(false, true));
    }
    // The spacing of 5 inside a section is tighter than the 14 that card() puts between sections,
    // which is what makes a heading and its items read as one group.
    return VStack(5, Alignment::leading, std::move(rows));
}

}  // namespace

// trayShown is tested before it is moved from, and it is moved only when it holds something;
// otherwise the tray check of StatusMenuIcon takes its place. trayShown_ is therefore callable
// after construction, and card() calls it without a test. The other two callbacks are taken as
// they come, with no fallback.
GuideSheet::GuideSheet(std::function<void()> onTour, std::function<void()> onClose, std::function<bool()> trayShown)
    : onTour_(std::move(onTour)), onClose_(std::move(onClose)),
      trayShown_(trayShown ? std::move(trayShown) : StatusMenuIcon::trayAvailable) {}

// Both variants are built on the first call, whichever one is asked for, so that call fixes the
// language of the other list too. Initialization of local statics is thread-safe in C++, and the
// returned reference stays good until the process shuts down. A change of language afterwards does
// not reach these lists.
const std::vector<GuideSection>& GuideSheet::sections(bool tray) {
    static const std::vector<GuideSection> withTray = makeSections(true);
    static const std::vector<GuideSection> without = makeSections(false);
    // Choosing between two finished lists makes a change in the tray cheap: nothing is localized
    // again, and the caller gets a reference to the other vector.
    return tray ? withTray : without;
}

// The sheet frame gets the same onClose_ as the close button in card(), so the host has one
// callback to handle for both.
View GuideSheet::body() const { return Sheet(card(), 330, onClose_); }

// Asks for the tray anew each time the card is built, so a tray that has come or gone since the
// last build changes the first section on the next one.
View GuideSheet::card() const {
    // Without the unlimited width the column would be only as wide as its widest section; the
    // leading alignment then holds the text to the starting edge of the space gained.
    const View list = VStack(14, Alignment::leading, ForEach(sections(trayShown_()), sectionView))
                          .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
    // Only the list sits inside the scroll view, at a height of 360 with its width left open, so
    // the title and the buttons stay in view however long the manual gets. The spacer pushes the
    // tour and close buttons to opposite ends, and Escape works as the close button. The small
    // control size is set on the row and so covers both buttons.
    return VStack(10, Alignment::leading,
                  {Text(L("사용법")).font(Font::system(14, FontWeight::semibold)),
                   ScrollView(list, Axis::vertical, true).frame(std::nullopt, 360),
                   HStack(8, Alignment::center,
                          {Button(L("말풍선으로 따라 하기"), onTour_), Spacer(),
                           Button(L("닫기"), onClose_).keyboardShortcut(Key::escape)})
                       .controlSize(ControlSize::small)});
}

}  // namespace kettlemoor
