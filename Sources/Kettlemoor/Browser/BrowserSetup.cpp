/*
 * Prepares the process for the web engine, then fills a BrowserService with three callbacks: one
 * runs the probe on the standard streams, the other two each build a new SharedAgentBrowser on the
 * shared main queue. Building one starts no engine yet, so the settings made here are in place by
 * the time its first operation does.
 */
#include "Kettlemoor/Browser/BrowserSetup.hpp"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include <QCoreApplication>
#include <QLoggingCategory>

#include "Kettlemoor/Agent/Browsing/BrowserService.hpp"
#include "Kettlemoor/Browser/BrowserProbe.hpp"
#include "Kettlemoor/Browser/SharedAgentBrowser.hpp"
#include "Platform/Files.hpp"

namespace kettlemoor::BrowserSetup {

void fill(BrowserService& service) {
    if (::geteuid() == 0) {
        // The last argument 0 leaves a value already in the environment as it is, here and on the
        // next line, so flags exported by hand win over these.
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-background-networking --disable-component-update", 0);
    }
    // Loaded after the application object, the engine draws without them.
    if (!QCoreApplication::instance()) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine's dump of its start-up flags is no news to the user.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    service.probe = [](const Arguments& arguments) { return BrowserProbe::run(arguments, std::cout, std::cerr); };
    service.offscreen = []() -> std::unique_ptr<AgentBrowsing> {
        return std::make_unique<SharedAgentBrowser>(AgentBrowser::Options{}, platform::MainQueue::shared());
    };
    service.onscreen = [](const std::string& name) -> std::unique_ptr<AgentBrowsing> {
        return std::make_unique<SharedAgentBrowser>(
            AgentBrowser::Options{name, false, platform::files::dataFolder() / "AgentBrowser"}, platform::MainQueue::shared());
    };
}

void install() { fill(BrowserService::shared()); }

}  // namespace kettlemoor::BrowserSetup
