/*
 * Drives the day record of DriftCenter on a manual clock: a look every ten seconds goes into a
 * three-minute slot, and the slot becomes a block when a look falls into a later one or the record
 * is switched off. Further cases correct, clear and export the blocks. The batch fixture adds an
 * AI hook that holds back its answers, so a case decides when a reply arrives. Hooks, folder and
 * default settings are process-wide, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "Kettlemoor/Drift/Day/DayAI.hpp"
#include "Kettlemoor/Drift/Day/DayExport.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftTestSupport.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using drifttest::FakeDesk;
using drifttest::seoul;

const DriftApp editor{"com.microsoft.VSCode", "Code", 300};
const DriftApp unknownApp{"org.example.Ledger", "Ledger", 400};

// The day record on virtual time: Saturday 2026-12-19 10:00 in Seoul, the guard itself off.
class DriftCenterDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("day-center-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        // The export case writes its CSV here, so unlike its missing subfolder this folder has to
        // exist.
        fs::create_directories(folder_);
        DriftFile::setFolder(folder_);
        filesWereOff_ = std::exchange(DriftFile::off, false);  // a render in this process turns them off
        previousStore_ = AppDefaults::store();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        // Set before the center is built, so the first slot starts exactly at ten and looks fall
        // on round ten-second marks.
        queue_.clock().setNow(ten);
        desk_.front = editor;
        center_ = std::make_unique<DriftCenter>(store_, queue_, desk_);
        center_->setCalendar(drifttest::seoulCalendar());
        rings_ = center_->dayRingUpdate.connect([this] { ++ringUpdates_; });
    }
    void TearDown() override {
        center_.reset();
        // The hooks capture the fixture or locals of a case, so they must not outlive it.
        DayAI::remote = nullptr;
        DayExport::savePanel = nullptr;
        DriftFile::setFolder({});
        DriftFile::off = filesWereOff_;
        fs::remove_all(folder_);
        AppDefaults::setStore(previousStore_);
    }
    DriftCenter& center() { return *center_; }
    void run(double seconds) { queue_.advance(std::chrono::duration<double>(seconds)); }
    std::vector<double> starts() const {
        std::vector<double> result;
        for (const auto& block : center_->day().blocks) result.push_back(block.start);
        return result;
    }

    const double ten = seoul(2026, 12, 19, 10, 0);
    fs::path folder_;
    bool filesWereOff_ = false;
    std::shared_ptr<platform::MemorySettingsStore> store_ = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue_;
    FakeDesk desk_;
    std::unique_ptr<DriftCenter> center_;
    std::shared_ptr<platform::SettingsStore> previousStore_;
    platform::Subscription rings_;
    int ringUpdates_ = 0;
};

TEST_F(DriftCenterDayTest, LooksFillTheSlotAndTheNextSlotRecordsIt) {
    center().setDayOn(true);
    run(170);  // looks at 10:00:10 ... 10:02:50
    // 17 looks are in by now, but a slot is not recorded while it is still open.
    EXPECT_TRUE(center().day().blocks.empty());
    const int ringsBefore = ringUpdates_;
    // The look at 10:03:00 closes the first slot and counts for the next, which is why the block
    // has 17 looks and not 18.
    run(10);  // 10:03:00 starts the next slot
    ASSERT_EQ(starts(), std::vector<double>{ten});
    const DayBlock& block = center().day().blocks[0];
    EXPECT_EQ(block.seen, (std::map<std::string, int>{{"Code", 17}}));
    EXPECT_EQ(block.key, "com.microsoft.VSCode");
    EXPECT_EQ(ringUpdates_, ringsBefore + 1);
    EXPECT_TRUE(fs::exists(DayFile::url()));
}

TEST_F(DriftCenterDayTest, IdleTicksMakeAnAwayBlockAndAGapLeavesSlotsEmpty) {
    center().setDayOn(true);
    // The 100 idle seconds give 10 idle ticks. They outnumber the 7 looks that follow, so the
    // block is away and has no label, though its looks are still kept.
    desk_.idle = 130;
    run(100);
    desk_.idle = 0;
    run(70);  // 10:01:50 ... 10:02:50: 7 looks against 10 idle ticks
    desk_.front.reset();  // no look for twenty minutes (the program itself in front, say)
    run(1200);
    // Time alone does not record a slot: twenty minutes later the 10:00 slot is still waiting for
    // the next look.
    EXPECT_TRUE(center().day().blocks.empty());
    desk_.front = editor;
    run(10);
    ASSERT_EQ(starts(), std::vector<double>{ten});
    EXPECT_FALSE(center().day().blocks[0].label);
    EXPECT_EQ(center().day().blocks[0].seen, (std::map<std::string, int>{{"Code", 7}}));
    // The look at 10:24 closes the 10:21 slot, and the slot it opens is still open at the end. The
    // slots between 10:03 and 10:21 had no looks and get no blocks, so there are two in all.
    run(180);
    ASSERT_EQ(center().day().blocks.size(), 2u);
    EXPECT_EQ(center().day().blocks[1].start, ten + 21 * 60);  // 10:23:10 lies in the 10:21 slot
}

TEST_F(DriftCenterDayTest, ACorrectionSurvivesTheSlotBeingRecordedAgain) {
    center().setDayOn(true);
    run(60);
    center().setDayOn(false);  // closes the open slot
    ASSERT_EQ(starts(), std::vector<double>{ten});
    const auto label = center().day().blocks[0].label;
    ASSERT_TRUE(label);
    // Picks a label that differs from the one the rules gave, so a kept correction cannot be
    // mistaken for a fresh verdict.
    const DriftLabel other = *label == DriftLabel::drift ? DriftLabel::focus : DriftLabel::drift;
    center().correctBlock(ten, other);
    EXPECT_EQ(center().settings().memo, DayMemo::line("com.microsoft.VSCode", std::nullopt, other));
    // The correction also wrote a memo line for this application. With that line left in, the
    // label checked below could come from the memo instead of the kept correction.
    center().setMemo("");  // so the later looks keep their own label

    center().setDayOn(true);
    run(120);  // the same slot again, closed by the look at 10:03
    ASSERT_EQ(starts(), std::vector<double>{ten});
    const DayBlock& again = center().day().blocks[0];
    EXPECT_EQ(again.label, other);
    EXPECT_TRUE(again.isFixed());
    // Looks from 10:01:10 to 10:02:50 make 11. They replace the 6 of the first recording and are
    // not added to them, while the corrected label stays.
    EXPECT_EQ(again.seen.at("Code"), 11);  // the new block's looks
}

TEST_F(DriftCenterDayTest, CorrectionsSkipAwayAndUnknownBlocks) {
    DayBlock away;
    away.start = ten;
    DayBlock plain;
    plain.start = ten + 180;
    plain.label = DriftLabel::drift;  // no key: only the label changes
    center().qaShowDay(DayLog{{away, plain}}, true, false);
    center().correctBlock(ten, DriftLabel::focus);
    // No block starts at this second, and a time inside a block does not select it, so nothing
    // changes.
    center().correctBlock(ten + 1, DriftLabel::focus);
    center().correctBlock(ten + 180, DriftLabel::focus);
    EXPECT_FALSE(center().day().blocks[0].label);
    EXPECT_EQ(center().day().blocks[1].label, DriftLabel::focus);
    EXPECT_TRUE(center().day().blocks[1].isFixed());
    // A memo line is written for a key, and neither block has one.
    EXPECT_EQ(center().settings().memo, "");
}

TEST_F(DriftCenterDayTest, ClearingAsksFirstAndKeepsTheMemo) {
    DayBlock block;
    block.start = ten;
    block.label = DriftLabel::focus;
    center().qaShowDay(DayLog{{block}}, true, false);
    center().setMemo("alpha.example → 집중");
    // The question is asked either way; only a yes deletes the blocks.
    desk_.agree = false;
    center().clearDay();
    ASSERT_EQ(desk_.asked.size(), 1u);
    EXPECT_EQ(desk_.asked[0], (DriftAlert{"하루 기록을 전부 지울까요?",
                                          "이 컴퓨터에 남은 7일 치 3분 블록이 모두 지워져요. 되돌릴 수 없어요. 내 기준 메모는 그대로 둬요.",
                                          {"지우기", "취소"}}));
    EXPECT_EQ(center().day().blocks.size(), 1u);
    desk_.agree = true;
    center().clearDay();
    EXPECT_TRUE(center().day().blocks.empty());
    EXPECT_EQ(center().settings().memo, "alpha.example → 집중");
}

TEST_F(DriftCenterDayTest, ExportWritesAByteOrderMarkAndSaysWhenItFails) {
    DayBlock block;
    block.start = ten;
    block.label = DriftLabel::focus;
    block.top = "=1+1";
    center().qaShowDay(DayLog{{block}}, true, false);
    std::string proposed;
    std::optional<fs::path> choice;
    // Captures by reference, so each later change to choice decides what the next export gets; an
    // empty choice stands for a cancelled panel.
    DayExport::savePanel = [&](const std::string& name) {
        proposed = name;
        return choice;
    };
    center().exportCSV();  // cancelled
    EXPECT_EQ(proposed, "하루 기록.csv");

    choice = folder_ / "out.csv";
    center().exportCSV();
    std::ifstream file(*choice, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), "\xEF\xBB\xBF" + center().day().csv(center().calendar()));
    // A text that starts with an equals sign gets an apostrophe in front, so a spreadsheet shows
    // it as text and does not run it as a formula.
    EXPECT_NE(bytes.str().find(",'=1+1,"), std::string::npos);
    // Neither the cancelled export nor the successful one shows an alert.
    EXPECT_TRUE(desk_.asked.empty());

    // The parent folder is missing and the export does not create it, so the write fails and the
    // user is told.
    choice = folder_ / "missing" / "out.csv";
    center().exportCSV();
    ASSERT_EQ(desk_.asked.size(), 1u);
    EXPECT_EQ(desk_.asked[0].message, "CSV 파일을 저장하지 못했어요.");
    EXPECT_FALSE(fs::exists(*choice));
}

// Puts an application no rule knows in front and allows the day AI, so looks lead to requests that
// the hook records.
class DriftCenterBatchTest : public DriftCenterDayTest {
protected:
    void SetUp() override {
        DriftCenterDayTest::SetUp();
        desk_.front = unknownApp;
        desk_.own = DriftOwnAI{DriftOwnAI::Provider::claude, false, "model"};
        DayAI::remote = [this](const DriftOwnAI& ai, std::string_view system, const std::string& prompt, auto done) {
            EXPECT_EQ(ai, *desk_.own);
            EXPECT_EQ(system, DayAI::systemText);
            prompts_.push_back(prompt);
            // The callback is kept and not called, so the batch stays under way until a case
            // answers it.
            answers_.push_back(std::move(done));
        };
        center().setDayOn(true);
        // Consent is tied to the AI the desk names at this moment, so desk_.own has to be set
        // before.
        center().assignDayAI(true);
    }
    std::vector<std::string> prompts_;
    std::vector<std::function<void(std::optional<std::string>)>> answers_;
};

TEST_F(DriftCenterBatchTest, UnknownScreensGoOutOnceAndTheAnswerLabelsLaterLooks) {
    run(180);
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_NE(prompts_[0].find("\n1. 앱 Ledger\n"), std::string::npos);
    // While the answer is open, the block is recorded as neutral and does not wait for it.
    EXPECT_EQ(center().day().blocks.at(0).label, DriftLabel::neutral);
    run(180);
    EXPECT_EQ(prompts_.size(), 1u);  // a batch is under way, and the screen was asked already
    // The number refers to the numbered screen in the prompt, here 1 for Ledger.
    answers_[0]("1: 집중");
    EXPECT_FALSE(center().dayAIFailure());
    run(180);
    // The answer came at 10:06:00, when this third slot had only its first look; the 17 looks
    // after it make the block focus.
    EXPECT_EQ(center().day().blocks.at(2).label, DriftLabel::focus);
    EXPECT_EQ(prompts_.size(), 1u);
}

TEST_F(DriftCenterBatchTest, EightScreensABatchAndAFailureIsShown) {
    // Twelve applications with one look each, all in the first slot. App0 to App7 fill the batch,
    // and the rest must wait because no second request goes out while one is unanswered.
    for (int i = 0; i < 12; ++i) {
        desk_.front = DriftApp{"org.example.App" + std::to_string(i), "App" + std::to_string(i), 500 + i};
        run(10);
    }
    run(60);
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_NE(prompts_[0].find("\n8. 앱 App7\n"), std::string::npos);
    EXPECT_EQ(prompts_[0].find("App8"), std::string::npos);
    answers_[0](std::nullopt);
    EXPECT_EQ(center().dayAIFailure(), "내 AI가 답하지 않아 이 컴퓨터의 규칙으로 판단했어요.");
}

TEST_F(DriftCenterBatchTest, TheConsentHoldsOnlyForTheAIChosenWhenItWasGiven) {
    // The first differs from the agreed AI by its provider, the second only by the flag for how it
    // is reached; each is enough to hold requests back.
    const DriftOwnAI others[] = {{DriftOwnAI::Provider::gemini, false, "model"},
                                 {DriftOwnAI::Provider::claude, true, "model"}};
    for (const auto& other : others) {
        desk_.own = other;
        run(180);
    }
    EXPECT_TRUE(prompts_.empty()) << "agreed for Claude by its API";
    // The switch stays on although the consent does not fit the present AI, so both have to be
    // checked before a request.
    EXPECT_TRUE(center().settings().dayAI);
    EXPECT_FALSE(center().dayAIAgreed());

    // The model is not part of the consent, which is stored as "claude.api", so this request goes
    // out without asking again.
    desk_.own = DriftOwnAI{DriftOwnAI::Provider::claude, false, "another model"};
    run(180);
    EXPECT_EQ(prompts_.size(), 1u) << "the same AI with another model";
    EXPECT_EQ(DriftSettings::read(*store_).dayAIFor, "claude.api");
}

TEST_F(DriftCenterBatchTest, NoRequestWithoutAnAllowedOwnAI) {
    const std::optional<DriftOwnAI> refused[] = {std::nullopt, DriftOwnAI{DriftOwnAI::Provider::chatGPT, true, "m"}};
    for (const auto& own : refused) {
        desk_.own = own;
        // Three minutes are enough for a request in the first batch case, and the day AI is still
        // switched on here, so the desk's own AI is what holds it back.
        run(180);
    }
    EXPECT_TRUE(prompts_.empty());
}

}  // namespace
}  // namespace kettlemoor
