/*
 * Tests the creator page as a whole: title and footer, when saving is allowed, saving and
 * deleting, and the lines about AI drawing and privacy. Each test sets up a Page, opens it for a
 * new or a saved character, presses buttons by their labels and then looks at the store, the
 * settings and the count of returns to the page before. Anything the page reads while opening,
 * such as the tray flag or the touch-up state, is set before open is called.
 */
#include <gtest/gtest.h>

#include "CharacterCreatorViewPage.hpp"

using namespace creatorpage;
using tessel::SpriteCharacter;

namespace {

// The labels must match the page's text exactly, since press and says compare whole strings. The
// first two are the same button, with and without a system tray.
const std::string makeButton = "저장하고 트레이에 두기";
const std::string makeWithoutTray = "저장하고 이 캐릭터로 바꾸기";
const std::string saveButton = "변경 저장";
const std::string deleteButton = "삭제…";
const std::string otherID = "1A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D";

}  // namespace

TEST(CharacterCreatorView, ANewAndASavedCharacterGetTheirOwnTitleAndFooter) {
    struct Case {
        const char* name;
        bool saved;
        bool tray;
        std::vector<std::string> shown, absent;
    };
    // The tray changes the footer of a new character only. A saved one shows the same save and
    // delete buttons either way.
    const Case cases[] = {
        {"new", false, true, {"새 캐릭터 만들기", makeButton}, {"꾸미기", deleteButton, saveButton, makeWithoutTray}},
        {"new, no tray", false, false, {"새 캐릭터 만들기", makeWithoutTray}, {makeButton, deleteButton, saveButton}},
        {"saved", true, true, {"꾸미기", deleteButton, saveButton}, {"새 캐릭터 만들기", makeButton}},
        {"saved, no tray", true, false, {"꾸미기", deleteButton, saveButton}, {makeButton, makeWithoutTray}},
    };
    for (const auto& c : cases) {
        Page p;
        p.tray = c.tray;
        if (c.saved) p.saveCharacter(savedID);
        p.open(c.saved ? std::optional(savedID) : std::nullopt);
        for (const auto& label : c.shown) EXPECT_TRUE(p.says(label)) << c.name << ": " << label;
        for (const auto& label : c.absent) EXPECT_FALSE(p.says(label)) << c.name << ": " << label;
    }
}

TEST(CharacterCreatorView, TheMainButtonWaitsForAPictureAndForEveryCutOut) {
    Page p;
    p.open();
    EXPECT_FALSE(p.page->canSave()) << "no picture, no frame art";
    EXPECT_TRUE(p.says("그림 한 장이면 충분해요. 넣으면 움직이는 모습을 여기서 미리 볼 수 있어요"));
    // press only finds the button by its label and clicks it, so it returns true for a disabled
    // one too. The empty store is what shows that the click did nothing.
    ASSERT_TRUE(p.press(makeButton));
    EXPECT_TRUE(p.store->characters().empty()) << "a disabled button saves nothing";

    // The cut-out stays queued until finishCuts is called, which holds the page in the state where
    // a picture is present but not ready.
    p.page->model().add(p.pictureFile("dog.png", 120, 80), CustomSlot::normal);
    EXPECT_FALSE(p.page->canSave()) << "while the picture is being cut out";
    ASSERT_TRUE(p.press(makeButton));
    EXPECT_TRUE(p.store->characters().empty());

    p.finishCuts();
    EXPECT_TRUE(p.page->canSave());
    EXPECT_FALSE(p.says("그림 한 장이면 충분해요. 넣으면 움직이는 모습을 여기서 미리 볼 수 있어요"));
}

TEST(CharacterCreatorView, SavingStoresTheCharacterShowsItAndLeaves) {
    Page p;
    p.open();
    p.add(CustomSlot::normal);
    ASSERT_TRUE(p.press(makeButton));

    ASSERT_EQ(p.store->characters().size(), 1u);
    // Saving also puts the new character on display, which takes two settings: the id of the
    // custom character and the kind of character shown.
    EXPECT_EQ(p.settings->customCharacterID.get(), p.store->characters()[0].id);
    EXPECT_EQ(p.settings->character.get(), SpriteCharacter::custom);
    EXPECT_EQ(p.backs, 1);
}

TEST(CharacterCreatorView, ASaveThatFailsSaysWhyAndStays) {
    const auto fiveSaved = [](Page& p) {
        // The loop's number completes the id, giving five valid ids that end in 0 to 4.
        for (int i = 0; i < 5; ++i) p.saveCharacter("0F8E2A3C-1B2D-4E5F-8A9B-0C1D2E3F4A5" + std::to_string(i));
    };
    struct Case {
        const char* name;
        bool storeWithoutFolder;
        bool editSaved;
        std::optional<std::string> message;  // none: the save goes through
    };
    // The limit counts characters and not saves: with five stored a new one is refused, while
    // changing one of them goes through. The last message is only the start of the text, as the
    // reason follows it.
    const Case cases[] = {
        {"a sixth new character", false, false, "캐릭터는 5개까지 만들 수 있어요."},
        {"an edited one of five", false, true, std::nullopt},
        // Five characters, and a failure that is not the limit: the real reason is shown.
        {"a store that cannot write", true, false, "저장하지 못했어요: "},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CustomCharacterStore> customs;
        if (c.storeWithoutFolder) {
            std::vector<CustomCharacter> five;
            for (int i = 0; i < 5; ++i) five.emplace_back("0F8E2A3C-1B2D-4E5F-8A9B-0C1D2E3F4A5" + std::to_string(i), "친구");
            customs = std::make_unique<CustomCharacterStore>(std::move(five));
        }
        // A null store makes Page create its own in a temporary folder, which fiveSaved then
        // fills. The other store is built with its five characters already in it.
        Page p(std::move(customs));
        if (!c.storeWithoutFolder) fiveSaved(p);
        p.open(c.editSaved ? std::optional<std::string>("0F8E2A3C-1B2D-4E5F-8A9B-0C1D2E3F4A50") : std::nullopt);
        p.add(CustomSlot::normal);
        // Calls save directly, so the same line serves new and edited characters, whose save
        // buttons have different labels.
        p.page->save();
        if (!c.message) {
            EXPECT_EQ(p.backs, 1) << c.name;
            EXPECT_FALSE(p.page->model().message()) << c.name;
            continue;
        }
        ASSERT_TRUE(p.page->model().message()) << c.name;
        // rfind with position 0 can match only at the very start, so a result of 0 means the
        // message begins with the expected text.
        EXPECT_EQ(p.page->model().message()->rfind(*c.message, 0), 0u) << c.name << ": " << *p.page->model().message();
        if (c.storeWithoutFolder) {
            EXPECT_NE(*p.page->model().message(), "캐릭터는 5개까지 만들 수 있어요.") << c.name;
        }
        EXPECT_TRUE(p.says(*p.page->model().message())) << c.name;
        EXPECT_EQ(p.backs, 0) << c.name;
        EXPECT_EQ(p.store->characters().size(), 5u) << c.name;
        EXPECT_NE(p.settings->character.get(), SpriteCharacter::custom) << c.name;
    }
}

TEST(CharacterCreatorView, DeletingAsksFirstThenRemovesTheCharacter) {
    struct Case {
        const char* name;
        std::string shownID;
        SpriteCharacter after;
    };
    const Case cases[] = {
        {"the character on display", savedID, SpriteCharacter::dog},
        {"another custom character on display", otherID, SpriteCharacter::custom},
    };
    for (const auto& c : cases) {
        Page p;
        p.saveCharacter(savedID);
        p.saveCharacter(otherID);
        p.settings->customCharacterID.set(c.shownID);
        p.settings->character.set(SpriteCharacter::custom);
        p.open(savedID);

        ASSERT_TRUE(p.press(deleteButton)) << c.name;
        // The second press comes while the first question is still open and must not ask again.
        ASSERT_TRUE(p.press(deleteButton)) << c.name;
        ASSERT_EQ(p.questions.size(), 1u) << c.name << ": one question at a time";
        EXPECT_EQ(p.questions[0].title, "이 캐릭터를 지울까요?");
        EXPECT_EQ(p.questions[0].message, "만든 캐릭터와 저장된 그림이 이 컴퓨터에서 사라져요.");
        EXPECT_TRUE(p.page->confirmingDelete());

        // Answering no must also end the waiting state, or the next press would ask nothing and
        // the second question would never come.
        p.questions[0].answer(false);
        EXPECT_FALSE(p.page->confirmingDelete()) << c.name;
        EXPECT_EQ(p.store->characters().size(), 2u) << c.name << ": cancelling keeps it";
        EXPECT_EQ(p.backs, 0) << c.name;

        ASSERT_TRUE(p.press(deleteButton)) << c.name;
        ASSERT_EQ(p.questions.size(), 2u) << c.name;
        p.questions[1].answer(true);
        ASSERT_EQ(p.store->characters().size(), 1u) << c.name;
        EXPECT_EQ(p.store->characters()[0].id, otherID) << c.name;
        EXPECT_FALSE(fs::exists(p.root / "Characters" / savedID)) << c.name;
        // Deleting the character on display falls back to the dog. Deleting another one leaves the
        // display as it was.
        EXPECT_EQ(p.settings->character.get(), c.after) << c.name;
        // The stored id is left alone in both rows, even when it names the character just deleted,
        // so code reading it has to cope with an id that is no longer in the store.
        EXPECT_EQ(p.settings->customCharacterID.get(), c.shownID) << c.name;
        EXPECT_EQ(p.backs, 1) << c.name;
    }
}

TEST(CharacterCreatorView, AnAnswerAfterThePageHasGoneDoesNothing) {
    Page p;
    p.saveCharacter(savedID);
    p.open(savedID);
    ASSERT_TRUE(p.press(deleteButton));
    // The question outlives the page because the test holds its callback, as an open dialog would.
    // The host builds its body from the page, so no labels may be read after this.
    p.page.reset();
    p.questions.at(0).answer(true);
    EXPECT_EQ(p.store->characters().size(), 1u);
    EXPECT_EQ(p.backs, 0);
}

TEST(CharacterCreatorView, TheAILineFollowsTheTouchUpState) {
    struct Case {
        const char* name;
        std::optional<CreatorModel::QAState> state;
        std::optional<std::string> line;
    };
    const Case cases[] = {
        {"no touch-up", std::nullopt, std::nullopt},
        {"drawing", CreatorModel::QAState{true, {}, std::nullopt},
         "AI가 자는 모습·뛰는 모습을 그리는 중… 먼저 저장해도 다 그리면 반영돼요"},
        {"done", CreatorModel::QAState{false, {{CustomSlot::rest, solid(120, 80)}}, std::nullopt},
         "AI가 비어 있던 모습을 그렸어요 ('AI' 표시)"},
        {"failed", CreatorModel::QAState{false, {}, "로그인이 필요해요"}, "AI 다듬기를 못 해서 사진으로 만들었어요"},
    };
    const std::vector<std::string> lines = {
        "AI가 자는 모습·뛰는 모습을 그리는 중… 먼저 저장해도 다 그리면 반영돼요",
        "AI가 비어 있던 모습을 그렸어요 ('AI' 표시)",
        "AI 다듬기를 못 해서 사진으로 만들었어요",
    };
    // The state is static and is read while the page opens, so it is set before open and reset
    // straight after, to keep it out of the next row and the next test.
    for (const auto& c : cases) {
        CreatorModel::qaAI = c.state;
        Page p;
        p.open();
        CreatorModel::qaAI.reset();
        // Each row checks all three lines, so it fails if a line of another state shows as well.
        for (const auto& line : lines) EXPECT_EQ(p.says(line), c.line == line) << c.name << ": " << line;
    }
}

TEST(CharacterCreatorView, ThePrivacyLineSaysWherePicturesGo) {
    const std::string rights = " · 직접 권리를 가진 이미지를 써 주세요";
    struct Case {
        const char* name;
        bool signedIn;
        bool touchUp;
        std::string line;
    };
    // The sign-in is looked at first: without it the touch-up setting makes no difference, and the
    // line says that pictures stay on this computer.
    const Case cases[] = {
        {"no program", false, true, "사진은 이 컴퓨터 안에서만 변환돼요"},
        {"signed in, touch-up on", true, true,
         "자동 다듬기: 빈 모습을 그릴 때 사진이 이 컴퓨터에 로그인된 ChatGPT(OpenAI)로 보내져요 (설정에서 끌 수 있어요)"},
        {"signed in, touch-up off", true, false, "사진은 이 컴퓨터 안에서만 변환돼요 (AI 자동 다듬기는 설정에서 켤 수 있어요)"},
    };
    for (const auto& c : cases) {
        Page p;
        if (c.signedIn) p.refine.route.set(AutoRefine::Route::chatgpt);
        p.settings->aiAutoRefine.set(c.touchUp);
        p.open();
        EXPECT_TRUE(p.says(c.line + rights)) << c.name;
    }
}

TEST(CharacterCreatorView, AMessageOfTheModelIsShownUnderThePrivacyLine) {
    Page p;
    p.open();
    // Has to come before add, which runs the cut-out at once and asks this flag whether there is a
    // subject.
    p.subjectFound = false;
    p.add(CustomSlot::normal);
    EXPECT_TRUE(p.says("이 그림에서 모습을 찾지 못했어요. 배경이 단순한 다른 그림을 써 보세요."));
    EXPECT_FALSE(p.page->canSave());
}

TEST(CharacterCreatorView, TheFurtherSlotsStayOpenWhileTheyHoldAPicture) {
    Page p;
    p.open();
    const std::string section = "다른 모습도 넣기 (선택)";
    EXPECT_FALSE(p.says("쉴 때 그림")) << "closed at first";
    ASSERT_TRUE(p.press(section));
    EXPECT_TRUE(p.says("쉴 때 그림"));
    EXPECT_TRUE(p.says("바쁠 때 그림"));
    ASSERT_TRUE(p.press(section));
    EXPECT_FALSE(p.says("쉴 때 그림"));

    // The section was just closed by hand, so it is the busy picture alone that opens it here.
    p.add(CustomSlot::busy);
    EXPECT_TRUE(p.says("바쁠 때 그림")) << "open while busy holds a picture";
    // Each press flips the section, as the presses above show, so two in a row pass through both
    // states and end where they began, with only the picture holding it open.
    ASSERT_TRUE(p.press(section));
    ASSERT_TRUE(p.press(section));
    EXPECT_TRUE(p.says("바쁠 때 그림")) << "closing does not hide a filled slot";
}

TEST(CharacterCreatorView, ASavedCharacterWithAFurtherPictureOpensWithTheSectionOpen) {
    Page p;
    // The character is saved with a rest picture only, so the section must open from what was
    // loaded, without any press.
    p.saveCharacter(savedID, CustomSlot::rest);
    p.open(savedID);
    EXPECT_TRUE(p.says("쉴 때 그림"));
}
