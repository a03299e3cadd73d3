/*
 * Drives the customize page through the shared Page fixture: a test sets up the settings, acts on
 * controls by their Korean labels, then reads back both the live settings and the JSON in the
 * memory store. Checking both sides shows that a change is written at once and under the expected
 * key. Dialogs are recorded by the fixture, so a test decides when a removal question is answered
 * and which photo or colour is picked. Where a button ought to be disabled, the tests first take
 * the key out of the store, or see that it is missing, so that an unwanted write would show.
 */
#include <gtest/gtest.h>

#include "CustomizePageFixture.hpp"
#include "Support/HostLabels.hpp"
#include "TesselCore/Dog/DogPresets.hpp"

using namespace customizetest;
using tessel::SpriteCharacter;

namespace {

// Must stay the id of an original that has a cap colour, since the tests look for that control and
// for the "cap" entry stored under this id.
const std::string tanCat = "original-tan-cat";
const std::string removeButton = "목록에서 지우기…";

}  // namespace

TEST(CustomizeView, ShowsTheSectionOfTheShownCharacterAndOffersRemovalOnlyForCatsAndOriginals) {
    struct Case {
        const char* name;
        SpriteCharacter kind;
        std::optional<std::string> id;
        std::vector<std::string> hidden;
        const char* marker;  // a control only that section has
        bool removable;
    };
    const std::string cat = catWhoseCoatIs(false);
    // The last three rows pair a cat or an original with an id that is hidden or unknown. In these
    // the page falls back to the dog's section and offers no removal, although the settings still
    // name the other kind.
    const Case cases[] = {
        {"the dog", SpriteCharacter::dog, std::nullopt, {}, "복슬복슬한 털", false},
        {"a cat", SpriteCharacter::cat, cat, {}, "포인트색", true},
        {"an original", SpriteCharacter::original, tanCat, {}, "모자색", true},
        {"a hidden original", SpriteCharacter::original, tanCat, {tanCat}, "복슬복슬한 털", false},
        {"a hidden cat", SpriteCharacter::cat, cat, {cat}, "복슬복슬한 털", false},
        {"a cat that no longer exists", SpriteCharacter::cat, "cat-gone", {}, "복슬복슬한 털", false},
    };
    for (const auto& c : cases) {
        Page p;
        p.settings->hiddenCharacters.set(c.hidden);
        p.show(c.kind, c.id);
        EXPECT_TRUE(p.says(c.marker)) << c.name;
        EXPECT_EQ(p.says(removeButton), c.removable) << c.name;
        // The page's own answer has to agree with the button, as removal takes its target from the
        // page and not from the label.
        EXPECT_EQ(p.page->removableID().has_value(), c.removable) << c.name;
        EXPECT_TRUE(p.says("꾸미기")) << c.name;
    }
}

TEST(CustomizeView, RemovingAsksFirstThenHidesTheCharacterShowsTheDogAndLeaves) {
    Page p;
    const std::string cat = catWhoseCoatIs(false);
    // An entry that is already hidden shows later that removal adds to the list instead of
    // replacing it.
    p.settings->hiddenCharacters.set({"original-other"});
    p.show(SpriteCharacter::cat, cat);

    ASSERT_TRUE(p.press(removeButton));
    // The button is still there while the question is open, so this press succeeds as a click but
    // must not queue a second question.
    ASSERT_TRUE(p.press(removeButton));
    ASSERT_EQ(p.questions.size(), 1u) << "one question at a time";
    EXPECT_TRUE(p.page->confirmRemove());
    EXPECT_EQ(p.questions[0].title, p.settings->characterName() + " 캐릭터를 목록에서 지울까요?");
    EXPECT_EQ(p.questions[0].message,
              "트레이는 강아지 캐릭터로 돌아가요. 캐릭터 선택 맨 아래 '지운 캐릭터 다시 보기'로 언제든 되돌릴 수 있어요.");

    // Answering no also ends the pending state, which is what lets the next press ask again as
    // question two.
    p.questions[0].answer(false);
    EXPECT_FALSE(p.page->confirmRemove());
    EXPECT_EQ(p.settings->character.get(), SpriteCharacter::cat) << "cancelling changes nothing";
    EXPECT_EQ(p.stored("hiddenCharacters"), nlohmann::json::array({"original-other"}));
    EXPECT_EQ(p.backs, 0);

    ASSERT_TRUE(p.press(removeButton));
    ASSERT_EQ(p.questions.size(), 2u);
    // A yes does three things that are checked below: it extends the hidden list, stores the dog
    // as the character, and calls the page's back action once.
    p.questions[1].answer(true);
    EXPECT_EQ(p.stored("hiddenCharacters"), nlohmann::json::array({"original-other", cat})) << "appended at the end";
    EXPECT_EQ(p.store->string("character"), "dog");
    EXPECT_EQ(p.backs, 1);
    EXPECT_TRUE(p.says("복슬복슬한 털")) << "the page shows the dog from now on";
    EXPECT_FALSE(p.says(removeButton));
}

TEST(CustomizeView, AnAnswerRemovesOnlyTheCharacterTheQuestionNamed) {
    Page p;
    p.show(SpriteCharacter::cat, catWhoseCoatIs(false));
    ASSERT_TRUE(p.press(removeButton));
    p.show(SpriteCharacter::original, tanCat);  // chosen elsewhere while the question was up
    // The question was about the cat, but an original is showing by now. The yes must neither hide
    // that original nor fall back to the dog, and the page stays open.
    p.questions.at(0).answer(true);
    EXPECT_TRUE(p.settings->hiddenCharacters.get().empty());
    EXPECT_EQ(p.settings->character.get(), SpriteCharacter::original);
    EXPECT_EQ(p.backs, 0);
}

TEST(CustomizeView, RemoveWithoutARemovableCharacterDoesNothing) {
    Page p;
    // With the key taken out first, a remove() that wrote the character again, even with the same
    // value, would be noticed.
    p.store->remove("character");
    p.page->remove();
    EXPECT_FALSE(p.store->value("character"));
    EXPECT_FALSE(p.store->value("hiddenCharacters"));
    EXPECT_EQ(p.backs, 0);
}

TEST(CustomizeView, PhotoButtonsFollowThePhotoAndTheSamplePhoto) {
    const tessel::DogProfile sampleLook = tessel::DogProfile::defaultDog();
    const tessel::DogProfile otherLook = tessel::DogProfile::presets().at(2).profile;
    // The rows with another look prove nothing if the third preset ever becomes equal to the
    // default dog, so the test stops here in that case.
    ASSERT_FALSE(otherLook == sampleLook);
    struct Case {
        const char* name;
        std::optional<std::string> bundled;
        std::optional<std::string> photo;
        tessel::DogProfile look;
        std::vector<std::string> shown, absent;
    };
    // The sample pictures the first dog: beside another look it is neither shown nor offered.
    const Case cases[] = {
        {"no photo, no sample", std::nullopt, std::nullopt, sampleLook, {"사진 넣기…"},
         {"기본 사진", "사진 바꾸기…", "사진 빼기"}},
        {"no photo, a sample", "/opt/marlo.jpg", std::nullopt, sampleLook, {"사진 넣기…", "기본 사진"}, {"사진 빼기"}},
        {"a photo", "/opt/marlo.jpg", "/home/me/dog.png", sampleLook, {"사진 바꾸기…", "사진 빼기"},
         {"사진 넣기…", "기본 사진"}},
        {"the sample, another look", "/opt/marlo.jpg", "/opt/marlo.jpg", otherLook, {"사진 넣기…"},
         {"기본 사진", "사진 바꾸기…", "사진 빼기"}},
        {"a photo, another look", "/opt/marlo.jpg", "/home/me/dog.png", otherLook, {"사진 바꾸기…", "사진 빼기"},
         {"사진 넣기…", "기본 사진"}},
    };
    for (const auto& c : cases) {
        Page p(c.bundled);
        p.settings->profile.set(c.look);
        // The look and the photo are set separately because the buttons depend on the pair: the
        // sample path counts as a photo beside the default dog but as no photo beside another
        // look.
        p.settings->photoPath.set(c.photo);
        for (const auto& label : c.shown) EXPECT_TRUE(p.says(label)) << c.name << ": " << label;
        for (const auto& label : c.absent) EXPECT_FALSE(p.says(label)) << c.name << ": " << label;
    }
}

TEST(CustomizeView, PhotoButtonsStoreThePathAndRemovingOneOutlastsTheNextStart) {
    Page p("/opt/marlo.jpg");
    // The page was built with a sample photo, so the photo is cleared first to reach the state in
    // which one can be added.
    p.settings->photoPath.set(std::nullopt);

    // photoAnswer is still unset, so the panel returns nothing; the message is recorded but the
    // stored path must not change.
    ASSERT_TRUE(p.press("사진 넣기…"));  // cancelled
    EXPECT_EQ(p.photoMessages, std::vector<std::string>{"캐릭터 사진을 골라 주세요"});
    EXPECT_EQ(p.store->string("photoPath"), "");

    p.photoAnswer = "/home/me/dog.png";
    ASSERT_TRUE(p.press("사진 넣기…"));
    EXPECT_EQ(p.store->string("photoPath"), "/home/me/dog.png");

    ASSERT_TRUE(p.press("사진 빼기"));
    EXPECT_EQ(p.store->string("photoPath"), "");
    // A second AppSettings over the same store plays the part of the next start. It is given the
    // sample again and must respect the stored choice to have no photo.
    EXPECT_FALSE(AppSettings(p.store, p.customs, "/opt/marlo.jpg").photoPath.get())
        << "the next start shows no photo rather than the sample";

    ASSERT_TRUE(p.press("기본 사진"));
    EXPECT_EQ(p.store->string("photoPath"), "/opt/marlo.jpg");
}

TEST(CustomizeView, EveryDogControlStoresTheWholeProfileUnderProfileAtOnce) {
    using tessel::DogProfile;
    // Each row pairs an action on the page with the same change made directly to a profile.
    // Comparing whole profiles also catches a control that disturbs a field other than its own.
    struct Case {
        const char* name;
        std::function<void(Page&)> act;
        std::function<void(DogProfile&)> expect;  // the change to the profile before
    };
    const Case cases[] = {
        {"ears", [](Page& p) { p.choose("귀", "긴 귀"); }, [](DogProfile& d) { d.ears = tessel::EarStyle::long_; }},
        {"tail", [](Page& p) { p.choose("꼬리", "곧은 꼬리"); }, [](DogProfile& d) { d.tail = tessel::TailStyle::straight; }},
        {"build", [](Page& p) { p.choose("체형", "허리 긴 체형"); }, [](DogProfile& d) { d.build = tessel::BodyBuild::long_; }},
        {"pattern", [](Page& p) { p.choose("무늬", "점박이"); }, [](DogProfile& d) { d.pattern = tessel::CoatPattern::spots; }},
        {"snout", [](Page& p) { hostlabels::pressSegment(p.host, "주둥이", 2); }, [](DogProfile& d) { d.snout = tessel::SnoutStyle::long_; }},
        {"fluffy", [](Page& p) { ASSERT_TRUE(p.press("복슬복슬한 털")); }, [](DogProfile& d) { d.fluffy = !d.fluffy; }},
        {"fur colour", [](Page& p) { ASSERT_TRUE(p.pickColor("털색", viewkit::Color::rgb(1, 0, 0))); },
         [](DogProfile& d) { d.baseColor = {255, 0, 0}; }},
        {"nose colour, half steps round away from zero",
         [](Page& p) { ASSERT_TRUE(p.pickColor("코색", viewkit::Color::rgb(0.5, 0, 1))); },
         [](DogProfile& d) { d.noseColor = {128, 0, 255}; }},
        {"name cleared",
         [](Page& p) {
             // The name is typed in a text editor that the host hands to the screen, so the page
             // is built first and the one recorded editor is then used in place of typing.
             p.host.rebuild();
             ASSERT_EQ(p.screen.editors.size(), 1u);
             p.screen.editors[0].set("");
         },
         [](DogProfile& d) { d.name = ""; }},
    };
    for (const auto& c : cases) {
        Page p;
        DogProfile expected = p.settings->profile.get();
        // The starting values differ from what the rows choose, for example pointy ears before
        // long ears, so that a control that did nothing would fail. The name is filled in for the
        // same reason, as one row clears it.
        expected.name = "보리";
        expected.ears = tessel::EarStyle::pointy;
        expected.tail = tessel::TailStyle::curly;
        expected.snout = tessel::SnoutStyle::short_;
        p.settings->profile.set(expected);
        // A failed ASSERT inside the action leaves only that lambda; the comparisons below still
        // run and report the row by name.
        c.act(p);
        c.expect(expected);
        EXPECT_EQ(p.settings->profile.get(), expected) << c.name;
        // Nothing is flushed or waited for between the action and this read, so the control itself
        // must have written the profile.
        EXPECT_EQ(p.stored("profile").get<DogProfile>(), expected) << c.name;
    }
}

TEST(CustomizeView, ThePatternColourIsOffWhileTheCoatIsPlain) {
    Page p;
    p.choose("무늬", "단색");
    // pickColor finds the well, but a disabled one ignores the click and no chooser opens, so the
    // result is false. Choosing a pattern turns the same well on again.
    EXPECT_FALSE(p.pickColor("무늬색", viewkit::Color::rgb(1, 1, 1))) << "disabled at once";
    p.choose("무늬", "흰 양말");
    EXPECT_TRUE(p.pickColor("무늬색", viewkit::Color::rgb(1, 1, 1)));
    EXPECT_EQ(p.settings->profile.get().secondaryColor, tessel::RGBColor(255, 255, 255));
}

TEST(CustomizeView, MenusListEveryCaseInOrderWithTheCurrentOneChecked) {
    Page p;
    auto profile = p.settings->profile.get();
    profile.ears = tessel::EarStyle::folded;
    profile.pattern = tessel::CoatPattern::mask;
    p.settings->profile.set(profile);
    struct Case {
        const char* picker;
        std::vector<std::string> items;
        const char* checked;
    };
    const Case cases[] = {
        {"귀", {"쫑긋 귀", "늘어진 귀", "접힌 귀", "긴 귀"}, "접힌 귀"},
        {"무늬", {"단색", "얼굴 마스크", "등 안장 무늬", "흰 가슴", "흰 양말", "점박이"}, "얼굴 마스크"},
    };
    for (const auto& c : cases) {
        // The menu of the previous row would otherwise remain and could pass for the new one if
        // the press opened nothing.
        p.screen.menu.clear();
        ASSERT_TRUE(p.press(c.picker));
        std::vector<std::string> titles, checked;
        for (const auto& item : p.screen.menu) {
            titles.push_back(item.title);
            if (item.checked) checked.push_back(item.title);
        }
        EXPECT_EQ(titles, c.items) << c.picker;
        // Comparing against a list of one also fails when two items are checked or none is.
        EXPECT_EQ(checked, std::vector<std::string>{c.checked}) << c.picker;
    }
}

TEST(CustomizeView, TheFirstCatColourStoresTheWholeBuiltInLookAndTheResetForgetsIt) {
    Page p;
    const std::string cat = catWhoseCoatIs(false);
    const tessel::CatProfile builtIn = *CustomizeView::breed(cat);
    p.show(SpriteCharacter::cat, cat);
    EXPECT_EQ(p.valueOf("눈색"), builtIn.eyeColor.hex());
    // The press returns true because the button exists, even though it is disabled; the missing
    // key is what shows that it did nothing.
    ASSERT_TRUE(p.press("기본 색으로"));
    EXPECT_FALSE(p.store->data("catLooks")) << "disabled while there is nothing to reset";

    ASSERT_TRUE(p.pickColor("눈색", viewkit::Color::rgb(0, 1, 0)));
    tessel::CatProfile expected = builtIn;
    expected.eyeColor = {0, 255, 0};
    // Only the eye colour was picked, yet the entry holds the full built-in profile with that one
    // field changed, keyed by the cat's id.
    EXPECT_EQ(p.stored("catLooks"), nlohmann::json({{cat, expected}}));
    EXPECT_EQ(p.valueOf("눈색"), "#00FF00");

    ASSERT_TRUE(p.pickColor("코색", viewkit::Color::rgb(0, 0, 1)));
    expected.noseColor = {0, 0, 255};
    EXPECT_EQ(p.stored("catLooks"), nlohmann::json({{cat, expected}})) << "later changes edit the stored look";

    ASSERT_TRUE(p.press("기본 색으로"));
    // Resetting takes out the cat's entry but leaves an empty object under the key, so the key is
    // removed by hand before the disabled button is tried once more.
    EXPECT_EQ(p.stored("catLooks"), nlohmann::json::object());
    EXPECT_EQ(p.valueOf("눈색"), builtIn.eyeColor.hex());
    p.store->remove("catLooks");
    ASSERT_TRUE(p.press("기본 색으로"));
    EXPECT_FALSE(p.store->data("catLooks")) << "disabled again";
}

TEST(CustomizeView, ACatWithAPlainCoatHasNoPatternColour) {
    Page p;
    // The pattern well follows the cat's own coat here: solid turns it off, while the point colour
    // next to it still takes a colour.
    p.show(SpriteCharacter::cat, catWhoseCoatIs(true));
    EXPECT_FALSE(p.pickColor("무늬색", viewkit::Color::rgb(1, 1, 1)));
    EXPECT_TRUE(p.pickColor("포인트색", viewkit::Color::rgb(1, 1, 1)));
}

TEST(CustomizeView, ACatWithNoLookToChangeShowsGreyWellsThatTakeNoColour) {
    // A cat whose id has no look behind it, so the page has nothing to read colours from and
    // nothing to copy when one is picked.
    struct Stray final : AnimatedCharacter {
        std::string id() const override { return "cat-stray"; }
        std::string displayName() const override { return "길냥이"; }
        SpriteFrames frames(tessel::DogPose) const override { return {}; }
        std::optional<SpriteFrames> frames(tessel::ExtraMotion) const override { return std::nullopt; }
        PointSize imageSize() const override { return {34, 20}; }
    };
    Page p;
    const Stray stray;
    // This second host shows the cat options alone, for a character that the settings never
    // select. It shares the screen and the dialogs of p, so p.chooser would still record a well
    // that opened.
    viewkit::ViewHost host([&] { return p.page->catOptions(stray); });
    host.setScreenServices(&p.screen);
    host.setSize({400, 800});
    hostlabels::labels(host);
    for (const auto& item : host.accessibleItems()) {
        if (item.info.label == "털색" || item.info.label == "코색") {
            EXPECT_EQ(item.info.value, "#808080");
        }
    }
    for (const char* well : {"털색", "무늬색", "포인트색", "눈색", "코색"}) {
        p.chooser.reset();
        ASSERT_TRUE(hostlabels::press(host, well)) << well;
        EXPECT_FALSE(p.chooser) << well << " is off";
    }
    // Goes around the disabled wells and sets the colour through the binding itself, which must
    // also refuse to store it.
    p.page->catColor("cat-stray", &tessel::CatProfile::baseColor).set(viewkit::Color::rgb(1, 0, 0));
    EXPECT_FALSE(p.store->data("catLooks")) << "a colour with no look to go into is not stored";
}

TEST(CustomizeView, TheTanCatShowsItsFivePartsOnTwoLines) {
    Page p;
    p.show(SpriteCharacter::original, tanCat);
    const char* parts[] = {"털색", "모자색", "후드티색", "바지색", "보드색"};
    std::vector<QRectF> frames;
    for (const char* part : parts) frames.push_back(p.frameOf(part));
    // Wells 1 and 2 share the first line with well 0; wells 3 and 4 form the second line, starting
    // at the same left edge.
    for (int i : {1, 2}) EXPECT_EQ(frames[i].top(), frames[0].top()) << parts[i];
    EXPECT_GT(frames[1].left(), frames[0].left());
    EXPECT_GT(frames[2].left(), frames[1].left());
    EXPECT_GT(frames[3].top(), frames[0].bottom()) << "the fourth well starts the second line";
    EXPECT_EQ(frames[4].top(), frames[3].top());
    EXPECT_EQ(frames[3].left(), frames[0].left());
}

TEST(CustomizeView, AnOriginalsPartColourStoresOnlyThatPartAndTheResetForgetsTheCharacter) {
    Page p;
    // Colours of another original are there from the start, to prove that neither the pick nor the
    // reset below touches them.
    p.settings->characterColors.set({{"original-other", {{"fur", {1, 2, 3}}}}});
    p.show(SpriteCharacter::original, tanCat);
    const std::string furBefore = p.valueOf("털색");
    EXPECT_NE(furBefore, "#808080") << "drawn from the palette";

    ASSERT_TRUE(p.pickColor("모자색", viewkit::Color::rgb(0, 0, 1)));
    const nlohmann::json blue = tessel::RGBColor(0, 0, 255);
    // Unlike a cat's look, only the picked part is stored, so the fur of the tan cat has no entry
    // and keeps showing its palette colour.
    EXPECT_EQ(p.stored("characterColors"),
              nlohmann::json({{"original-other", {{"fur", tessel::RGBColor(1, 2, 3)}}}, {tanCat, {{"cap", blue}}}}));
    EXPECT_EQ(p.valueOf("모자색"), "#0000FF");
    EXPECT_EQ(p.valueOf("털색"), furBefore);

    ASSERT_TRUE(p.press("기본 색으로"));
    // The tan cat's whole entry is gone, not just emptied, and the other original's is left as it
    // was.
    EXPECT_EQ(p.stored("characterColors"), nlohmann::json({{"original-other", {{"fur", tessel::RGBColor(1, 2, 3)}}}}));
    EXPECT_NE(p.valueOf("모자색"), "#0000FF");
    p.store->remove("characterColors");
    ASSERT_TRUE(p.press("기본 색으로"));
    EXPECT_FALSE(p.store->data("characterColors")) << "disabled again";
}
