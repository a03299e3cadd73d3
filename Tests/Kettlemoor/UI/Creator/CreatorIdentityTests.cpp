// The creator page's identity panel, own sounds, look panel and menu-bar previews.
#include <gtest/gtest.h>

#include <fstream>

#include <QImage>
#include <QPainter>

#include "CharacterCreatorViewPage.hpp"
#include "Support/HostLabels.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Persona.hpp"

namespace kettlemoor {
namespace {

using creatorpage::Page;
using creatorpage::savedID;
namespace fs = std::filesystem;

// Keeps the text editors and pop-up menus the page hands to the screen.
struct Screen final : viewkit::ScreenServices {
    // Each call replaces the whole list, so pointers and references into the earlier one no longer
    // hold.
    void placeEditors(const std::vector<viewkit::EditorSpec>& placed) override { editors = placed; }
    void showMenu(const std::vector<viewkit::MenuItem>& shown, const QRectF&) override { menu = shown; }
    std::vector<viewkit::EditorSpec> editors;
    std::vector<viewkit::MenuItem> menu;
};

// A player that only knows its length.
struct Lasting final : desktop::AudioPlayer {
    explicit Lasting(double seconds) : seconds(seconds) {}
    double duration() const override { return seconds; }
    bool isPlaying() const override { return false; }
    void playFromStart(double, double) override {}
    double seconds;
};

// The creator page with sound files of its own: a file whose name starts with "long" lasts four
// seconds, any other one second; the sound chooser answers `chosen` and counts its calls.
struct SoundsPage : Page {
    FriendCry sounds{{queue.clock(), [] { return false; }, [] { return 0.0; }, [] { return false; }, [] { return true; },
                      [](const auto&) { return FriendCry::Source{}; },
                      [](const auto&) -> std::unique_ptr<desktop::AudioPlayer> { return nullptr; },
                      [](const fs::path& file) -> std::unique_ptr<desktop::AudioPlayer> {
                          // rfind with position 0 matches only at the very start: "long-cry.wav"
                          // lasts 4 s, past the three-second limit the page names, while
                          // "cry-10.wav" lasts 1 s and passes.
                          return std::make_unique<Lasting>(file.filename().string().rfind("long", 0) == 0 ? 4 : 1);
                      },
                      [] { return 0.5; }, {root}}};
    std::vector<fs::path> chosen;
    std::vector<std::string> soundMessages;
    Screen screen;

    SoundsPage() { host.setScreenServices(&screen); }
    // The page uses this fixture's sounds and screen, which go before the base's members.
    ~SoundsPage() {
        page.reset();
        host.setScreenServices(nullptr);
    }

    // Opens a new page, or the editor of a stored character. The id is looked up here and now, so
    // a test must save the character before it calls this.
    void openPage(std::optional<std::string> editing = std::nullopt) {
        std::optional<CustomCharacter> character;
        if (editing) character = store->character(*editing);
        auto with = services();
        // The page gets a bare pointer to the fixture's sounds, so it must be gone before they
        // are.
        with.cry = &sounds;
        // `chosen` is read when the chooser is called, not when the page opens, so a test may fill
        // it after openPage.
        with.dialogs->chooseSounds = [this](const std::string& message) {
            soundMessages.push_back(message);
            return chosen;
        };
        page = std::make_unique<CharacterCreatorView>(*settings, *store, character, std::nullopt, [this] { ++backs; },
                                                      std::move(with));
        // The signal belongs to the page just built, so each reopened page has to be observed
        // anew.
        host.observe(page->changed);
        // The sounds row reads its folder when it first comes on screen.
        host.rebuild();
    }

    // The text isn't real audio; the length comes from the file name alone. The stream makes no
    // folders, so `pictures` must already exist under the root.
    fs::path soundFile(const std::string& name) {
        const fs::path file = root / "pictures" / name;
        std::ofstream(file) << "RIFF sound";
        return file;
    }
    fs::path folder() const { return store->root() / savedID / "sounds"; }
    std::size_t inFolder() const {
        std::error_code ignored;
        // A folder that isn't there counts as 0; directory_iterator would throw on it.
        if (!fs::is_directory(folder(), ignored)) return 0;
        return std::size_t(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()));
    }

    // Presses whatever view bears the label (a picker, a segment, a switch); false when none does.
    bool pressAny(const std::string& label) {
        // Frames are read after a rebuild, so the press lands where the view is now. The label
        // must match in full, and the first view bearing it wins.
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            if (item.info.label != label) continue;
            host.pointerDown(item.frame.center());
            host.pointerUp(item.frame.center());
            return true;
        }
        return false;
    }
    // Presses a segment of the look row of that title; the segments carry the row's title.
    bool pressSegment(const std::string& title, std::size_t index) { return hostlabels::pressSegment(host, title, index); }
    // The pointer leads into `screen.editors`, which a later rebuild may replace. Use it before
    // asking for the next editor.
    const viewkit::EditorSpec* editor(const std::string& placeholder) {
        host.rebuild();
        for (const auto& spec : screen.editors) {
            if (spec.placeholder == placeholder) return &spec;
        }
        return nullptr;
    }
};

TEST(CreatorIdentity, TheVoicePickerListsEveryStyleInOrderAndChoosingOneWritesTheModel) {
    SoundsPage p;
    p.openPage();
    ASSERT_TRUE(p.pressAny("말투"));
    std::vector<std::string> titles;
    for (const auto& item : p.screen.menu) titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"캐릭터 기본", "다정한 반말", "담백한 반말", "수줍은 반말", "도도한 반말",
                                                 "씩씩한 반말", "존댓말", "울음소리 말투"}));
    // The order was checked just above, so the last entry is the crying voice. Running its action
    // stands for picking it in the menu.
    p.screen.menu.back().action();
    EXPECT_EQ(p.page->model().voice(), tessel::PersonaStyle::cry);
}

TEST(CreatorIdentity, OnlyTheCryingVoiceShowsTheCriesFieldAndItsHint) {
    SoundsPage p;
    p.openPage();
    // Goes through the enum's own list of values, so a style added there is tested too. One page
    // serves them all, so the field has to follow each change of voice and not just the first
    // state.
    for (const auto style : tessel::EnumCases<tessel::PersonaStyle>::values) {
        p.page->model().setVoice(style);
        const bool crying = style == tessel::PersonaStyle::cry;
        EXPECT_EQ(p.says("울음소리"), crying) << tessel::label(style);
        EXPECT_EQ(p.says("쉼표로 나눠 6개까지, 하나에 8자까지 써요"), crying) << tessel::label(style);
        EXPECT_EQ(p.editor("음!, 오!, 흠흠") != nullptr, crying) << tessel::label(style);
    }
}

TEST(CreatorIdentity, TheNameAndCriesFieldsWriteTheModel) {
    SoundsPage p;
    p.openPage();
    // The cries field is on the page only while the voice is the crying one, so the voice is set
    // before the field is looked up.
    p.page->model().setVoice(tessel::PersonaStyle::cry);
    const auto* name = p.editor("나만의 캐릭터");
    ASSERT_NE(name, nullptr);
    // Set right away, because the lookup of the cries field below rebuilds the page and may
    // replace the editors.
    name->set("보리");
    const auto* cries = p.editor("음!, 오!, 흠흠");
    ASSERT_NE(cries, nullptr);
    cries->set("멍, 왈왈");
    EXPECT_EQ(p.page->model().name(), "보리");
    EXPECT_EQ(p.page->model().cries(), "멍, 왈왈");
}

TEST(CreatorIdentity, CriesAreCutToShortPiecesAndAtMostSixWhenSaved) {
    struct Case {
        std::string typed;
        std::vector<std::string> saved;
    };
    // A piece that is too long is dropped whole, not shortened: the second one has nine syllables
    // against a limit of eight, and the empty piece after it goes too, which leaves two. In the
    // other row the seventh piece, "g", is over the limit of six.
    const Case cases[] = {
        {"멍멍,아홉글자가넘는울음,,왈", {"멍멍", "왈"}},
        {"a,b,c,d,e,f,g", {"a", "b", "c", "d", "e", "f"}},
    };
    for (const auto& c : cases) {
        SoundsPage p;
        p.openPage();
        p.add(CustomSlot::normal);
        p.page->model().setCries(c.typed);
        // Kept whatever the voice is.
        p.page->model().setVoice(tessel::PersonaStyle::friendly);
        EXPECT_EQ(p.page->model().save(*p.store).cries, c.saved) << c.typed;
    }
}

TEST(CreatorIdentity, OnlyASavedCharacterHasTheSoundsRow) {
    SoundsPage p;
    p.openPage();
    // An unsaved character has no folder to keep sounds in, so there is neither a row nor a path.
    EXPECT_FALSE(p.says("누르면 소리"));
    EXPECT_FALSE(p.page->soundsFolder().has_value());

    p.saveCharacter(savedID);
    p.openPage(savedID);
    EXPECT_EQ(p.page->soundsFolder(), p.folder());
    EXPECT_TRUE(p.says("누르면 소리"));
    EXPECT_TRUE(p.says("없으면 만든 목소리로 울어요"));
    // The button that clears the sounds stays away while there are none.
    EXPECT_FALSE(p.says("소리 지우기"));
}

TEST(CreatorIdentity, TheSoundsRowCountsTheFilesAlreadyInTheFolderWhenItAppears) {
    SoundsPage p;
    p.saveCharacter(savedID);
    fs::create_directories(p.folder());
    // Only a.wav and b.mp3 count. long.wav lasts 4 s, and note.txt, which the fake player would
    // give 1 s, can be told apart only by its name. The files are written before the page opens,
    // because the row reads the folder when it first appears.
    for (const char* name : {"a.wav", "b.mp3", "long.wav", "note.txt"}) std::ofstream(p.folder() / name) << "sound";
    p.openPage(savedID);
    EXPECT_TRUE(p.says("2개"));
    EXPECT_EQ(p.page->sounds(), 2);
}

TEST(CreatorIdentity, AddingSoundsTakesShortOnesUpToTenAndThenDisablesTheButton) {
    SoundsPage p;
    p.saveCharacter(savedID);
    p.openPage(savedID);
    // The long file comes first, so it would use up one of the ten places if files were counted
    // before their length was checked.
    p.chosen.push_back(p.soundFile("long-cry.wav"));
    // Twelve short files, cry-10 to cry-21, so two are left over once ten are in.
    for (int i = 0; i < 12; ++i) p.chosen.push_back(p.soundFile("cry-" + std::to_string(10 + i) + ".wav"));
    ASSERT_TRUE(p.press("소리 파일 넣기…"));
    EXPECT_EQ(p.soundMessages, std::vector<std::string>{"3초 안의 짧은 소리 파일을 10개까지 골라 주세요"});
    EXPECT_EQ(p.inFolder(), 10u);
    EXPECT_FALSE(fs::exists(p.folder() / "long-cry.wav"));
    EXPECT_TRUE(p.says("10개"));

    // The button can still be found and pressed, but the chooser isn't called again: the count of
    // messages stays at 1.
    ASSERT_TRUE(p.press("소리 파일 넣기…"));
    EXPECT_EQ(p.soundMessages.size(), 1u) << "the full folder takes no more";
}

TEST(CreatorIdentity, ACancelledChoiceChangesNothing) {
    SoundsPage p;
    p.saveCharacter(savedID);
    p.openPage(savedID);
    // `chosen` is still empty, which is how the chooser reports a cancelled choice. The page must
    // not even create the folder then.
    ASSERT_TRUE(p.press("소리 파일 넣기…"));
    EXPECT_EQ(p.soundMessages.size(), 1u);
    EXPECT_FALSE(fs::exists(p.folder()));
    EXPECT_TRUE(p.says("없으면 만든 목소리로 울어요"));
}

TEST(CreatorIdentity, ClearingRemovesEveryOwnSound) {
    SoundsPage p;
    p.saveCharacter(savedID);
    p.openPage(savedID);
    p.chosen = {p.soundFile("a.wav"), p.soundFile("b.wav")};
    ASSERT_TRUE(p.press("소리 파일 넣기…"));
    EXPECT_TRUE(p.says("2개"));
    ASSERT_TRUE(p.press("소리 지우기"));
    // The folder itself goes, not only the files in it, so the character is back to the state it
    // had before any sound was added.
    EXPECT_FALSE(fs::exists(p.folder()));
    EXPECT_EQ(p.page->sounds(), 0);
    EXPECT_TRUE(p.says("없으면 만든 목소리로 울어요"));
    EXPECT_FALSE(p.says("소리 지우기"));
}

TEST(CreatorIdentity, TheLookPanelShowsWhatThePicturesAllow) {
    const std::string realCaption = "실사: 잘라낸 사진을 그대로 고해상도로 움직여요";
    const std::string pixelCaption = "AI가 그린 도트 그림은 도트로 보여요";
    const std::string chibi = "귀여운 비율 (머리 크게)";
    const std::string rim = "어두운 트레이용 밝은 테두리";
    struct Case {
        const char* name;
        int width, height;
        PhotoLook::Style style;
        bool realNote, pixelNote, chibiShown;
    };
    // The size decides what counts as pixel art: 60 x 30 does, 120 x 80 doesn't. The switch for
    // the large head needs a photo in the pixel look, so it is missing both in the photo look and
    // for pixel art.
    const Case cases[] = {
        {"a photo in the pixel look", 120, 80, PhotoLook::Style::pixel, false, false, true},
        {"a photo in the photo look", 120, 80, PhotoLook::Style::real, true, false, false},
        {"pixel art", 60, 30, PhotoLook::Style::pixel, false, true, false},
    };
    for (const auto& c : cases) {
        SoundsPage p;
        p.openPage();
        p.add(CustomSlot::normal, c.width, c.height);
        // Changes a copy of the current look, so size and outline keep their values. Setting it on
        // the model also reaches the pixel style for pixel art, where the row itself is locked.
        PhotoLook look = p.page->model().look();
        look.style = c.style;
        p.page->model().setLook(look);
        EXPECT_EQ(p.says(realCaption), c.realNote) << c.name;
        EXPECT_EQ(p.says(pixelCaption), c.pixelNote) << c.name;
        EXPECT_EQ(p.says(chibi), c.chibiShown) << c.name;
        EXPECT_TRUE(p.says("좌우 뒤집기 (오른쪽을 보게)")) << c.name;
        EXPECT_TRUE(p.says(rim)) << c.name;
        EXPECT_TRUE(p.says("외곽선")) << c.name;
    }
}

TEST(CreatorIdentity, PixelArtLocksTheStyleRow) {
    SoundsPage p;
    p.openPage();
    p.add(CustomSlot::normal, 60, 30);
    // The press below proves something only if the style isn't already the one it asks for, so the
    // test stops here if it is.
    ASSERT_EQ(p.page->model().look().style, PhotoLook::Style::real);
    // The segment is found and pressed, yet the style stays as it was.
    ASSERT_TRUE(p.pressSegment("스타일", 1));
    EXPECT_EQ(p.page->model().look().style, PhotoLook::Style::real);
}

TEST(CreatorIdentity, ACharacterOfFrameArtShowsOnlyTheMirrorSwitch) {
    // One clear frame of 34 x 20 pixels with four bytes each, 2720 bytes in all. The loops paint
    // an opaque block of 14 x 12 pixels, whose first byte is at (8 * 34 + 10) * 4 = 1128.
    tessel::Frame frame(34 * 20 * 4, 0);
    for (int y = 8; y < 20; ++y) {
        for (int x = 10; x < 24; ++x) {
            auto* px = &frame[(std::size_t(y) * 34 + std::size_t(x)) * 4];
            px[0] = 90, px[1] = 60, px[2] = 30, px[3] = 255;
        }
    }
    const auto art = tessel::FrameArt::from(std::vector<std::vector<tessel::Frame>>(7, {frame, frame}));
    ASSERT_TRUE(art.has_value());
    SoundsPage p;
    // Saved straight to the store, so the page meets the frame art as a stored character and not
    // through its own controls.
    p.store->save(savedID, "그림", false, false, false, PhotoLook{}, {}, {}, art, 0, std::nullopt, {});
    p.openPage(savedID);
    EXPECT_TRUE(p.says("좌우 뒤집기 (오른쪽을 보게)"));
    for (const char* hidden : {"스타일", "크기", "외곽선", "귀여운 비율 (머리 크게)", "어두운 트레이용 밝은 테두리"}) {
        EXPECT_FALSE(p.says(hidden)) << hidden;
    }
}

TEST(CreatorIdentity, TheLookControlsWriteTheModel) {
    SoundsPage p;
    p.openPage();
    p.add(CustomSlot::normal);
    const PhotoLook before = p.page->model().look();
    ASSERT_TRUE(p.pressSegment("크기", 2));
    // Compares the whole look, so a press on the size that also changed the style or the outline
    // would fail.
    EXPECT_EQ(p.page->model().look(), (PhotoLook{before.style, PhotoLook::Size::large, before.outline}));
    ASSERT_TRUE(p.pressSegment("외곽선", 2));
    EXPECT_EQ(p.page->model().look().outline, PhotoLook::Outline::bold);
    ASSERT_TRUE(p.pressSegment("스타일", 0));
    EXPECT_EQ(p.page->model().look().style, PhotoLook::Style::real);

    struct Case {
        const char* label;
        bool (CreatorModel::*value)() const;
    };
    // The mirror switch is listed twice on purpose: the second press must turn it back. The values
    // are read through member pointers, and each is compared with what it was just before the
    // press, so the defaults don't matter.
    const Case switches[] = {
        {"좌우 뒤집기 (오른쪽을 보게)", &CreatorModel::flipped},
        {"어두운 트레이용 밝은 테두리", &CreatorModel::lightRim},
        {"좌우 뒤집기 (오른쪽을 보게)", &CreatorModel::flipped},
    };
    for (const auto& c : switches) {
        const bool was = (p.page->model().*c.value)();
        ASSERT_TRUE(p.pressAny(c.label)) << c.label;
        EXPECT_NE((p.page->model().*c.value)(), was) << c.label;
    }
    // The large-head switch is shown only in the pixel look, and the photo look was chosen above,
    // so the style has to change first.
    ASSERT_TRUE(p.pressSegment("스타일", 1));
    const bool chibi = p.page->model().chibi();
    ASSERT_TRUE(p.pressAny("귀여운 비율 (머리 크게)"));
    EXPECT_NE(p.page->model().chibi(), chibi);
}

TEST(CreatorIdentity, TheMenuBarPreviewsComeLightThenDarkOnTheirOwnGrey) {
    SoundsPage p;
    p.openPage();
    EXPECT_FALSE(p.says("밝은 트레이 미리보기")) << "nothing to preview yet";
    p.add(CustomSlot::normal);

    p.host.rebuild();
    std::vector<viewkit::AccessibleItem> bars;
    for (const auto& item : p.host.accessibleItems()) {
        // Matches the part both labels share, so a third preview would be caught by the count
        // below.
        if (item.info.label.find("트레이 미리보기") != std::string::npos) bars.push_back(item);
    }
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].info.label, "밝은 트레이 미리보기");
    EXPECT_EQ(bars[1].info.label, "어두운 트레이 미리보기");
    EXPECT_LT(bars[0].frame.left(), bars[1].frame.left());
    EXPECT_EQ(bars[0].frame.height(), 24);

    // The bars' own grey, sampled just inside their right end.
    QImage drawn(p.host.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted on it.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    p.host.paint(painter);
    painter.end();
    // Only red is read, which is enough to tell a light grey from a dark one. The allowance of 1
    // below takes up rounding.
    const auto grey = [&](const QRectF& bar) { return qRed(drawn.pixel(int(bar.right()) - 4, int(bar.center().y()))); };
    EXPECT_NEAR(grey(bars[0].frame), 237, 1);
    EXPECT_NEAR(grey(bars[1].frame), 43, 1);
}

}  // namespace
}  // namespace kettlemoor
