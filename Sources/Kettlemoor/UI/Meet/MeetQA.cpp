// UI/Meet holds the remote meet's settings and screenshot runs.
#include "Kettlemoor/UI/Meet/MeetQA.hpp"

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Meet/RemoteMeetSettings.hpp"
#include "Kettlemoor/UI/Plugins/PluginsSection.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::MeetQA {
namespace {

using tessel::L;

// Six entries, exactly as many as the settings page shows, so none of them is cut from the
// picture. They mix plain lines, emoji, a fortune and one entry of the user's own, which the page
// colours differently.
std::vector<RemoteMeet::Entry> sampleLog() {
    const auto entry = [](std::string name, std::string text, bool mine) {
        // Each entry needs its own id because the page uses it as the identity of the row.
        return RemoteMeet::Entry{platform::newUUID(), std::move(name), std::move(text), mine};
    };
    // The second headline is used only if there is one; with fewer than two, the fortune line gets
    // an empty string instead of reading past the end.
    const auto headlines = Fortune::headlines();
    return {
        entry("nabi", L("모임에 들어왔어요"), false),
        entry("nabi", "\U0001F389", false),
        entry("나", "\u2615", true),
        entry("콩이", L("오늘의 운세: %@", headlines.size() > 1 ? headlines[1] : std::string()), false),
        entry("콩이", "\U0001F35A " + L("식사"), false),
        entry("nabi", L("오늘 저녁 7시 게임 어때?"), false),
    };
}

void draw(const viewkit::View& page, double width, std::string_view appearance, const std::filesystem::path& file) {
    DashboardSnapshot::snapshot(page.frame(width, std::nullopt).padding(), appearance, file);
}

}  // namespace

void render(const std::filesystem::path& folder) {
    RemoteMeet& meet = RemoteMeet::shared();
    // The page asks this store whether codes last, so the choice here also decides if the keyring
    // notice appears in the pictures.
    meet.codeStore = MeetCodeStore::memory(std::nullopt);
    const auto log = sampleLog();
    const std::optional<std::string> code{std::string(sampleCode)};

    struct Scene {
        const char* name;
        bool on;
        bool room;
        MeetPhase phase;
        bool logged;
    };
    const Scene scenes[] = {
        {"off", false, false, MeetPhase::off(), false},
        {"noroom", true, false, MeetPhase::noRoom(), false},
        {"waiting", true, true, MeetPhase::waiting(), false},
        {"live", true, true, MeetPhase::live(3), true},
        {"full", true, true, MeetPhase::full(), false},
        {"resting", true, true, MeetPhase::resting(), true},
    };
    // Sets all four values for each scene, so nothing carries over from the one before, and writes
    // them directly instead of going through setOn or join. The page is new each time and starts
    // with its own initial fields.
    const auto show = [&](const Scene& scene, std::string_view appearance, const std::string& file) {
        meet.isOn.set(scene.on);
        meet.code.set(scene.room ? code : std::nullopt);
        meet.phase.set(scene.phase);
        meet.log.set(scene.logged ? log : std::vector<RemoteMeet::Entry>{});
        RemoteMeetSettings page;
        draw(page.body(), 360, appearance, folder / file);
    };
    for (const auto& scene : scenes) show(scene, DashboardSnapshot::aqua, "meet-" + std::string(scene.name) + ".png");
    // Index 3 is the live scene; a scene inserted before it would put another state under this
    // file name.
    show(scenes[3], DashboardSnapshot::darkAqua, "meet-live-dark.png");
    draw(PluginsSection().body(), 400, DashboardSnapshot::aqua, folder / "meet-plugins.png");
}

}  // namespace kettlemoor::MeetQA
