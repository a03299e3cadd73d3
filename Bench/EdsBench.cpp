// The first read of a week from a calendar of 5,000 events must take under 200 ms, and later
// reads come from memory; one raw libecal query of the same week, on a client already connected,
// is the baseline. Run by tools/bench.sh inside tools/eds-test.sh (a private session bus on which
// Evolution Data Server starts by activation); elsewhere the cases skip.
#include <benchmark/benchmark.h>

#include <libecal/libecal.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <future>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "Kettlemoor/Eds/EdsCalendar.hpp"
#include "Kettlemoor/Eds/EdsSession.hpp"
#include "Platform/ManualQueue.hpp"

namespace {

constexpr int eventCount = 5000;
constexpr double hour = 3600, day = 86'400;
// A Monday, 2030-03-04 00:00 UTC; the events spread over the two years from it.
constexpr double monday = 1'898'899'200;

std::string utc(double moment) {
    const auto seconds = static_cast<std::time_t>(moment);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return fmt::format("{:04d}{:02d}{:02d}T{:02d}{:02d}{:02d}Z", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour, parts.tm_min, parts.tm_sec);
}

std::string week() {
    return fmt::format("(occur-in-time-range? (make-time \"{}\") (make-time \"{}\"))", utc(monday + 30 * day),
                       utc(monday + 37 * day));
}

// The default calendar, filled once with 5,000 events, through a client of the benchmark's own.
ECalClient* calendar() {
    static ECalClient* client = []() -> ECalClient* {
        if (const char* mode = std::getenv("BW_EDS_TEST"); !mode || std::string(mode) != "eds") return nullptr;
        ESourceRegistry* registry = e_source_registry_new_sync(nullptr, nullptr);
        if (!registry) return nullptr;
        ESource* source = e_source_registry_ref_default_calendar(registry);
        auto* made = E_CAL_CLIENT(
            e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, static_cast<guint32>(-1), nullptr, nullptr));
        g_object_unref(source);
        GSList* events = nullptr;
        for (int i = 0; i < eventCount; ++i) {
            const double start = monday + (i % 730) * day + 9 * hour + (i / 730) * hour;
            const std::string text = fmt::format("BEGIN:VEVENT\r\nUID:bench-{}\r\nSUMMARY:일정 {}\r\nDTSTART:{}\r\n"
                                                 "DTEND:{}\r\nEND:VEVENT\r\n",
                                                 i, i, utc(start), utc(start + hour));
            events = g_slist_prepend(events, i_cal_component_new_from_string(text.c_str()));
        }
        GSList* uids = nullptr;
        e_cal_client_create_objects_sync(made, events, E_CAL_OPERATION_FLAG_NONE, &uids, nullptr, nullptr);
        g_slist_free_full(events, g_object_unref);
        g_slist_free_full(uids, g_free);
        return made;
    }();
    return client;
}

void RawWeekQueryBaseline(benchmark::State& state) {
    ECalClient* client = calendar();
    if (!client) return state.SkipWithError("needs tools/eds-test.sh");
    const std::string sexp = week();
    for (auto _ : state) {
        GSList* found = nullptr;
        e_cal_client_get_object_list_as_comps_sync(client, sexp.c_str(), &found, nullptr, nullptr);
        benchmark::DoNotOptimize(found);
        g_slist_free_full(found, g_object_unref);
    }
}
BENCHMARK(RawWeekQueryBaseline)->Unit(benchmark::kMillisecond);

// A calendar made afresh each time: connecting its clients, reading the week and unrolling it.
void FirstWeekRead(benchmark::State& state) {
    if (!calendar()) return state.SkipWithError("needs tools/eds-test.sh");
    platform::ManualQueue queue;
    auto& session = kettlemoor::eds::EdsSession::shared();
    for (auto _ : state) {
        kettlemoor::eds::EdsCalendar fresh(session, queue);
        std::promise<void> read;
        fresh.whenRead(monday + 30 * day, monday + 37 * day, [&read] { read.set_value(); });
        auto done = read.get_future();
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            queue.runPending();
            std::this_thread::yield();
        }
        benchmark::DoNotOptimize(fresh.events(monday + 30 * day, monday + 37 * day));
    }
}
BENCHMARK(FirstWeekRead)->Unit(benchmark::kMillisecond);

void LaterWeekRead(benchmark::State& state) {
    if (!calendar()) return state.SkipWithError("needs tools/eds-test.sh");
    platform::ManualQueue queue;
    kettlemoor::eds::EdsCalendar cached(kettlemoor::eds::EdsSession::shared(), queue);
    std::promise<void> read;
    cached.whenRead(monday + 30 * day, monday + 37 * day, [&read] { read.set_value(); });
    auto done = read.get_future();
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) queue.runPending();
    for (auto _ : state) benchmark::DoNotOptimize(cached.events(monday + 30 * day, monday + 37 * day));
}
BENCHMARK(LaterWeekRead)->Unit(benchmark::kMillisecond);

}  // namespace
