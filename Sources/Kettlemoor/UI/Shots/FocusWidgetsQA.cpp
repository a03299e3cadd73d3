/*
 * Pictures the focus widget in sample sessions without any real time passing. Each sample becomes
 * a SampleTimer with a hand-set clock, its own FocusCenter and the widget over it; quietHooks
 * keeps it from speaking or chiming. focusWidgets lines the widgets up into two rows, one of
 * states and one of themes, and hands both rows to the snapshot function once per look.
 */
#include "Kettlemoor/UI/Shots/FocusWidgetsQA.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/Focus/FocusSize.hpp"
#include "Kettlemoor/App/Focus/FocusTheme.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Focus/FocusWidget.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/ManualQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor::DesktopQA {
namespace {

struct Sample {
    double ago;  // seconds between the session's start and the picture
    bool paused;
    std::optional<FocusTask> task;
    FocusTheme theme;
    FocusSize size;
    std::int64_t goalMinutes;
};

// The order here is the left-to-right order in the picture. Times are seconds and goals minutes:
// 1800 with a goal of 25 is 30 minutes, 5 past the goal, and 3120 with 50 is 52 minutes, 2 past
// it.
std::vector<Sample> states() {
    const FocusTheme lavender = FocusTheme::lavender;
    return {
        {300, false, FocusTask{"qa", tessel::L("주간 회의 자료 정리")}, lavender, FocusSize::normal, 25},
        {1800, false, std::nullopt, lavender, FocusSize::normal, 25},
        {720, true, std::nullopt, lavender, FocusSize::normal, 25},
        {3120, false, std::nullopt, lavender, FocusSize::normal, 50},
        {480, false, std::nullopt, lavender, FocusSize::normal, 0},
        {1080, false, FocusTask{"qa", tessel::L("메일 답장")}, lavender, FocusSize::large, 25},
    };
}

// A timer that only poses: it says, shows and plays nothing.
FocusCenter::Hooks quietHooks() {
    // Hooks that are not replaced below keep the program's own behaviour.
    FocusCenter::Hooks hooks = FocusCenter::systemHooks();
    hooks.say = [](const std::string&, std::optional<PoseCard>) {};
    hooks.celebrate = [](PoseCard) {};
    hooks.chime = [] {};
    hooks.showBubble = [] {};
    hooks.hideBubble = [] {};
    hooks.offerBreath = [] {};
    hooks.remindersOn = [] { return false; };
    return hooks;
}

// One sample timer on a clock of its own, started `ago` seconds before now and left standing at
// now, so the picture shows the session exactly that far along whenever it is taken.
class SampleTimer {
public:
    SampleTimer(const Sample& sample, double now)
        : center_(AppDefaults::store(), queue_, quietHooks()), widget_(center_, [] { return false; }) {
        // All samples share one settings store, so each sets its theme, size and goal itself
        // instead of relying on what the store holds.
        center_.setTheme(sample.theme);
        center_.setSize(sample.size);
        center_.setGoalMinutes(sample.goalMinutes);
        // The clock goes back before start and forward after it: with `ago` at 720 the session
        // begins at now - 720 and is 12 minutes old.
        queue_.clock().setNow(now - sample.ago);
        center_.start(sample.task);
        queue_.clock().setNow(now);
        // Pausing has to follow the step to now; earlier, the session would be paused with no time
        // elapsed.
        if (sample.paused) center_.pause();
    }

    viewkit::View body() const { return widget_.body(); }

private:
    // Declaration order matters: the center is built on the queue and the widget on the center,
    // and they are destroyed in reverse.
    platform::ManualQueue queue_;
    FocusCenter center_;
    FocusWidget widget_;
};

using Timers = std::vector<std::unique_ptr<SampleTimer>>;

viewkit::View row(const Timers& timers) {
    std::vector<viewkit::View> widgets;
    for (const auto& timer : timers) widgets.push_back(timer->body());
    return viewkit::HStack(4, viewkit::Alignment::bottom, std::move(widgets)).padding();
}

}  // namespace

void focusWidgets(const std::filesystem::path& folder, std::span<const Look> looks, const Snapshot& snapshot) {
    // Read once, so every sample in both rows stands at the same moment.
    const double now = platform::MainQueue::shared().clock().now();
    Timers stateTimers, themeTimers;
    // Held by pointer, so a growing vector never moves a timer that its widget was built on.
    for (const Sample& sample : states()) stateTimers.push_back(std::make_unique<SampleTimer>(sample, now));
    // Only the theme differs in this row: each widget is 18 minutes into a 25-minute goal, with no
    // task.
    for (const FocusTheme theme : tessel::allCases<FocusTheme>()) {
        themeTimers.push_back(
            std::make_unique<SampleTimer>(Sample{1080, false, std::nullopt, theme, FocusSize::normal, 25}, now));
    }
    const viewkit::View statesRow = row(stateTimers);
    const viewkit::View themesRow = row(themeTimers);
    for (const Look& look : looks) {
        snapshot(statesRow, look.name, folder / ("focus-states-" + std::string(look.word) + ".png"));
        snapshot(themesRow, look.name, folder / ("focus-themes-" + std::string(look.word) + ".png"));
    }
}

}  // namespace kettlemoor::DesktopQA
