// A burst of 1,000 notifications must be counted in under 100 ms: each call's arguments read as
// the session bus hands them over (with a summary, a body and hints), its sender cleaned and
// queued, and the burst stored in the notification store on a file. budgetShare is the burst's
// time over those 100 ms, which must stay below 1. The baseline counts the same senders in a map.
#include <benchmark/benchmark.h>

#include <gio/gio.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Kettlemoor/Mail/NotificationCounter.hpp"
#include "Kettlemoor/Mail/NotificationsDB.hpp"
#include "Kettlemoor/Mail/NotifyMonitor.hpp"
#include "Platform/Clock.hpp"
#include "Platform/WorkerPool.hpp"

namespace {

using namespace kettlemoor;

constexpr int burst = 1000;

// The arguments of one Notify call from one of a few programs, half of them with a desktop entry.
GVariant* notifyCall(int i) {
    const std::string app = "Program " + std::to_string(i % 7);
    const std::string text(200, 'a' + i % 26);
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(1));
    if (i % 2) g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(("org.program" + std::to_string(i % 7)).c_str()));
    const gchar* actions[] = {nullptr};
    return g_variant_ref_sink(g_variant_new("(susss^asa{sv}i)", app.c_str(), 0U, "dialog-information", text.c_str(),
                                            text.c_str(), actions, &hints, -1));
}

struct Calls {
    std::vector<GVariant*> calls;
    Calls() {
        for (int i = 0; i < burst; ++i) calls.push_back(notifyCall(i));
    }
    ~Calls() {
        for (GVariant* call : calls) g_variant_unref(call);
    }
};

void CountInAMapBaseline(benchmark::State& state) {
    const Calls calls;
    for (auto _ : state) {
        std::map<std::string, int> counts;
        for (GVariant* call : calls.calls) {
            NotifyMonitor::read(call, [&](std::string_view app, std::optional<std::string_view>) { ++counts[std::string(app)]; });
        }
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(CountInAMapBaseline)->Unit(benchmark::kMillisecond);

void CountABurst(benchmark::State& state) {
    const Calls calls;
    std::string pattern = (std::filesystem::temp_directory_path() / "notify-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        NotificationsDB db(std::filesystem::path(pattern) / "notifications.db");
        platform::WorkerPool workers(1);
        NotificationCounter counter(db, platform::SystemClock::shared(),
                                    [&workers](std::function<void()> work) { workers.run(std::move(work)); });
        const NotifyMonitor::Heard heard = [&counter](std::string_view app, std::optional<std::string_view> entry) {
            counter.note(app, entry);
        };
        double seconds = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            for (GVariant* call : calls.calls) NotifyMonitor::read(call, heard);
            counter.flush();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["budgetShare"] = seconds / static_cast<double>(state.iterations()) / 0.1;
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(CountABurst)->Unit(benchmark::kMillisecond);

}  // namespace
