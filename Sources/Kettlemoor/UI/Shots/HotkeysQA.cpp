/*
 * Pictures the hot-key card and the collected talk, four files per appearance, from objects made
 * for this run. One Hotkeys over a desktop stub backs both cards, so its switch and refusals are
 * set again just before each card is drawn. The talk views read two separate logs, one filled by
 * fillSample and one left empty, which do not change between the pictures.
 */
#include "Kettlemoor/UI/Shots/HotkeysQA.hpp"

#include <memory>
#include <string>
#include <string_view>

#include "Kettlemoor/App/Hotkeys/HotkeyRegistrar.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/DesktopSettings/HotkeysSection.hpp"
#include "Kettlemoor/UI/RecentLog/RecentLogView.hpp"
#include "Kettlemoor/UI/Components/TodayAt.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor::HotkeysQA {
namespace {

// The scenes set the switch and the refusals by hand; the desktop is never asked.
struct NoDesktop final : HotkeyRegistrar {
    // Refuses every key, so a caller never takes one as registered.
    bool registerKey(int, const HotkeyCombo&) override { return false; }
    void unregisterKey(int) override {}
    void installHandler(std::function<void(int)>) override {}
    void removeHandler() override {}
};

// The width is fixed and the height is left to the content; the padding comes on top of the 380.
viewkit::View card(HotkeysSection& section) { return section.body().frame(380, std::nullopt).padding(); }

// Two friends' worth of talk at midday: the meet with an own line that went out, and a friend
// chat that ends with a notice.
void fillSample(TalkLog& log) {
    using tessel::L;
    // 43'200 seconds is 12 hours. Counting from noon instead of from now keeps the times of day
    // the same whenever the pictures are taken; the last line, at offset 400, falls at 12:06:40.
    const double noon = todayAt(log.clock().now(), 43'200);
    auto line = [&](double offset, std::string thread, std::string name, std::string text, bool mine, bool note) {
        TalkEntry entry = log.entry(std::move(thread), std::move(name), std::move(text), mine, note);
        entry.date = noon + offset;
        return entry;
    };
    // Built ahead of the list because it also needs a message id and a sent state, which the
    // helper does not set.
    TalkEntry own = line(90, "meet", "", "국수 어때요", true, false);
    own.msgID = platform::newUUID();
    own.state = TalkState::sent;
    // Replaces the whole list at once, with the offsets rising from 0 to 400; the own line at 90
    // therefore sits between 60 and 300.
    log.entries.set({
        line(0, "meet", "nabi", L("모임에 들어왔어요"), false, false),
        line(60, "meet", "nabi", "점심 뭐 먹어요?", false, false),
        own,
        line(300, "f1", "", "오늘 회의 몇 시죠?", false, false),
        line(320, "f1", "", "3시요", true, false),
        line(400, "f1", "", L("회의 중이라 무전을 듣지 않았어요"), false, true),
    });
}

}  // namespace

void renderHotkeys(const std::filesystem::path& folder) {
    // Declared before the hot keys that refer to it, so it also outlives them.
    NoDesktop desktop;
    Hotkeys keys(AppDefaults::store(), desktop, platform::MainQueue::shared(), [](HotkeyAction) {});
    HotkeysSection off(keys, AppSettings::shared());
    HotkeysSection on(keys, AppSettings::shared(), HotkeyAction::recent);

    const platform::Clock& clock = platform::MainQueue::shared().clock();
    TalkLog sample(AppDefaults::store(), clock, std::nullopt), empty(AppDefaults::store(), clock, std::nullopt);
    fillSample(sample);
    RemoteMeet meet;
    // The lines of thread f1 carry no name of their own; this lookup supplies one for that thread
    // and a question mark for any other.
    RecentLogView recent(sample, meet, [](const std::string& thread) { return thread == "f1" ? "콩이" : "?"; });
    RecentLogView none(empty, meet);

    const std::pair<std::string_view, std::string_view> appearances[] = {
        {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};
    for (const auto& [appearance, name] : appearances) {
        // Both values are needed on each pass: the light pass ends with the switch on and one
        // action refused, and the dark pass would otherwise start its "off" picture from that.
        keys.on.set(false);
        keys.failed.set({});
        DashboardSnapshot::snapshot(card(off), appearance, folder / ("hotkeys-off-" + std::string(name) + ".png"));
        keys.on.set(true);
        keys.failed.set({HotkeyAction::quiet});
        DashboardSnapshot::snapshot(card(on), appearance, folder / ("hotkeys-on-" + std::string(name) + ".png"));
        DashboardSnapshot::snapshot(recent.body().frame(340, 360), appearance,
                                    folder / ("recent-" + std::string(name) + ".png"));
        DashboardSnapshot::snapshot(none.body().frame(340, 160), appearance,
                                    folder / ("recent-empty-" + std::string(name) + ".png"));
    }
}

}  // namespace kettlemoor::HotkeysQA
