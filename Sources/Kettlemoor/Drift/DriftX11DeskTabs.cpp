#include <QCoreApplication>

#include "Kettlemoor/Drift/Tabs/DriftScript.hpp"
#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"
#include "Kettlemoor/Drift/Tabs/DriftTabRunner.hpp"
#include "Kettlemoor/Drift/DriftX11Desk.hpp"
#include "Platform/Files.hpp"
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

bool testRun() { return platform::files::suiteInUse().has_value(); }

// A test run takes away the manifests it wrote as it ends, as it leaves the user's own alone.
DriftTabHosts& tabHosts() {
    static DriftTabHosts hosts(DriftTabHosts::Homes::user(),
                               testRun() ? DriftTabHosts::Owner::testRun : DriftTabHosts::Owner::user);
    static const bool goesWithTheRun = [] {
        auto* application = QCoreApplication::instance();
        if (application && testRun()) QObject::connect(application, &QCoreApplication::aboutToQuit, [] { hosts.remove(); });
        return true;
    }();
    (void)goesWithTheRun;
    return hosts;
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

void DriftX11Desk::readTabs(bool on, TabsCause cause) {
    auto& runner = tabRunner();
    if (on == runner.listening()) return;
    if (on) {
        // A test run makes its host known to the browsers only when the switch is turned on in
        // the run, never for what its suite holds.
        std::error_code error;
        const bool makeKnown = !testRun() || cause == TabsCause::turned;
        if (makeKnown && std::filesystem::exists(hostProgram(), error)) tabHosts().install(hostProgram());
        runner.listen();
    } else {
        tabHosts().remove();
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
