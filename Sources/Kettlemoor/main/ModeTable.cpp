#include "Kettlemoor/main/ModeTable.hpp"

#include <iostream>

#include "Kettlemoor/Agent/Browsing/BrowserService.hpp"
#include "Kettlemoor/Agent/Loop/AgentCLI.hpp"
#include "Kettlemoor/App/Fortune/Fortune.hpp"
#include "Kettlemoor/App/Shell/LoginItem.hpp"
#include "Kettlemoor/App/SettingsFile/SetupExportCommand.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantCLI.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerDryRun.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityScanner.hpp"
#include "Kettlemoor/Drift/DriftCLI.hpp"
#include "Kettlemoor/Metrics/Commands/MetricsCommands.hpp"
#include "Kettlemoor/Sprite/Custom/CharacterMaker.hpp"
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

namespace kettlemoor {

bool Mode::wired() const {
    switch (kind) {
        case ModeKind::report:
        case ModeKind::handOver: return static_cast<bool>(run);
        case ModeKind::folder:
        case ModeKind::screenshot: return static_cast<bool>(body);
        case ModeKind::check: return static_cast<bool>(check);
        case ModeKind::testRun: return true;
    }
    return false;
}

std::vector<Mode> modeTable() {
    using K = ModeKind;
    return {
        {"--metrics-dump", K::report, {}, [](const Arguments&) { return runMetricsDump(); }},
        {"--speed-test", K::report, {}, [](const Arguments&) { return runSpeedTest(); }},
        {"--check-update", K::check, {}, {}, {}, UpdateCheck::runCLI},
        {"--check-sponsors", K::check, {}, {}, {},
         [](const auto& folder) { return SponsorCheck::runCLI(folder, std::cout); }},
        {"--check-plugins", K::check, {}, {}, {}, PluginCheck::runCLI},
        {"--check-season", K::check, {}, {}, {},
         [](const auto& folder) { return SeasonCheck::runCLI(folder, std::cout); }},
        {"--enable-login-item", K::report, {}, [](const Arguments&) { return runEnableLoginItem(); }},
        {"--cleaner-dry-run", K::report, {}, [](const Arguments&) { return CleanerDryRun::run(std::cout); }},
        {"--security-scan", K::report, {}, [](const Arguments&) { return SecurityScanner::dryRun(std::cout); }},
        {"--assistant-ask", K::handOver, {}, [](const Arguments& a) { return AssistantCLI::run(a, std::cout, std::cerr); }},
        {"--agent-bridge", K::handOver, {}, [](const Arguments& a) { return AgentCLI::runBridge(a, std::cerr); }},
        {"--agent-plan", K::handOver, {}, [](const Arguments& a) { return AgentCLI::runPlan(a, std::cout, std::cerr); }},
        {"--agent-browse", K::handOver, {},
         [](const Arguments& a) {
             const auto& probe = BrowserService::shared().probe;
             if (probe) return probe(a);
             std::cerr << "이 빌드에는 브라우저가 없어요\n";
             return 1;
         }},
        {"--agent-run", K::handOver, {}, [](const Arguments& a) { return AgentCLI::runTools(a, std::cout, std::cerr); }},
        {"--render-pack", K::report, {}, [](const Arguments& a) { return runRenderPack(a); }},
        {"--import-gpt-pet", K::report, {}, [](const Arguments& a) { return runImportGPTPet(a); }},
        // Checks the id before its folder is made, then runs as a folder mode of its own.
        {"--export-gpt-pet", K::report, {}, [](const Arguments& a) { return runExportGPTPet(a); }},
        {"--render-style", K::report, {}, [](const Arguments& a) { return runRenderStyle(a); }},
        {"--render-sticky", K::screenshot, "qa.kettlemoor.sticky", {},
         [](const std::filesystem::path& folder) { StickyQA::render(folder); }},
        {"--render-sprites", K::folder, {}, {}, renderSpritesCommand},
        {"--render-hotspot", K::screenshot, "qa.kettlemoor.hotspot", {}, DesktopQA::renderHotspots},
        {"--render-fortune", K::folder, {}, {}, Fortune::renderQA},
        {"--export-web-sprites", K::folder, {}, {}, exportWebSpritesCommand},
        {"--export-setup", K::folder, {}, {}, [](const std::filesystem::path& folder) { exportSetupCommand(folder); }},
        // Each checks for a picture before its folder is made, then runs as a folder mode.
        {"--make-character", K::report, {}, [](const Arguments& a) { return CharacterMaker::runPhotos(a, std::cout, std::cerr); }},
        {"--make-character-chatgpt", K::report, {},
         [](const Arguments& a) { return CharacterMaker::runChatGPT(a, std::cout, std::cerr); }},
        {"--make-character-claude", K::report, {},
         [](const Arguments& a) { return CharacterMaker::runClaude(a, std::cout, std::cerr); }},
        {"--render-dashboard", K::screenshot, "qa.kettlemoor.snapshot", {}, DashboardSnapshot::render},
        {"--render-season", K::screenshot, "qa.kettlemoor.season", {},
         [](const auto& folder) { SeasonQA::render(folder); }},
        {"--render-lunch", K::screenshot, "qa.kettlemoor.lunch", {}, LunchQA::render},
        {"--render-meet", K::screenshot, "qa.kettlemoor.meet", {}, MeetQA::render},
        {"--render-drift", K::screenshot, "qa.kettlemoor.drift", {}, DriftQA::render},
        {"--render-day", K::screenshot, "qa.kettlemoor.day", {}, DayQA::render},
        {"--drift-dry-run", K::handOver, {}, DriftCLI::runDryRun},
        {"--drift-qa-terminate", K::handOver, {}, DriftCLI::runQATerminate},
        {"--render-hotkeys", K::screenshot, "qa.kettlemoor.hotkeys", {}, HotkeysQA::renderHotkeys},
        {"--render-draw", K::screenshot, "qa.kettlemoor.draw", {},
         [](const std::filesystem::path& folder) { GroupDrawQA::render(folder); }},
        {"--render-throw", K::screenshot, "qa.kettlemoor.throw", {}, ThrowQA::render},
        {"--render-remote", K::screenshot, "qa.kettlemoor.remote", {}, RemoteRoomQA::render},
        {"--render-edges", K::screenshot, "qa.kettlemoor.edges", {}, EdgesQA::render},
        {"--render-play", K::screenshot, "qa.kettlemoor.play", {},
         [](const std::filesystem::path& folder) { PlayQA::render(folder); }},
        {"--render-photo", K::folder, {}, {}, PhotoQA::render},
        {"--render-friend-notes", K::folder, {}, {}, FriendNotesQA::render},
        {"--qa-defaults", K::testRun},
    };
}

const Mode* selectMode(const std::vector<Mode>& table, const Arguments& arguments) {
    for (const auto& mode : table) {
        if (mode.wired() && arguments.has(mode.option)) return &mode;
    }
    return nullptr;
}

}  // namespace kettlemoor
