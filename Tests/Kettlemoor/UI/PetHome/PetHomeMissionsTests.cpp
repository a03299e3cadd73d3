/*
 * Checks the missions section of the pet's home page: the day's mission rows, the attendance
 * streak and the growth stage cells. Each case writes a pet state into a fresh PetHomeFixture,
 * builds the section or one cell from it and compares labels and values with literal Korean texts.
 * Rows are found by the characters they hold, so a change of wording breaks these tests even when
 * the logic stays the same.
 */
#include <gtest/gtest.h>

#include "PetHomeFixture.hpp"

using namespace kettlemoor;
using namespace kettlemoor::testing;

namespace {

// The rows of today's missions: every label that holds a progress "n/goal".
std::vector<std::string> missionRows(const std::vector<std::string>& all) {
    std::vector<std::string> rows;
    for (const auto& label : all) {
        // A row needs both the slash of the progress and the plus of the reward; a label with only
        // one of them is dropped.
        if (label.find('/') != std::string::npos && label.find('+') != std::string::npos) rows.push_back(label);
    }
    return rows;
}

bool holds(const std::string& label, const std::string& part) { return label.find(part) != std::string::npos; }

}  // namespace

TEST(PetHomeMissions, ListsTheDaysThreeMissionsWithProgressCappedAtTheGoal) {
    struct Case {
        std::int64_t day;
        std::map<PetMissionKind, std::int64_t> counts;
        std::vector<std::vector<std::string>> rows;  // the parts each row holds, in order
    };
    // Feeding 5 times against a goal of 2 must read "2/2", and a kind with no count reads "0/3".
    // On the second day 9 feedings are counted although that day has no feeding mission, so they
    // must add no row.
    const Case cases[] = {
        {pettest::kFeedPetWashDay,
         {{PetMissionKind::feed, 5}, {PetMissionKind::wash, 1}},
         {{"밥 2번 주기", "2/2", "+10"}, {"쓰다듬기 3번", "0/3", "+10"}, {"씻기기 1번", "1/1", "+10"}}},
        {pettest::kBreaksCleanerFocusDay,
         {{PetMissionKind::breaks, 2}, {PetMissionKind::feed, 9}},
         {{"쉬는 시간 3번 갖기", "2/3", "+15"}, {"클리너 1번 돌리기", "0/1", "+20"}, {"25분 집중 1번", "0/1", "+20"}}},
    };
    for (const Case& c : cases) {
        PetHomeFixture f;
        f.setState([&](PetState& s) {
            s.today.day = c.day;
            s.today.counts = c.counts;
        });
        const auto rows = missionRows(f.labelsOf([&] { return f.page->missionsSection(); }));
        // Fatal, because the loop below uses the same index for both lists.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.day;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (const auto& part : c.rows[i]) EXPECT_TRUE(holds(rows[i], part)) << rows[i] << " lacks " << part;
        }
    }
}

TEST(PetHomeMissions, ShowsTheAttendanceStreakFromOneDay) {
    // 0 is the last streak that stays hidden and 1 the first that shows; 12 covers a number of two
    // digits.
    for (const std::int64_t streak : {0, 1, 12}) {
        PetHomeFixture f;
        f.setState([&](PetState& s) { s.attendStreak = streak; });
        const auto all = f.labelsOf([&] { return f.page->missionsSection(); });
        const bool shown = std::any_of(all.begin(), all.end(), [](const auto& l) { return holds(l, "출석"); });
        EXPECT_EQ(shown, streak >= 1) << streak;
        if (streak >= 1) {
            EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& l) {
                return holds(l, "출석 " + std::to_string(streak) + "일째");
            }));
        }
    }
}

TEST(PetHomeMissions, StageCellsAreReachedByLevel) {
    struct Case {
        std::int64_t level;
        std::array<const char*, 3> values;  // ribbon, flowers, crown
    };
    // Levels 4 and 5 and levels 29 and 30 lie on both sides of a threshold. Stages add up: at
    // level 15 the ribbon stays "얻음" beside the flowers while the crown is still "아직".
    const Case cases[] = {
        {1, {"아직", "아직", "아직"}},  {4, {"아직", "아직", "아직"}},  {5, {"얻음", "아직", "아직"}},
        {15, {"얻음", "얻음", "아직"}}, {29, {"얻음", "얻음", "아직"}}, {30, {"얻음", "얻음", "얻음"}},
    };
    const std::array<PetStage, 3> stages{PetStage::ribbon, PetStage::flowers, PetStage::crown};
    const std::array<const char*, 3> titles{"Lv 5 리본", "Lv 15 꽃 화관", "Lv 30 왕관"};
    for (const Case& c : cases) {
        PetHomeFixture f;
        f.setState([&](PetState& s) { s.level = c.level; });
        for (std::size_t i = 0; i < stages.size(); ++i) {
            viewkit::ViewHost cell([&] { return f.page->stageCell(stages[i]); });
            cell.setSize({120, 80});
            cell.rebuild();
            const auto items = cell.accessibleItems();
            // The cell must read as a single item, with the title as its label and the state as
            // its value.
            ASSERT_EQ(items.size(), 1u);
            EXPECT_TRUE(holds(items[0].info.label, titles[i])) << items[0].info.label;
            EXPECT_EQ(items[0].info.value, c.values[i]) << "level " << c.level << ", " << titles[i];
        }
    }
}
