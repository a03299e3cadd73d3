// A tab read must cost under 20 ms round trip: the guard's front-tab request through its runner's
// socket to our native-messaging host, framed to a stand-in for the browser's extension, and the
// extension's reply back to the guard. budgetShare is the round trip over those 20 ms, which must
// stay below 1. The baseline sends one line over a local socket of the same event loop and waits
// for its echo.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Kettlemoor/Drift/Tabs/DriftScript.hpp"
#include "Kettlemoor/Drift/Tabs/DriftTabRunner.hpp"
#include "TabHost/NativeFrame.hpp"

namespace {

using namespace kettlemoor;

// The program's runtime folder, private to the benchmark and removed at its end; the host finds
// the socket there too.
const std::filesystem::path& runtime() {
    static const struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tab-bench-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) return;
            ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
            path = pattern;
        }
        ~Folder() {
            std::error_code error;
            if (!path.empty()) std::filesystem::remove_all(path, error);
        }
    } folder;
    return folder.path;
}

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "TabReadBench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// Runs the event loop until `done` holds or `ms` pass; whether it holds.
template <typename Done>
bool spin(Done done, int ms = 1000) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(0);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Our host started as a Chromium browser starts it, with the benchmark as the browser: every
// front-tab request gets the same tab back.
class BrowserStandIn {
public:
    BrowserStandIn() {
        QObject::connect(&host_, &QProcess::readyReadStandardOutput, [this] {
            frames_.feed(host_.readAllStandardOutput().toStdString());
            std::string message;
            while (frames_.next(message) == tabhost::NativeFrameReader::Step::message) {
                const auto request = nlohmann::json::parse(message, nullptr, false);
                if (!request.is_object() || !request.contains("id")) continue;
                const nlohmann::json reply{{"id", request["id"]}, {"out", "https://example.org/a\x1e" "A page"}, {"denied", false}};
                if (const auto frame = tabhost::NativeFrame::encode(reply.dump())) host_.write(frame->data(), qint64(frame->size()));
            }
        });
        host_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto origin = tabhost::TabExtension::chromiumOrigin;
        host_.start(BW_TAB_HOST, {QString::fromUtf8(origin.data(), qsizetype(origin.size()))});
    }
    ~BrowserStandIn() {
        host_.closeWriteChannel();
        if (!host_.waitForFinished(3000)) host_.kill();
        host_.waitForFinished();
    }

private:
    QProcess host_;
    tabhost::NativeFrameReader frames_;
};

void EchoOverALocalSocketBaseline(benchmark::State& state) {
    application();
    if (runtime().empty()) return state.SkipWithError("no temporary folder");
    QLocalServer server;
    const auto path = QString::fromStdString((runtime() / "echo.sock").string());
    QLocalServer::removeServer(path);
    if (!server.listen(path)) return state.SkipWithError("no local socket");
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (auto* peer = server.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] { peer->write(peer->readAll()); });
        }
    });
    QLocalSocket client;
    client.connectToServer(path);
    if (!client.waitForConnected(1000)) return state.SkipWithError("no connection");
    const QByteArray line = QByteArray::fromStdString(DriftScript::frontTab() + "\n");
    for (auto _ : state) {
        client.write(line);
        QByteArray echoed;
        spin([&] {
            echoed += client.readAll();
            return echoed.size() >= line.size();
        });
        benchmark::DoNotOptimize(echoed);
    }
}
BENCHMARK(EchoOverALocalSocketBaseline)->Unit(benchmark::kMillisecond);

void ReadTheFrontTab(benchmark::State& state) {
    application();
    if (runtime().empty()) return state.SkipWithError("no temporary folder");
    DriftTabRunner runner(*tabhost::TabExtension::socketPath(), 5);
    if (!runner.listen()) return state.SkipWithError("the runner has no socket");
    BrowserStandIn browser;
    if (!spin([&] { return runner.reaches(DriftTabRunner::Family::chromium, ::getpid()); }, 5000)) {
        return state.SkipWithError("the host never reached the runner");
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<DriftDesk::Tab> tab;
        bool done = false;
        runner.run(DriftTabRunner::Family::chromium, ::getpid(), DriftScript::frontTab(), [&](DriftTabRunner::Result result) {
            tab = DriftScript::parseTab(result.out);
            done = true;
        });
        spin([&] { return done; });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!tab) return state.SkipWithError("the front tab was not read");
    }
    state.counters["budgetShare"] = seconds / static_cast<double>(state.iterations()) / 0.02;
}
BENCHMARK(ReadTheFrontTab)->Unit(benchmark::kMillisecond);

}  // namespace
