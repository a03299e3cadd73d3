#include <QCoreApplication>

#include "Kettlemoor/Drift/Tabs/DriftScript.hpp"
#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"
#include "Kettlemoor/Drift/Tabs/DriftTabRunner.hpp"
#include "Kettlemoor/Drift/DriftX11Desk.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

namespace {

// Its local server is a Qt object: it lets go of the socket and its hosts with the event loop,
// before the application goes, and the runner left for exit holds nothing.
DriftTabRunner& tabRunner() {
    static DriftTabRunner runner(tabhost::TabExtension::socketPath().value_or(std::filesystem::path()));
    static const bool closesWithTheLoop = [] {
        if (auto* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, [] { runner.close(); });
        return true;
    }();
    (void)closesWithTheLoop;
    return runner;
}

// The host program lies beside the program.
std::filesystem::path hostProgram() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "kettlemoor-tab-host";
}

struct TabTarget {
    DriftScript::Family family;
    pid_t pid;
};

std::optional<TabTarget> tabTarget(DriftX11Desk& desk, const std::string& browserId) {
    const auto browser = DriftRuleBook::browser(browserId);
    const auto family = browser ? DriftScript::family(*browser) : std::nullopt;
    if (!family) return std::nullopt;
    pid_t pid = 0;
    for (const auto& app : desk.runningApps()) {
        if (app.id == browserId) {
            pid = app.pid;
            break;
        }
    }
    return TabTarget{*family, pid};
}

}  // namespace

void DriftX11Desk::readTabs(bool on) {
    auto& runner = tabRunner();
    if (on == runner.listening()) return;
    if (on) {
        std::error_code error;
        if (std::filesystem::exists(hostProgram(), error)) DriftTabHosts::install(hostProgram(), DriftTabHosts::Homes::user());
        runner.listen();
    } else {
        DriftTabHosts::remove(hostProgram(), DriftTabHosts::Homes::user());
        runner.close();
    }
}

bool DriftX11Desk::readsTabs(const std::string& browserId) {
    const auto target = tabTarget(*this, browserId);
    return target && tabRunner().reaches(target->family, target->pid);
}

void DriftX11Desk::readTab(const std::string& browserId, std::function<void(std::optional<Tab>, bool denied)> done) {
    const auto target = tabTarget(*this, browserId);
    if (!target) {
        platform::MainQueue::shared().post([done = std::move(done)] { done(std::nullopt, false); });
        return;
    }
    tabRunner().run(target->family, target->pid, DriftScript::frontTab(), [done = std::move(done)](DriftTabRunner::Result result) {
        done(DriftScript::parseTab(result.out), result.denied);
    });
}

void DriftX11Desk::closeTab(const std::string& browserId, const std::string& url, std::function<void(bool)> done) {
    const auto target = tabTarget(*this, browserId);
    if (!target) {
        platform::MainQueue::shared().post([done = std::move(done)] { done(false); });
        return;
    }
    tabRunner().run(target->family, target->pid, DriftScript::closeTab(url),
                    [done = std::move(done)](DriftTabRunner::Result result) { done(result.out == DriftScript::closed); });
}

void DriftX11Desk::showTab(const std::string& browserId, const std::string& url) {
    if (const auto target = tabTarget(*this, browserId)) {
        tabRunner().run(target->family, target->pid, DriftScript::showTab(url), [](DriftTabRunner::Result) {});
    }
}

}  // namespace kettlemoor
