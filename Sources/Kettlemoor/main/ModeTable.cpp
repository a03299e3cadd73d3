/*
 * Defines the program's command-line modes as one table and prints the help and version texts.
 * selectMode walks the table and returns the first row that is both usable and asked for;
 * writeUsage walks the same table, so a mode that cannot run is neither picked nor listed. Which
 * handler a row needs follows from its kind, and Mode::wired is the one place that knows this. The
 * friend feature's test options are kept in a separate list that selectMode does not see.
 */
#include "Kettlemoor/main/ModeTable.hpp"

#include <algorithm>
#include <iostream>
#include <utility>

#include "Kettlemoor/Agent/Browsing/BrowserService.hpp"
#include "Kettlemoor/Agent/Loop/AgentCLI.hpp"
#include "Kettlemoor/App/Fortune/FortuneMenu.hpp"
#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Kettlemoor/App/Shell/LoginItem.hpp"
#include "Kettlemoor/App/SettingsFile/SetupExportCommand.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantCLI.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerDryRun.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityScanner.hpp"
#include "Kettlemoor/Drift/DriftCLI.hpp"
#include "Kettlemoor/Metrics/Commands/MetricsCommands.hpp"
#include "Kettlemoor/AIDraw/CharacterMaker.hpp"
#include "Kettlemoor/Sprite/Custom/MakeCommands.hpp"
#include "Kettlemoor/Sprite/Packs/PackCommands.hpp"
#include "Kettlemoor/UI/GroupDraw/GroupDrawQA.hpp"
#include "Kettlemoor/UI/Throw/ThrowQA.hpp"
#include "Kettlemoor/UI/Drift/DriftQA.hpp"
#include "Kettlemoor/UI/Edges/EdgesQA.hpp"
#include "Kettlemoor/UI/Shots/HotkeysQA.hpp"
#include "Kettlemoor/UI/Day/DayQA.hpp"
#include "Kettlemoor/UI/Meet/MeetQA.hpp"
#include "Kettlemoor/UI/Meet/RemoteRoomQA.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendNotesQA.hpp"
#include "Kettlemoor/UI/Photo/PhotoQA.hpp"
#include "Kettlemoor/UI/Season/SeasonQA.hpp"
#include "Kettlemoor/UI/Office/LunchQA.hpp"
#include "Kettlemoor/UI/Office/StickyQA.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCheckCommand.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheckCommand.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCheck.hpp"
#include "Kettlemoor/Updates/Sponsors/SponsorCheck.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Shots/DesktopQA.hpp"
#include "Kettlemoor/UI/Play/PlayQA.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

// Columns a text takes in a terminal: Hangul and the other East Asian wide letters take two.
std::size_t textWidth(std::string_view text) {
    std::size_t width = 0;
    // Counted by code point and not by byte, since a Hangul syllable is three bytes in UTF-8 but
    // takes two columns. "[폴더]" gives 1 + 2 + 2 + 1 = 6.
    for (const char32_t c : tessel::text::codePoints(text)) {
        // The ranges are the leading Hangul jamo, the East Asian blocks from the CJK radicals to
        // Yi, the Hangul syllables, the compatibility ideographs and the full-width forms.
        // Everything else counts as one, including the "…" used in the calls.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                          (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
        width += wide ? 2 : 1;
    }
    return width;
}

}  // namespace

// Looks only at the handler that belongs to the kind: a report row with just a body counts as not
// wired. A new kind needs a case here, or its rows fall through to false and vanish from both
// selection and help.
bool Mode::wired() const {
    switch (kind) {
        case ModeKind::report:
        case ModeKind::handOver:
        case ModeKind::info: return static_cast<bool>(run);
        case ModeKind::folder:
        case ModeKind::screenshot: return static_cast<bool>(body);
        case ModeKind::check: return static_cast<bool>(check);
        // A test run has no handler in its row, so there is nothing to ask for.
        case ModeKind::testRun: return true;
    }
    return false;
}

// The order of the rows carries meaning: it decides which mode wins when several are given, and it
// is the order of the help text. Between the suite and the usage stand three handler slots, run,
// body and check, and a row fills the one its kind needs. Here the screenshot rows name a suite
// and the other kinds leave it empty. The table is built anew on each call, so a pointer to a row
// is good only while the caller keeps its own copy.
std::vector<Mode> modeTable() {
    using K = ModeKind;
    // Each row: the option, its kind, its suite, its handler, then what --help says of the mode.
    return {
        {"--metrics-dump", K::report, {}, [](const Arguments&) { return runMetricsDump(); }, {}, {},
         {"", "시스템 상태를 모두 출력해요"}},
        {"--speed-test", K::report, {}, [](const Arguments&) { return runSpeedTest(); }, {}, {},
         {"", "인터넷 내려받기·올리기 속도를 재서 출력해요"}},
        {"--check-update", K::check, {}, {}, {}, UpdateCheck::runCLI,
         {"[폴더]", "서명된 업데이트 목록을 받아(폴더가 있으면 거기서 읽어) 확인해요"}},
        {"--check-sponsors", K::check, {}, {}, {},
         [](const auto& folder) { return SponsorCheck::runCLI(folder, std::cout); },
         {"[폴더]", "서명된 후원 목록을 받아(폴더가 있으면 거기서 읽어) 확인해요"}},
        {"--check-plugins", K::check, {}, {}, {}, PluginCheck::runCLI,
         {"[폴더]", "서명된 플러그인 목록을 받아(폴더가 있으면 거기서 읽어) 확인해요"}},
        {"--check-season", K::check, {}, {}, {},
         [](const auto& folder) { return SeasonCheck::runCLI(folder, std::cout); },
         {"[폴더]", "서명된 시즌 목록을 받아(폴더가 있으면 거기서 읽어) 확인해요"}},
        {"--enable-login-item", K::report, {}, [](const Arguments&) { return runEnableLoginItem(); }, {}, {},
         {"", "로그인할 때 열리도록 등록해요"}},
        {"--cleaner-dry-run", K::report, {}, [](const Arguments&) { return CleanerDryRun::run(std::cout); }, {}, {},
         {"", "청소할 항목을 보여 주기만 하고 아무것도 바꾸지 않아요"}},
        {"--security-scan", K::report, {}, [](const Arguments&) { return SecurityScanner::dryRun(std::cout); }, {}, {},
         {"", "보안 점검 결과를 보여 주기만 하고 아무것도 바꾸지 않아요"}},
        {"--assistant-ask", K::handOver, {},
         [](const Arguments& a) { return AssistantCLI::run(a, std::cout, std::cerr); }, {}, {},
         {"<옵션…>", "질문 하나에 답하고 경로, 프롬프트, 답을 출력해요"}},
        {"--agent-bridge", K::handOver, {},
         [](const Arguments& a) { return AgentCLI::runBridge(a, std::cerr); }, {}, {},
         {"<소켓>", "AI 프로그램의 입출력을 이 프로그램의 도구 서버로 이어 줘요"}},
        {"--agent-plan", K::handOver, {},
         [](const Arguments& a) { return AgentCLI::runPlan(a, std::cout, std::cerr); }, {}, {},
         {"<옵션…>", "Claude Code로 계획을 한 번 세워요"}},
        {"--agent-browse", K::handOver, {},
         [](const Arguments& a) {
             // The probe is looked up when the mode runs, not when the table is built, so it may
             // be set after that. The row itself always has its run handler, so --help lists the
             // mode even when there is no probe; it then prints the sentence below and returns 1.
             const auto& probe = BrowserService::shared().probe;
             if (probe) return probe(a);
             std::cerr << "이 빌드에는 브라우저가 없어요\n";
             return 1;
         },
         {}, {}, {"<url> [--out <파일>]", "에이전트 브라우저로 페이지를 열고 그 내용을 출력해요"}},
        {"--agent-run", K::handOver, {},
         [](const Arguments& a) { return AgentCLI::runTools(a, std::cout, std::cerr); }, {}, {},
         {"<옵션…>", "Claude Code로 도구를 한 번 실행해요"}},
        {"--render-pack", K::report, {}, [](const Arguments& a) { return runRenderPack(a); }, {}, {},
         {"<팩 폴더> <출력.png>", "팩의 스프라이트 시트를 그려요"}},
        {"--import-gpt-pet", K::report, {}, [](const Arguments& a) { return runImportGPTPet(a); }, {}, {},
         {"<시트|폴더|zip> <팩 폴더>", "AI 펫 시트를 팩으로 가져와요"}},
        // Checks the id before its folder is made, then runs as a folder mode of its own.
        {"--export-gpt-pet", K::report, {}, [](const Arguments& a) { return runExportGPTPet(a); }, {}, {},
         {"<캐릭터 id> <폴더>", "캐릭터를 AI 펫 시트로 내보내요"}},
        {"--render-style", K::report, {}, [](const Arguments& a) { return runRenderStyle(a); }, {}, {},
         {"<출력.png>", "스타일 기준 시트를 그려요"}},
        {"--render-sticky", K::screenshot, "qa.kettlemoor.sticky",
         {}, [](const std::filesystem::path& folder) { StickyQA::render(folder); }, {},
         {"<폴더>", "포스트잇 화면을 PNG 파일로 저장해요"}},
        {"--render-sprites", K::folder, {}, {}, renderSpritesCommand, {},
         {"<폴더>", "모든 캐릭터의 스프라이트 시트를 그려요"}},
        {"--render-hotspot", K::screenshot, "qa.kettlemoor.hotspot", {}, DesktopQA::renderHotspots, {},
         {"<폴더>", "클릭 영역 화면을 PNG 파일로 저장해요"}},
        {"--render-fortune", K::folder, {}, {}, Fortune::renderQA, {},
         {"<폴더>", "오늘의 운세 화면을 PNG 파일로 저장해요"}},
        {"--export-web-sprites", K::folder, {}, {}, exportWebSpritesCommand, {},
         {"<폴더>", "모든 캐릭터의 시트와 목록을 웹용으로 내보내요"}},
        {"--export-setup", K::folder, {},
         {}, [](const std::filesystem::path& folder) { exportSetupCommand(folder); }, {},
         {"<폴더>", "설정 파일을 저장해요"}},
        // Each checks for a picture before its folder is made, then runs as a folder mode.
        {"--make-character", K::report, {},
         [](const Arguments& a) { return CharacterMaker::runPhotos(a, std::cout, std::cerr); }, {}, {},
         {"<폴더> <사진…>", "사진 1~3장으로 캐릭터를 만들어요"}},
        {"--make-character-chatgpt", K::report, {},
         [](const Arguments& a) { return CharacterMaker::runChatGPT(a, std::cout, std::cerr); }, {}, {},
         {"<폴더> <사진…> [--codex <경로>]", "사진으로 ChatGPT(Codex)가 그린 캐릭터를 만들어요"}},
        {"--make-character-claude", K::report, {},
         [](const Arguments& a) { return CharacterMaker::runClaude(a, std::cout, std::cerr); }, {}, {},
         {"<폴더> <사진…> [--claude <경로>]", "사진으로 Claude가 그린 캐릭터를 만들어요"}},
        {"--render-dashboard", K::screenshot, "qa.kettlemoor.snapshot", {}, DashboardSnapshot::render, {},
         {"<폴더>", "대시보드 화면을 PNG 파일로 저장해요"}},
        {"--render-season", K::screenshot, "qa.kettlemoor.season",
         {}, [](const auto& folder) { SeasonQA::render(folder); }, {},
         {"<폴더>", "시즌 뽑기판 화면을 PNG 파일로 저장해요"}},
        {"--render-lunch", K::screenshot, "qa.kettlemoor.lunch", {}, LunchQA::render, {},
         {"<폴더>", "점심 뽑기 화면을 PNG 파일로 저장해요"}},
        {"--render-meet", K::screenshot, "qa.kettlemoor.meet", {}, MeetQA::render, {},
         {"<폴더>", "원격 모임 설정 화면을 PNG 파일로 저장해요"}},
        {"--render-drift", K::screenshot, "qa.kettlemoor.drift", {}, DriftQA::render, {},
         {"<폴더>", "딴짓 지킴이 화면을 PNG 파일로 저장해요"}},
        {"--render-day", K::screenshot, "qa.kettlemoor.day", {}, DayQA::render, {},
         {"<폴더>", "하루 기록 화면을 PNG 파일로 저장해요"}},
        {"--drift-dry-run", K::handOver, {}, DriftCLI::runDryRun, {}, {},
         {"<옵션…>", "딴짓 지킴이가 한 번 살펴본 결과를 출력해요"}},
        {"--drift-qa-terminate", K::handOver, {}, DriftCLI::runQATerminate, {}, {},
         {"<옵션…>", "딴짓 지킴이가 앱을 닫는 과정을 시험해요"}},
        {"--render-hotkeys", K::screenshot, "qa.kettlemoor.hotkeys", {}, HotkeysQA::renderHotkeys, {},
         {"<폴더>", "단축키 화면을 PNG 파일로 저장해요"}},
        {"--render-draw", K::screenshot, "qa.kettlemoor.draw",
         {}, [](const std::filesystem::path& folder) { GroupDrawQA::render(folder); }, {},
         {"<폴더>", "그룹 뽑기 화면을 PNG 파일로 저장해요"}},
        {"--render-throw", K::screenshot, "qa.kettlemoor.throw", {}, ThrowQA::render, {},
         {"<폴더>", "던지기 놀이 화면을 PNG 파일로 저장해요"}},
        {"--render-remote", K::screenshot, "qa.kettlemoor.remote", {}, RemoteRoomQA::render, {},
         {"<폴더>", "원격 모임 방 화면을 PNG 파일로 저장해요"}},
        {"--render-edges", K::screenshot, "qa.kettlemoor.edges", {}, EdgesQA::render, {},
         {"<폴더>", "화면 가장자리의 친구 방 화면을 PNG 파일로 저장해요"}},
        {"--render-play", K::screenshot, "qa.kettlemoor.play",
         {}, [](const std::filesystem::path& folder) { PlayQA::render(folder); }, {},
         {"<폴더>", "놀이 모드 화면을 PNG 파일로 저장해요"}},
        {"--render-photo", K::folder, {}, {}, PhotoQA::render, {},
         {"<폴더>", "사진 메시지 화면을 PNG 파일로 저장해요"}},
        {"--render-friend-notes", K::folder, {}, {}, FriendNotesQA::render, {},
         {"<폴더>", "친구 카드와 낙서 쪽지 화면을 PNG 파일로 저장해요"}},
        {"--qa-defaults", K::testRun, {}, {}, {}, {},
         {"<설정 묶음> [--qa-drift-block <초>]", "내 설정과 데이터는 그대로 두고, 그 설정 묶음만의 폴더(Kettlemoor-suites/<설정 묶음>)에 모든 파일을 두고 시험 실행해요"}},
        {.option = "--help",
         .kind = K::info,
         .run =
             [](const Arguments&) {
                 // Builds a second table, which is no endless recursion: this body runs only once
                 // the mode has been chosen, not while the rows are being made. The help therefore
                 // lists its own row too.
                 writeUsage(modeTable(), std::cout);
                 // The friend test options are not rows of the table, so they need this call of
                 // their own to show up in the help.
                 writeSocialTestUsage(socialTestOptions(), std::cout);
                 return 0;
             },
         .usage = {"", "이 도움말을 보여 줘요"},
         .alias = "-h"},
        {.option = "--version",
         .kind = K::info,
         .run =
             [](const Arguments&) {
                 writeVersion(std::cout);
                 return 0;
             },
         .usage = {"", "버전을 보여 줘요"}},
    };
}

// Returns a pointer into table, so the table must outlive the result: passing modeTable() directly
// as the argument would leave the pointer dangling. Null means that no usable mode was asked for.
const Mode* selectMode(const std::vector<Mode>& table, const Arguments& arguments) {
    for (const auto& mode : table) {
        // The table's order decides, not the order on the command line: "--version --help" picks
        // --help, whose row comes first. An option whose row is not wired is passed over, and the
        // search goes on to later rows.
        if (mode.wired() && mode.given(arguments)) return &mode;
    }
    return nullptr;
}

bool Mode::given(const Arguments& arguments) const {
    // The alias is asked about only when the row has one, so rows without a short form do not
    // query the arguments for an empty name.
    return arguments.has(option) || (!alias.empty() && arguments.has(alias));
}

// Works in two passes, because the column of the summaries is known only after every call has been
// measured. The first pass collects the translated lines and finds the column; the second pads and
// prints them.
void writeUsage(const std::vector<Mode>& table, std::ostream& out) {
    // Summaries line up after the calls, but a long call does not push every summary past the
    // width of a terminal.
    constexpr std::size_t widestColumn = 30;
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t column = 0;
    for (const Mode& mode : table) {
        if (!mode.wired()) continue;
        std::string call(mode.option);
        // The short form comes first, as in "-h, --help", and counts towards the width like the
        // rest of the call.
        if (!mode.alias.empty()) call = std::string(mode.alias) + ", " + call;
        // Translated before it is measured, so the column fits the words that are really printed,
        // whatever language they are in.
        if (!mode.usage.arguments.empty()) call += " " + tessel::L(mode.usage.arguments);
        // Only calls of up to 30 columns can widen the column. In Korean "--check-update [폴더]"
        // takes 14 + 1 + 6 = 21 and counts, while "--make-character <폴더> <사진…>" takes 16 + 1 + 6 +
        // 1 + 7 = 31 and does not.
        if (const auto width = textWidth(call); width <= widestColumn) column = std::max(column, width);
        lines.emplace_back(std::move(call), tessel::L(mode.usage.summary));
    }
    out << tessel::L("사용법: Kettlemoor [옵션]") << "\n"
        << tessel::L("옵션 없이 시작하면 데스크톱 친구가 켜져요. 이미 켜져 있으면 그 친구를 불러와요.") << "\n\n";
    for (const auto& [call, summary] : lines) {
        const std::size_t width = textWidth(call);
        // With a column of 28, a call 21 wide is followed by 28 - 21 + 2 = 9 spaces. A call that
        // reaches or passes the column gets just two, and its summary starts further right. The
        // comparison also keeps the unsigned subtraction from wrapping around for such long calls.
        out << "  " << call << std::string(width < column ? column - width + 2 : 2, ' ') << summary << "\n";
    }
}

// These entries carry only a name and its help text, with no kind or handler. Adding one here
// changes what --help prints and nothing about which mode is selected.
std::vector<TestRunOption> socialTestOptions() {
    return {
        {"--qa-host", {"<파일>", "친구 맺기 코드를 보여 주고 그 코드를 파일에 쓴 뒤 호스트 쪽 시험을 해요"}},
        {"--qa-join", {"<파일>", "호스트가 파일에 쓴 코드로 친구를 맺고 참가하는 쪽 시험을 해요"}},
        {"--qa-pair-only", {"", "호스트와 참가 시험을 친구 맺기까지만 해요"}},
        {"--qa-relay", {"<https 주소>", "--qa-meet와 함께 쓰면 이 중계 서버로 원격 모임 시험을 해요"}},
        {"--qa-meet", {"<파일|->", "원격 모임 방 코드를 나만 읽을 수 있는 파일이나 표준 입력(-)에서 읽어요"}},
        {"--qa-first", {"", "원격 모임 시험에서 먼저 들어온 쪽을 맡아요"}},
    };
}

// Lays out its lines as writeUsage does, but without a limit on the column, so every summary lines
// up. The column is worked out from this list alone and need not match the one in the table above
// it.
void writeSocialTestUsage(const std::vector<TestRunOption>& options, std::ostream& out) {
    std::size_t column = 0;
    std::vector<std::pair<std::string, std::string>> lines;
    for (const TestRunOption& option : options) {
        std::string call(option.option);
        if (!option.usage.arguments.empty()) call += " " + tessel::L(option.usage.arguments);
        // Measured before the call is moved into lines, since the string may be empty afterwards.
        column = std::max(column, textWidth(call));
        lines.emplace_back(std::move(call), tessel::L(option.usage.summary));
    }
    out << "\n"
        << tessel::L("--qa-defaults 뒤에 붙이는 친구 기능 시험 옵션이에요. --qa-host, --qa-join, 또는 --qa-relay와 "
                     "--qa-meet를 함께 줄 때만 시험이 돌아요. 그때는 이 설정 묶음에 친구 기능을 켜 두고, 친구 맺기 "
                     "요청은 확인 숫자를 묻지 않고 받아들여요.")
        << "\n";
    for (const auto& [call, summary] : lines) {
        // The column is the maximum over these same lines, so the subtraction cannot go below
        // zero. In Korean "--qa-relay <https 주소>" sets it to 10 + 1 + 12 = 23, and "--qa-host
        // <파일>", 16 wide, is followed by 9 spaces.
        out << "    " << call << std::string(column - textWidth(call) + 2, ' ') << summary << "\n";
    }
}

// Only the name is fixed here; the number comes from AppInfo at the time of the call.
void writeVersion(std::ostream& out) { out << "Bramblewick " << AppInfo::version() << "\n"; }

}  // namespace kettlemoor
