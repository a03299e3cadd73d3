/*
 * Tests the picture slots of the creator page: filling them by click or drop, the hints and
 * buttons on them, the pose grid they feed and the trim editor. Each test drives a Page, whose
 * cut-outs wait in a list until finishCuts runs them, so the state during a cut-out can be checked
 * as well as the result. Picture widths tell the inputs apart: a photo made from 120 by 80 stays
 * wider than 68, while 30 by 20 pixel art keeps its width of 30.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QUrl>

#include "CharacterCreatorViewPage.hpp"
#include "Kettlemoor/UI/Creator/CutoutEditorView.hpp"

using namespace creatorpage;

TEST(CharacterCreatorViewSlots, AnEmptySlotSaysWhichPictureStandsInForIt) {
    struct Case {
        const char* name;
        std::vector<CustomSlot> filled;
        CustomSlot slot;
        std::string hint;
    };
    const Case cases[] = {
        {"no picture at all", {}, CustomSlot::rest, "쉬고 잘 때"},
        {"only the normal picture", {CustomSlot::normal}, CustomSlot::rest, "비우면 평소 모습을 써요"},
        {"only the busy picture", {CustomSlot::busy}, CustomSlot::rest, "비우면 바쁠 때 모습을 써요"},
        {"a filled busy slot", {CustomSlot::normal, CustomSlot::busy}, CustomSlot::busy, "아주 바쁠 때"},
        {"the main slot", {}, CustomSlot::normal, "한 장이면 모든 동작을 만들어요"},
    };
    for (const auto& c : cases) {
        Page p;
        p.open();
        for (const auto slot : c.filled) p.add(slot);
        EXPECT_EQ(p.page->slotHint(c.slot), c.hint) << c.name;
        // The rest and busy slots sit in a section that starts closed, so it is opened before
        // their hints are looked for on the page.
        p.page->moreSlots().set(true);
        EXPECT_TRUE(p.says(c.hint)) << c.name;
    }
}

TEST(CharacterCreatorViewSlots, ClickingASlotChoosesAPictureForItAndReplacesTheOldOne) {
    Page p;
    p.open();
    // pictureAnswer is still empty, so the dialog returns nothing, as when the user cancels. The
    // question is recorded, but no cut-out is queued and no input is added.
    ASSERT_TRUE(p.press("평소 그림"));  // cancelled
    EXPECT_EQ(p.pictureMessages, std::vector<std::string>{"평소 모습이 담긴 그림을 골라 주세요"});
    EXPECT_TRUE(p.cuts.empty());
    EXPECT_TRUE(p.page->model().inputs().empty());

    p.pictureAnswer = p.pictureFile("wide.png", 120, 80);
    ASSERT_TRUE(p.press("평소 그림"));
    p.finishCuts();
    ASSERT_TRUE(p.page->model().inputs().contains(CustomSlot::normal));
    EXPECT_GT(p.page->model().inputs().at(CustomSlot::normal).width, 68) << "the photo";

    // The slot already holds the photo, so a width of 30 afterwards shows that the new picture
    // took its place.
    p.pictureAnswer = p.pictureFile("pixel.png", 30, 20);
    ASSERT_TRUE(p.press("평소 그림"));
    p.finishCuts();
    EXPECT_EQ(p.page->model().inputs().at(CustomSlot::normal).width, 30);
}

TEST(CharacterCreatorViewSlots, ADroppedFileGoesWhereAChosenOneGoesAndARefusedDropSaysWhy) {
    Page p;
    p.open();
    const fs::path wide = p.pictureFile("wide.png", 120, 80);
    // The link leads to a real 120 by 80 picture. If it were followed, the slot would turn wide
    // and the width check would notice.
    fs::create_symlink(wide, p.root / "pictures" / "link.png");
    // Opening a FIFO for reading blocks until something writes to it, and nothing here does, so
    // the page has to turn it down before opening it or the test would hang.
    ASSERT_EQ(::mkfifo((p.root / "pictures" / "fifo.png").c_str(), 0600), 0);
    const auto addresses = [](const QUrl& url) {
        auto data = std::make_shared<QMimeData>();
        data->setUrls({url});
        return data;
    };
    const auto files = [&addresses](const fs::path& path) {
        return addresses(QUrl::fromLocalFile(QString::fromStdString(path.string())));
    };
    // Carries the PNG bytes themselves with no file address, as when a picture is dragged out of
    // another program.
    const auto imageData = [&p] {
        auto data = std::make_shared<QMimeData>();
        QFile file(QString::fromStdString(p.pictureFile("pixel.png", 30, 20).string()));
        file.open(QIODevice::ReadOnly);
        data->setData("image/png", file.readAll());
        return data;
    };
    const auto text = [] {
        auto data = std::make_shared<QMimeData>();
        data->setText("wide.png");
        return data;
    };
    struct Case {
        const char* name;
        std::shared_ptr<QMimeData> dropped;
        std::optional<std::string> refused;  // none: taken
        bool photo;  // the slot shows the photo afterwards, else the 30 x 20 pixel art
    };
    // The order of the rows matters, since they share one page. The first puts the photo in the
    // slot and the second replaces it with the pixel art, so each refused row after that must
    // still find a width of 30. A refused row placed first would find the slot empty.
    const Case cases[] = {
        {"a picture file", files(wide), std::nullopt, true},
        {"picture data", imageData(), std::nullopt, false},
        {"a link to a picture", files(p.root / "pictures" / "link.png"),
         "바로가기(링크)는 읽지 않아요. 원래 파일을 넣어 주세요.", false},
        {"a FIFO", files(p.root / "pictures" / "fifo.png"),
         "보통 파일이 아니거나 없어진 파일이라 읽지 않아요. 그림 파일을 넣어 주세요.", false},
        {"a picture that is gone", files(p.root / "pictures" / "gone.png"),
         "보통 파일이 아니거나 없어진 파일이라 읽지 않아요. 그림 파일을 넣어 주세요.", false},
        {"an http link", addresses(QUrl("https://example.com/dog.png")),
         "웹 주소는 넣을 수 없어요. 그림을 내려받은 뒤 그 파일을 넣어 주세요.", false},
        {"a folder", files(p.root / "pictures"), "폴더는 넣을 수 없어요. 그림 파일 하나를 넣어 주세요.", false},
        {"a text", text(), "그림 파일이나 그림을 끌어다 놓아 주세요.", false},
    };
    for (const Case& c : cases) {
        // Clears what the row before left behind, so the message compared at the end belongs to
        // this drop. A drop that is taken must leave none.
        p.page->model().setMessage(std::nullopt);
        // drop also returns false when no button has that label, so for a refused row it is the
        // message check below that shows the page really answered.
        EXPECT_EQ(p.drop("평소 그림", *c.dropped), !c.refused) << c.name;
        // Runs for refused drops too, so a cut-out queued by mistake would reach the slot and fail
        // the width check.
        p.finishCuts();
        ASSERT_TRUE(p.page->model().inputs().contains(CustomSlot::normal)) << c.name;
        const int width = p.page->model().inputs().at(CustomSlot::normal).width;
        if (c.photo) {
            EXPECT_GT(width, 68) << c.name;
        } else {
            EXPECT_EQ(width, 30) << c.name << ": the slot keeps what it showed";
        }
        EXPECT_EQ(p.page->model().message(), c.refused) << c.name;
    }
    EXPECT_TRUE(p.pictureMessages.empty()) << "a drop opens no file dialog";
}

TEST(CharacterCreatorViewSlots, TheOverlayButtonsFollowThePicture) {
    struct Case {
        const char* name;
        int width, height;
        bool eraser;
    };
    const Case cases[] = {
        {"a photo cut-out", 120, 80, true},
        {"pixel art of the canvas size", 68, 40, false},
    };
    for (const auto& c : cases) {
        Page p;
        p.open();
        // Adds through the model rather than Page::add, which would finish the cut-out at once and
        // skip the state checked next.
        p.page->model().add(p.pictureFile("a.png", c.width, c.height), CustomSlot::normal);
        EXPECT_FALSE(p.says("평소 그림 빼기")) << c.name << ": no buttons while cutting out";
        EXPECT_FALSE(p.says("평소 배경 다듬기")) << c.name;

        p.finishCuts();
        EXPECT_TRUE(p.says("평소 그림 빼기")) << c.name;
        EXPECT_EQ(p.says("평소 배경 다듬기"), c.eraser) << c.name;
        EXPECT_FALSE(p.says("AI가 그린 그림")) << c.name << ": the user's own picture";

        ASSERT_TRUE(p.press("평소 그림 빼기")) << c.name;
        EXPECT_TRUE(p.page->model().inputs().empty()) << c.name;
        EXPECT_TRUE(p.pictureMessages.empty()) << c.name << ": the remove button does not open the chooser";
        EXPECT_FALSE(p.says("평소 그림 빼기")) << c.name;
    }
}

TEST(CharacterCreatorViewSlots, AnAIDrawnPictureIsMarkedAndCanBeRemoved) {
    // These two are static and are read while the page opens, so they are set before open. They
    // are cleared right after it, ahead of the first ASSERT, because a failing ASSERT leaves the
    // test and would pass them on to the next one.
    CreatorModel::qaInputs = {{CustomSlot::normal, solid(120, 80)}};
    CreatorModel::qaAI = CreatorModel::QAState{false, {{CustomSlot::rest, solid(120, 80)}}, std::nullopt};
    Page p;
    p.open();
    CreatorModel::qaInputs.clear();
    CreatorModel::qaAI.reset();
    ASSERT_TRUE(p.page->model().showsAI(CustomSlot::rest));
    EXPECT_EQ(p.count("AI가 그린 그림"), 1u) << "only on the drawn slot";
    EXPECT_FALSE(p.says("쉴 때 배경 다듬기")) << "an AI picture is not trimmed";

    ASSERT_TRUE(p.press("쉴 때 그림 빼기"));
    EXPECT_FALSE(p.page->model().inputs().contains(CustomSlot::rest));
    EXPECT_FALSE(p.says("AI가 그린 그림"));
}

TEST(CharacterCreatorViewSlots, TheGridShowsEveryPoseAndThePhotoLooksSituations) {
    struct Case {
        const char* name;
        PhotoLook::Style style;
        std::size_t situations;
    };
    const Case cases[] = {
        {"photo look", PhotoLook::Style::real, 3},
        {"pixel look", PhotoLook::Style::pixel, 0},
    };
    for (const auto& c : cases) {
        Page p;
        p.open(std::nullopt, PhotoLook{c.style, PhotoLook::Size::medium, PhotoLook::Outline::thin});
        p.add(CustomSlot::normal);
        for (const auto pose : tessel::EnumCases<tessel::DogPose>::values) {
            EXPECT_TRUE(p.says("평소 · " + tessel::label(pose))) << c.name << ": " << tessel::label(pose);
        }
        // The count of 3 together with the three names below shows that no other situation is
        // listed. The pixel look must list none.
        EXPECT_EQ(p.count("상황 · "), c.situations) << c.name;
        if (c.situations > 0) {
            for (const char* motion : {"상황 · 배고플 때", "상황 · 밥 먹을 때", "상황 · 신날 때"}) {
                EXPECT_TRUE(p.says(motion)) << c.name << ": " << motion;
            }
        }
    }
}

TEST(CharacterCreatorViewSlots, PoseCaptionsNameTheSlotThatFeedsEachPose) {
    Page p;
    p.open();
    // Filling both slots makes the lying pose a real choice: it must take the rest picture
    // although the normal one is there too.
    p.add(CustomSlot::normal);
    p.add(CustomSlot::rest);
    EXPECT_EQ(p.page->poseCaption(tessel::DogPose::lying), "쉴 때 · " + tessel::label(tessel::DogPose::lying));
    EXPECT_EQ(p.page->poseCaption(tessel::DogPose::sprint), "평소 · " + tessel::label(tessel::DogPose::sprint))
        << "busy is empty: the normal picture stands in";
}

TEST(CharacterCreatorViewSlots, TheTrimEditorCoversThePageUntilItIsDoneOrCancelled) {
    Page p;
    p.open();
    p.add(CustomSlot::normal);
    // This is a copy, so it still holds the old pixels when the slot is compared after cancelling
    // and again after finishing.
    const auto before = p.page->model().inputs().at(CustomSlot::normal);

    ASSERT_TRUE(p.press("평소 배경 다듬기"));
    ASSERT_EQ(p.page->trimming(), CustomSlot::normal);
    EXPECT_TRUE(p.says("배경 다듬기"));
    EXPECT_FALSE(p.says("평소 그림")) << "the page below is hidden";
    EXPECT_FALSE(p.press("평소 그림 빼기"));

    ASSERT_TRUE(p.press("뒤로"));
    EXPECT_FALSE(p.page->trimming());
    EXPECT_TRUE(p.says("평소 그림"));
    EXPECT_EQ(p.page->model().inputs().at(CustomSlot::normal), before) << "cancelling changes nothing";

    ASSERT_TRUE(p.press("평소 배경 다듬기"));
    auto* editor = p.page->trimEditor();
    ASSERT_NE(editor, nullptr);
    const QRectF rect = editor->fit({360, CutoutEditorView::canvasHeight});
    editor->setTool(CutoutEditorView::Tool::brush);
    // The test picture is opaque all over and its cut-out keeps all of it, so the centre is sure
    // to hold something the brush can change.
    editor->touch(rect.center(), rect, false);
    editor->touch(rect.center(), rect, true);
    // Read after the brush strokes and just before finish, so the rise checked below comes from
    // finishing and not from painting.
    const auto generation = p.page->model().generation();
    editor->finish();
    p.labels();
    EXPECT_FALSE(p.page->trimming());
    EXPECT_NE(p.page->model().inputs().at(CustomSlot::normal), before) << "the trimmed picture replaces the cut-out";
    EXPECT_GT(p.page->model().generation(), generation) << "the pictures changed";
}
