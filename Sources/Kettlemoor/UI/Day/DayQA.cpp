// UI/Day holds the day record's window, ring, timeline, summary and save panel.
#include "Kettlemoor/UI/Day/DayQA.hpp"

#include <algorithm>
#include <string_view>

#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Drift/Day/DayCalendar.hpp"
#include "Kettlemoor/Drift/Day/DayMemo.hpp"
#include "Kettlemoor/Drift/Day/DayRecorder.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftStillDesk.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Day/DayRing.hpp"
#include "Kettlemoor/UI/Day/DaySection.hpp"
#include "Kettlemoor/UI/Day/DaySummaryRow.hpp"
#include "Kettlemoor/UI/Day/DayTimelineView.hpp"
#include "Platform/Files.hpp"
#include "Platform/MainQueue.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Stack.hpp"
#include "TesselCore/SetForScope.hpp"

namespace kettlemoor::DayQA {

namespace {

using namespace viewkit;

constexpr std::string_view youtube = "youtube.com";
constexpr std::string_view github = "github.com";
constexpr double firstSample = 32'400;  // 09:00
constexpr double pinTime = 52'800;      // 14:40
constexpr double earlierStart = 34'200;  // 09:30
constexpr int samplesPerUnit = 18;

struct Segment {
    int units;
    std::string_view app, name;
    std::optional<std::string_view> url, title;
};

constexpr std::string_view chrome = "com.google.Chrome";
constexpr std::string_view editor = "com.microsoft.VSCode";
constexpr std::string_view slack = "com.slack.Slack";
constexpr std::string_view watch = "https://www.youtube.com/watch?v=swiftui-lesson-3";
constexpr std::string_view watchTitle = "SwiftUI 튜토리얼 3강 - YouTube";
constexpr std::string_view shorts = "https://www.youtube.com/shorts/cat-jump";
constexpr std::string_view shortsTitle = "고양이 점프 #shorts - YouTube";
constexpr std::string_view pull = "https://github.com/bramblewick/kettlemoor/pull/12";
constexpr std::string_view pullTitle = "Fix timeline · Pull Request #12";

const Segment today[] = {
    {14, editor, "VS Code", {}, {}},
    {6, chrome, "Chrome", watch, watchTitle},
    {3, slack, "Slack", {}, {}},
    {4, chrome, "Chrome", shorts, shortsTitle},
    {12, chrome, "Chrome", pull, pullTitle},
    {2, chrome, "Chrome", "https://n.news.naver.com/article/015/0004990000", "환율 소식 : 네이버 뉴스"},
    {10, {}, {}, {}, {}},
    {5, chrome, "Chrome", "https://www.youtube.com/watch?v=figma-auto-layout", "피그마 오토레이아웃 정리 - YouTube"},
    {16, editor, "VS Code", {}, {}},
    {3, chrome, "Chrome", "https://www.instagram.com/reel/C1cat/", "Instagram"},
    {2, slack, "Slack", {}, {}},
    {12, chrome, "Chrome", pull, pullTitle},
    {5, {}, {}, {}, {}},
    {10, editor, "VS Code", {}, {}},
    {3, chrome, "Chrome", shorts, shortsTitle},
    {6, chrome, "Chrome", watch, watchTitle},
};

struct Run {
    int blocks;
    DriftLabel label;
    std::string key;
};

std::vector<Run> pattern(int daysBack, bool weekend) {
    if (weekend) return {{20, DriftLabel::drift, std::string(youtube)}, {10, DriftLabel::neutral, "Firefox"}};
    return {{7 * daysBack + 40, DriftLabel::focus, "VS Code"},
            {8, DriftLabel::neutral, "Slack"},
            {2 * daysBack + 6, DriftLabel::drift, std::string(youtube)},
            {30, DriftLabel::focus, std::string(github)}};
}

std::optional<std::string> text(const std::optional<std::string_view>& value) {
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

View ringStrip(viewkit::Appearance appearance) {
    const std::pair<int, int> pairs[] = {{0, 0}, {48, 18}, {90, 5}, {5, 60}};
    std::vector<View> rings;
    for (const auto& [focus, drift] : pairs)
        rings.push_back(Image(DayRing::image(focus, drift, 16, appearance)).resizable().interpolation(viewkit::Interpolation::smooth).frame(48, 48));
    return HStack(12, Alignment::center, rings).padding();
}

}  // namespace

DayLog sample(const DriftCenter& center, double todayStart, const icu::Calendar& calendar) {
    DayLog log;
    DayRecorder recorder;
    double t = todayStart + firstSample;
    for (const auto& segment : today) {
        for (int i = 0; i < segment.units * samplesPerUnit; ++i) {
            const double slot = driftSlot(t, DriftRules::blockSeconds, calendar);
            if (recorder.start && *recorder.start != slot) {
                if (const auto block = recorder.close()) {
                    log.merge(*block);
                    log.prune(t, 7, calendar);
                }
            }
            recorder.start = slot;
            if (segment.app.empty()) {
                ++recorder.idle;
            } else {
                const DriftSample reading{t, std::string(segment.app), std::string(segment.name), text(segment.url), text(segment.title)};
                recorder.looks.emplace_back(center.rule(reading).value_or(DriftLabel::neutral), reading);
            }
            t += DriftRules::sampleEvery;
        }
    }
    if (const auto block = recorder.close()) log.merge(*block);
    log.prune(t, 7, calendar);

    for (int c = 1; c <= 6; ++c) {
        bool ok = false;
        const double day = driftcalendar::startOfDayMoved(todayStart, -c, calendar, &ok);
        if (!ok) continue;
        double h = day + earlierStart;
        for (const auto& run : pattern(c, dayCalendar::isWeekend(day + earlierStart, calendar))) {
            for (int i = 0; i < run.blocks; ++i) {
                DayBlock block;
                block.start = h;
                block.label = run.label;
                block.top = block.key = block.app = run.key;
                block.seen = {{run.key, samplesPerUnit}};
                log.blocks.push_back(std::move(block));
                h += DriftRules::blockSeconds;
            }
        }
    }
    std::stable_sort(log.blocks.begin(), log.blocks.end(), [](const DayBlock& a, const DayBlock& b) { return a.start < b.start; });
    return log;
}

void render(const std::filesystem::path& folder) {
    const tessel::SetForScope inert(HotspotPanel::qaInert, true);
    const tessel::SetForScope driftFileOff(DriftFile::off, true);

    DriftStillDesk desk;
    platform::MainQueue& queue = platform::MainQueue::shared();
    DriftCenter center(AppDefaults::store(), queue, desk);
    center.setProfile("앱 개발자");
    const icu::Calendar& calendar = center.calendar();
    const double todayStart = driftcalendar::startOfDay(queue.clock().now(), calendar);
    const double pin = todayStart + pinTime;
    center.setMemo(DayMemo::line(youtube, "피그마 오토레이아웃", DriftLabel::focus));

    const DayLog week = sample(center, todayStart, calendar);
    center.qaShowDay(week, true, false);
    std::optional<double> picked;
    for (const auto& block : week.day(pin, calendar))
        if (block.top == youtube && block.label == DriftLabel::drift) {
            picked = block.start;
            break;
        }

    const std::pair<std::string_view, std::string_view> appearances[] = {{DashboardSnapshot::aqua, "light"},
                                                                         {DashboardSnapshot::darkAqua, "dark"}};
    for (const auto& [appearance, word] : appearances) {
        const std::string suffix = std::string(word) + ".png";
        center.qaShowDay(DayLog(), false, false);
        DaySection off(center, AppSettings::shared(), pin);
        DashboardSnapshot::snapshot(off.body().frame(380, std::nullopt).padding(), appearance, folder / ("day-settings-off-" + suffix));
        center.qaShowDay(week, true, true);
        DaySection on(center, AppSettings::shared(), pin);
        DashboardSnapshot::snapshot(on.body().frame(380, std::nullopt).padding(), appearance, folder / ("day-settings-on-" + suffix));
        DayTimelineView timeline(center, pin, false);
        timeline.picked = picked;
        DashboardSnapshot::snapshot(timeline.body(), appearance, folder / ("day-timeline-" + suffix));
        DashboardSnapshot::snapshot(DaySummaryRow{center, pin}.body().frame(376, std::nullopt).padding(), appearance,
                                    folder / ("day-summary-" + suffix));
    }
    DashboardSnapshot::snapshot(ringStrip(viewkit::Appearance::light), DashboardSnapshot::aqua, folder / "day-ring.png");
    DashboardSnapshot::snapshot(ringStrip(viewkit::Appearance::dark), DashboardSnapshot::darkAqua, folder / "day-ring-dark.png");
    platform::files::writeFileAtomically(folder / "day.csv", week.csv(calendar));
}

}  // namespace kettlemoor::DayQA
