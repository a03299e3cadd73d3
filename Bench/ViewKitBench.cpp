// Laying out and rendering a page of 200 views at scale 2 must take at most 8 ms; the baseline
// fills an image of the same size in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include <QGuiApplication>
#include <QImage>

#include "ViewKit/Render.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace {

using namespace viewkit;

QGuiApplication& app() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ViewKitBench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt must not be torn down by static destructors after its own.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    return *application;
}

// 25 rows of 8 views: a statistics page's worth of symbols, texts, bars and cards.
View page() {
    std::vector<View> rows;
    for (int i = 0; i < 25; ++i) {
        rows.push_back(HStack(12, {
                           Symbol(i % 2 ? "cpu" : "memorychip").font(Font::system(20)).frame(40, std::nullopt),
                           VStack(2, Alignment::leading, {
                               Text("CPU: " + std::to_string(i * 3) + ".5%").font(Font::system(15, FontWeight::semibold)),
                               Text("시스템: 12.3% · 사용자: 4.5%").font(Font::system(12)).foregroundColor(Color::secondary),
                           }),
                           Spacer(),
                           Capsule().fill(Color::blue.opacity(0.3)).frame(60, 8),
                       })
                           .padding(Edges::vertical, 4)
                           .background(RoundedRectangle(10).fill(Color::primary.opacity(0.06))));
    }
    return VStack(4, std::move(rows)).padding(12).frame(400, std::nullopt);
}

constexpr QSizeF pageSize{400, 1200};

void BM_FillBaseline(benchmark::State& state) {
    app();
    for (auto _ : state) {
        QImage image(int(pageSize.width() * 2), int(pageSize.height() * 2), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_FillBaseline)->Unit(benchmark::kMillisecond);

void BM_LayoutAndRender200Views(benchmark::State& state) {
    app();
    for (auto _ : state) {
        ViewHost host(page);
        host.setSize(pageSize);
        QImage image = renderHost(host, 2, Color::white);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_LayoutAndRender200Views)->Unit(benchmark::kMillisecond);

}  // namespace
