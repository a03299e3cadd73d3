/*
 * Connects a tool run to the program's own parts. live() fills a table of functions, and the code
 * that carries out a run calls them when it needs a key, a browser, a thread or Claude Code. The
 * sharing, key and browser entries look their values up at each call, so a change made after
 * live() shows at the next call.
 */
#include "Kettlemoor/Agent/Loop/ToolRunServices.hpp"

#include <memory>
#include <thread>

#include "Kettlemoor/Agent/Browsing/BrowserService.hpp"
#include "Kettlemoor/Agent/Center/Absence.hpp"
#include "Kettlemoor/Agent/Loop/ClaudeAgentRun.hpp"
#include "Kettlemoor/Assistant/Engines/AIKeychain.hpp"
#include "Kettlemoor/Assistant/Engines/BYOAPIClient.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Platform/SecretStore.hpp"

namespace kettlemoor {

namespace {

LoopStop claudeCodeRun(const ToolRunJob& job, ToolHost& host, const ToolRunServices::OnEvent& onEvent,
                       const ToolRunServices::SetCancel& setCancel) {
    auto run = std::make_shared<ClaudeAgentRun>(job.system, job.tools, host, job.limits, std::nullopt, onEvent);
    // Installed before run(), which keeps this thread until the run ends. The weak pointer lets
    // the function outlive the run: once the run is gone, lock() gives null and cancelling does
    // nothing.
    setCancel([weak = std::weak_ptr<ClaudeAgentRun>(run)] {
        if (const auto running = weak.lock()) running->cancel();
    });
    return run->run(job.prompt);
}

}  // namespace

ToolRunServices ToolRunServices::live() {
    ToolRunServices services;
    services.sharesPersonal = [] { return BYOStore::shared().sharePersonal.get(); };
    services.apiKey = [](BYOProvider provider) { return AIKeychain::load(platform::SecretStore::desktop(), provider); };
    services.ownerAway = Absence::ownerAway;
    services.personalReads = PersonalReads::live;
    services.claudeCode = claudeCodeRun;
    services.loopTransport = BYOAPIClient::sessionTransport(90);
    services.makeBrowser = []() -> std::shared_ptr<AgentBrowsing> {
        const auto& onscreen = BrowserService::shared().onscreen;
        if (!onscreen) return nullptr;
        return onscreen(AppSettings::shared().characterName());
    };
    // Nobody joins the thread, so work must own or share whatever it uses, and an exception that
    // leaves it ends the program.
    services.spawn = [](std::function<void()> work) { std::thread(std::move(work)).detach(); };
    return services;
}

}  // namespace kettlemoor
