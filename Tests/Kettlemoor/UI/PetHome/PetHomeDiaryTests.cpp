/*
 * Checks the diary tab by its accessibility labels: the line for today, built from the day's
 * counts, and under it the past days with their dates. The tests show the page once before
 * replacing the pet's state, because the first showing counts attendance and would otherwise add
 * to the state under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "PetHomeFixture.hpp"

using namespace kettlemoor;
using namespace kettlemoor::testing;

namespace {

constexpr std::int64_t kNewYear = 20'454;  // Thursday, 2026-01-01

// Entries for the given number of days before kNewYear + count, newest first, as the pet keeps them.
std::vector<PetDiaryEntry> diaryOf(int count) {
    std::vector<PetDiaryEntry> diary;
    for (int n = count - 1; n >= 0; --n)
        diary.push_back({kNewYear + n, pettest::onDay(kNewYear + n), "line " + std::to_string(n + 1)});
    return diary;
}

// Picks out diary rows by their text: today's by its opening word, past ones by the "line" wording
// that diaryOf writes. Entries worded otherwise would be missed.
std::vector<std::string> diaryLabels(PetHomeFixture& f) {
    std::vector<std::string> rows;
    for (const auto& label : f.labels())
        if (label.starts_with("오늘, ") || label.find(", line ") != std::string::npos) rows.push_back(label);
    return rows;
}

}  // namespace

TEST(PetHomeDiary, EmptyDiaryShowsTodayAndThePromise) {
    PetHomeFixture f(PetTab::diary);
    EXPECT_THAT(f.labels(), ::testing::Contains("성장 일기"));
    // Coming on screen counted the day's attendance, which the line of today already tells.
    EXPECT_THAT(f.labels(), ::testing::Contains("오늘, " + PetState::diaryLine(f.pet->state().today, 1)));
    EXPECT_THAT(f.labels(), ::testing::Contains(::testing::StartsWith("오늘, 조용한 하루였어요.")));
    EXPECT_THAT(f.labels(), ::testing::Contains("하루가 지나면 여기에 한 줄씩 적혀요."));
}

TEST(PetHomeDiary, TodayRowSummarisesTheDaySoFar) {
    PetHomeFixture f(PetTab::diary);
    f.labels();
    f.setState([](PetState& s) {
        s.level = 3;
        s.today.counts[PetMissionKind::feed] = 2;
        s.today.counts[PetMissionKind::focus] = 1;
    });
    EXPECT_THAT(f.labels(), ::testing::Contains("오늘, " + PetState::diaryLine(f.pet->state().today, 3)));
    // Only feeding and focus appear, since the new state set above replaced the one in which
    // attendance was counted.
    EXPECT_THAT(f.labels(), ::testing::Contains("오늘, 밥 2번, 집중 1번."));
}

TEST(PetHomeDiary, ListsTheFourteenNewestDaysNewestFirstWithTheirDates) {
    PetHomeFixture f(PetTab::diary);
    f.labels();
    f.setState([](PetState& s) { s.diary = diaryOf(20); });
    const bool english = appIsEnglish();
    const auto rows = diaryLabels(f);
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_TRUE(rows[0].starts_with("오늘, "));
    EXPECT_EQ(rows[1], english ? "Tue, Jan 20, line 20" : "1월 20일 (화), line 20");
    EXPECT_EQ(rows[2], english ? "Mon, Jan 19, line 19" : "1월 19일 (월), line 19");
    EXPECT_EQ(rows[14], english ? "Wed, Jan 7, line 7" : "1월 7일 (수), line 7");
    EXPECT_THAT(f.labels(), ::testing::Not(::testing::Contains("하루가 지나면 여기에 한 줄씩 적혀요.")));
}
