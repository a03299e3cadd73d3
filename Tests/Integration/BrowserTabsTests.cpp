// The guard's tab reading end to end: headless Chromium loads our extension, starts our host
// from the manifest the guard installed, and the guard reads, shows and closes tabs of pages
// served from 127.0.0.1. Then the host on its own: a wrong caller is refused, a damaged frame
// ends its connection. Runs inside tools/browser-tabs-test.sh, else skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <unistd.h>

#include "Kettlemoor/Drift/Tabs/DriftScript.hpp"
#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"
#include "Kettlemoor/Drift/Tabs/DriftTabRunner.hpp"

namespace kettlemoor {
namespace {

using Family = DriftTabRunner::Family;

// Qt keeps references to argc and argv for as long as the application lives, so both are static.
// The instance is made on the first call and not deleted, so the tests of this program share one.
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "BrowserTabsTests";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QCoreApplication(argc, argv);
    return *instance;
}

// Running the event loop here is what lets the page server, the runner's socket and the child
// processes make progress; a plain sleep would stall them. Waits nest: a condition that calls
// front() runs another until() inside, so the outer wait can outlast its own limit.
template <typename Done>
bool until(Done done, int ms = 60'000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The condition is asked once more after the loop, so it has to bear being called again after
    // it held, and any variable it sets keeps the value of that last call.
    return done();
}

// Pages "/one" and "/two", each titled after its name.
class Pages {
public:
    Pages() {
        // No port is given, so the system picks a free one; url() reads it back from the server.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (auto* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // The first bytes to arrive are enough, as only the start of the request line
                    // decides. Any path other than one beginning with /two gets page One, the
                    // browser's own side requests included.
                    const auto request = socket->readAll();
                    const auto name = request.startsWith("GET /two") ? "Two" : "One";
                    const auto body = QByteArray("<html><head><title>Page ") + name + "</title></head><body></body></html>";
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the queued answer has been written; the socket is then
                    // freed from the event loop, not inside its own signal.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path; }

private:
    QTcpServer server_;
};

// Opens a tab through the browser's debugging port, which it writes into its profile.
bool openTab(const std::filesystem::path& profile, const std::string& url) {
    std::optional<int> port;
    until([&] {
        std::ifstream in(profile / "DevToolsActivePort");
        int value = 0;
        // A file that is missing or still empty gives no number, so it is read again until the
        // browser has written its port.
        if (in >> value && value > 0) port = value;
        return port.has_value();
    });
    if (!port) return false;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(*port));
    // These waits block without running the event loop, so Pages cannot answer meanwhile. The new
    // tab's page loads once the caller pumps events again.
    if (!socket.waitForConnected(60'000)) return false;
    socket.write(QByteArray::fromStdString("PUT /json/new?" + url + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    socket.waitForBytesWritten(60'000);
    return socket.waitForReadyRead(60'000) && socket.readAll().startsWith("HTTP/1.1 200");
}

class BrowserTabs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BW_TABS_TEST")) GTEST_SKIP() << "run inside tools/browser-tabs-test.sh with chromium";
        app();
        // Each test gets its own runner, so none begins with a host left connected by the one
        // before.
        runner_ = std::make_unique<DriftTabRunner>(*tabhost::TabExtension::socketPath(), 15);
        ASSERT_TRUE(runner_->listen());
    }
    // Turns the runner's callback into a plain return value. Without an answer within the minute
    // the result is a default one, which the callers then see as a mismatch.
    DriftTabRunner::Result run(Family family, pid_t pid, const std::string& request) {
        std::optional<DriftTabRunner::Result> result;
        runner_->run(family, pid, request, [&](DriftTabRunner::Result r) { result = std::move(r); });
        until([&] { return result.has_value(); });
        return result.value_or(DriftTabRunner::Result{});
    }
    std::optional<DriftDesk::Tab> front(pid_t pid) { return DriftScript::parseTab(run(Family::chromium, pid, DriftScript::frontTab()).out); }

    std::unique_ptr<DriftTabRunner> runner_;
};

TEST_F(BrowserTabs, TheGuardReadsShowsAndClosesTabsOfHeadlessChromium) {
    Pages pages;
    DriftTabHosts hosts(DriftTabHosts::Homes::user(), DriftTabHosts::Owner::user);
    const auto homes = DriftTabHosts::Homes::user();
    std::filesystem::create_directories(homes.configHome / "chromium");
    const auto installed = hosts.install(std::getenv("BW_TAB_HOST"));
    ASSERT_EQ(installed, std::vector<DriftRuleBook::Browser>{DriftRuleBook::Browser::chromium});

    // Ends with the test, however it ends.
    struct Browser : QProcess {
        // Also runs when an assertion leaves the test early. The browser is declared after the
        // pages, so it ends before the server it loads from.
        ~Browser() override {
            terminate();
            if (!waitForFinished(10000)) kill();  // short wait: a browser that will not end is killed
            waitForFinished();
        }
    } chromium;
    const auto profile = homes.configHome / "chromium";
    // Port 0 lets Chromium choose a free debugging port and write it into the profile, where
    // openTab looks. The profile is also the folder the manifest was installed under, so the
    // browser finds the host there.
    QStringList arguments{"--headless=new", "--no-first-run", "--disable-gpu", "--remote-debugging-port=0",
                          "--user-data-dir=" + QString::fromStdString(profile.string()),
                          "--load-extension=" + QString::fromUtf8(std::getenv("BW_EXTENSION")),
                          QString::fromStdString(pages.url("/one"))};
    // Chromium's sandbox refuses to run as root.
    if (::getuid() == 0) arguments.prepend("--no-sandbox");
    chromium.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    chromium.setStandardOutputFile(QProcess::nullDevice());
    chromium.start("chromium", arguments);
    ASSERT_TRUE(chromium.waitForStarted());
    // Valid only once the process has started; the runner tells browsers apart by family and this
    // id.
    const auto pid = static_cast<pid_t>(chromium.processId());

    ASSERT_TRUE(until([&] { return runner_->reaches(Family::chromium, pid); })) << "the extension's host";
    const DriftDesk::Tab one{pages.url("/one"), "Page One"};
    const DriftDesk::Tab two{pages.url("/two"), "Page Two"};
    ASSERT_TRUE(until([&] { return front(pid) == one; })) << "the front tab, loaded";

    // Headless Chromium takes one address on its command line; the second tab comes through its
    // debugging port.
    ASSERT_TRUE(openTab(profile, pages.url("/two")));
    std::optional<DriftDesk::Tab> shown;
    // Whether the new tab comes to the front is left open: after a minute without Page Two the
    // last tab read stays in shown, and the test goes on with whichever is in front.
    until([&] { return (shown = front(pid)) == two; });
    ASSERT_TRUE(shown == one || shown == two);
    const auto& back = *shown == one ? two : one;
    const auto& away = *shown == one ? one : two;

    auto shouting = back.url;
    // Both paths are four characters long, so only the path changes: ".../one" becomes ".../ONE".
    shouting.replace(shouting.rfind('/'), 4, shouting.ends_with("one") ? "/ONE" : "/TWO");
    EXPECT_EQ(run(Family::chromium, pid, DriftScript::showTab(shouting)).out, "shown") << "letter case aside";
    EXPECT_TRUE(until([&] { return front(pid) == back; })) << "the other tab came to the front";
    EXPECT_EQ(run(Family::chromium, pid, DriftScript::showTab(pages.url("/three"))).out, "gone");

    // The tab that showTab brought forward is still in front, so this refusal comes from the
    // letter case alone and the next one from the tab not being in front.
    EXPECT_EQ(run(Family::chromium, pid, DriftScript::closeTab(shouting)).out, "changed") << "closing needs the exact address";
    EXPECT_EQ(run(Family::chromium, pid, DriftScript::closeTab(away.url)).out, "changed") << "only the front tab";
    EXPECT_EQ(run(Family::chromium, pid, DriftScript::closeTab(back.url)).out, "closed");
    EXPECT_TRUE(until([&] { return front(pid) == away; })) << "the closed tab is gone";

    chromium.terminate();
    EXPECT_TRUE(until([&] { return !runner_->reaches(Family::chromium, pid); })) << "the host ends with its browser";
    hosts.remove();
    EXPECT_FALSE(std::filesystem::exists(homes.configHome / "chromium/NativeMessagingHosts/com.marlo.kettlemoor.tabs.json"));
}

TEST_F(BrowserTabs, TheHostRefusesAWrongCallerAndEndsOnADamagedFrame) {
    QProcess stranger;
    stranger.start(std::getenv("BW_TAB_HOST"), {"chrome-extension://abcdefghijklmnopabcdefghijklmnop/"});
    ASSERT_TRUE(stranger.waitForFinished(60'000));
    EXPECT_EQ(stranger.exitCode(), 1);
    EXPECT_TRUE(stranger.readAllStandardError().contains("refused"));
    EXPECT_FALSE(runner_->reaches(Family::chromium, ::getpid())) << "a refused host never reaches the program";

    QProcess host;
    host.start(std::getenv("BW_TAB_HOST"), {QString::fromUtf8(tabhost::TabExtension::chromiumOrigin.data(),
                                                              static_cast<int>(tabhost::TabExtension::chromiumOrigin.size()))});
    ASSERT_TRUE(host.waitForStarted());
    // The host was started by this test, so the test's own process id takes the place of the
    // browser's.
    ASSERT_TRUE(until([&] { return runner_->reaches(Family::chromium, ::getpid()); }));
    // A native messaging frame is a 32-bit length in the machine's byte order, then that many
    // bytes of JSON. Five is the true length of "{oops", so the frame is complete and only its
    // JSON is broken; the host has no reason to wait for more.
    const std::uint32_t length = 5;
    QByteArray damaged(reinterpret_cast<const char*>(&length), sizeof length);
    damaged += "{oops";
    host.write(damaged);
    ASSERT_TRUE(until([&] { return host.state() == QProcess::NotRunning; }));
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_TRUE(until([&] { return !runner_->reaches(Family::chromium, ::getpid()); }));
}

}  // namespace
}  // namespace kettlemoor
