// A snapshot of a page of 2,000 interactive elements, after it has settled, against the page's own
// load in the same browser: the ratio shows what reading a page costs next to opening it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <QEventLoop>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "Integration/FixtureWebServer.hpp"
#include "Kettlemoor/Browser/AgentBrowser.hpp"
#include "Kettlemoor/Browser/BrowserSetup.hpp"

#include "OffscreenApplication.hpp"

namespace {

struct Rig {
    // Members are destroyed in reverse order, so the browser goes before the server it loads from.
    FixtureWebServer server{std::filesystem::temp_directory_path()};
    kettlemoor::AgentBrowser browser{kettlemoor::AgentBrowser::Options{}};
    std::string url;

    Rig() {
        std::string body = "<!doctype html><html><head><meta charset=\"utf-8\"><title>큰 목록</title></head><body>";
        for (int i = 0; i < 2000; ++i) {
            // Odd numbers become links and even ones buttons: 0 gives a button, 1 a link to
            // /item/1, making 1,000 of each.
            body += i % 2 ? "<p><a href=\"/item/" + std::to_string(i) + "\">상품 " + std::to_string(i) + "</a></p>"
                          : "<p><button>담기 " + std::to_string(i) + "</button></p>";
        }
        server.set("/big.html", {.body = body + "</body></html>"});
        url = server.url("/big.html");
    }

    static Rig& shared() {
        // This initializer runs once, ahead of the rig below, because the browser's view is a
        // widget and Qt needs an application object before any widget exists.
        static bool ready = [] {
            kettlemoor::BrowserSetup::install();
            offscreenApplication();
            return true;
        }();
        (void)ready;
        static Rig rig;
        return rig;
    }
};

void PageOwnLoad(benchmark::State& state) {
    auto& rig = Rig::shared();
    auto* page = rig.browser.view()->page();
    for (auto _ : state) {
        // A fresh loop per pass also ends the connection made to it, so handlers do not pile up on
        // the shared page.
        QEventLoop loop;
        // Connected before the load starts, so its end cannot be missed.
        QObject::connect(page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
        page->load(QUrl(QString::fromStdString(rig.url)));
        loop.exec();
    }
}
BENCHMARK(PageOwnLoad)->Unit(benchmark::kMillisecond);

void SnapshotOf2000Elements(benchmark::State& state) {
    auto& rig = Rig::shared();
    // Opened outside the timed loop, so only the calls to current() are measured.
    rig.browser.open(rig.url);
    for (auto _ : state) benchmark::DoNotOptimize(rig.browser.current());
}
BENCHMARK(SnapshotOf2000Elements)->Unit(benchmark::kMillisecond);

}  // namespace
