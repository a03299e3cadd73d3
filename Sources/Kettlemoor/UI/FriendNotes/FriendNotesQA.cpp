/*
 * Builds sample cards and a sample doodle and writes them out as pictures through
 * DashboardSnapshot. render() makes all views once from a single day key, then draws the same
 * views for each appearance, so the light and dark pictures differ in nothing else. The note
 * picture reuses the doodle packed from the pad.
 */
#include "Kettlemoor/UI/FriendNotes/FriendNotesQA.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>

#include "Kettlemoor/Models/WorkHours.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodleNoteView.hpp"
#include "Kettlemoor/UI/FriendNotes/DoodlePadView.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendCardView.hpp"
#include "Platform/Clock.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::FriendNotesQA {

// The note carries the given day itself, so the card view counts it and shows all its parts.
FriendCard fullCard(const std::string& today) {
    FriendNote note{today, tessel::L("오늘은 칼퇴 각, 다들 화이팅"), 1, "김치찌개"};
    return {"nabi", OfficeStatus::off, std::move(note)};
}

FriendCard emptyCard() { return {"콩이", OfficeStatus::working, std::nullopt}; }

DoodleLines sampleLines() {
    constexpr double pi = std::numbers::pi;
    std::vector<DoodlePoint> outline, mouth;
    for (int j = 0; j < 24; ++j) {
        // Dividing by 23, not 24, makes the last point repeat the first: j = 0 and j = 23 both
        // land on (166, 96), which closes the circle.
        const double a = j / 23.0 * 2 * pi;
        outline.push_back({96 + 70 * std::cos(a), 96 + 70 * std::sin(a)});
    }
    for (int k = 0; k < 12; ++k) {
        // Runs from (60, 112) to (132, 112) and dips to almost y = 136 between them; y grows
        // downwards, so the curve smiles.
        const double b = k / 11.0 * pi;
        mouth.push_back({96 - 36 * std::cos(b), 112 + 24 * std::sin(b)});
    }
    return {outline, {{70, 74}, {70, 84}}, {{122, 74}, {122, 84}}, mouth};
}

void render(const std::filesystem::path& folder) {
    // Read once and shared by note and viewer, so a midnight passing during the run cannot make
    // the sample note a day old.
    const std::string today = WorkHours::day(platform::SystemClock::shared().now());
    const FriendCardView full{fullCard(today), today};
    const FriendCardView empty{emptyCard(), today};
    DoodlePadView pad([](const Doodle&) { return true; }, sampleLines());
    const auto doodle = pad.packed();

    const std::pair<std::string_view, std::string_view> appearances[] = {
        {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};
    for (const auto& [appearance, word] : appearances) {
        const std::string suffix = "-" + std::string(word) + ".png";
        DashboardSnapshot::snapshot(full.body(), appearance, folder / ("card-full" + suffix));
        DashboardSnapshot::snapshot(empty.body(), appearance, folder / ("card-empty" + suffix));
        DashboardSnapshot::snapshot(pad.body(), appearance, folder / ("doodle-pad" + suffix));
    }
    // Falls back to an empty doodle when packing gave none, so the picture is still written.
    const DoodleNoteView note{doodle.value_or(Doodle{}), "nabi"};
    DashboardSnapshot::snapshot(note.body().padding(10), DashboardSnapshot::aqua, folder / "doodle-note.png");
}

}  // namespace kettlemoor::FriendNotesQA
