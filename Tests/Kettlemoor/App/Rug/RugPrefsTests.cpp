/*
 * Checks how rug preferences are stored as JSON and read back, how the finish is derived from the
 * shape, and which faces and colours a user is offered. Reading is lenient field by field: a bad
 * value falls back to its default, except that a wrong type for "on" discards the whole record.
 * Writing uses a fixed key order and leaves out fields that are not set, so the text can be
 * compared exactly. The offers depend on gifts kept in a settings store, on the current choice
 * and, for the photo face, on whether a photo exists.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Kettlemoor/App/Rug/RugPrefs.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;
using platform::SettingsValue;

namespace {

// Preferences are stored as raw bytes, not as a text value. The same JSON given as a text value is
// treated as if nothing were stored.
SettingsValue jsonData(std::string_view text) { return SettingsValue::Data(text.begin(), text.end()); }

// Starts from the defaults and applies the change, so each expected value names only the fields
// that differ from them.
RugPrefs with(auto change) {
    RugPrefs prefs;
    change(prefs);
    return prefs;
}

}  // namespace

TEST(RugPrefs, StoredValuesDecodeFieldByField) {
    struct Case {
        const char* name;
        std::optional<SettingsValue> stored;
        RugPrefs expected;
    };
    // Damaged JSON, a value that is no object and bytes that are not UTF-8 give plain defaults. A
    // text or a number for "on" does too, even when the other fields are valid, whereas null
    // counts as false and lets them through. Any other field with a wrong type or an unknown name
    // loses only itself. The home needs two leading numbers: [0.5] is ignored, [0.5,0.5,9] is cut
    // to its first two, and [1,0] shows that integers are accepted.
    const Case cases[] = {
        {"nothing stored", std::nullopt, RugPrefs{}},
        {"not a data value", SettingsValue("{\"on\":true}"), RugPrefs{}},
        {"not JSON", jsonData("{on: true"), RugPrefs{}},
        {"not an object", jsonData("[true]"), RugPrefs{}},
        {"bytes that are no UTF-8", jsonData("{\"on\":true,\"character\":\"\xff\"}"), RugPrefs{}},
        {"only on", jsonData(R"({"on":true})"), with([](RugPrefs& p) { p.on = true; })},
        {"on as a text rejects everything", jsonData(R"({"on":"true","size":"huge"})"), RugPrefs{}},
        {"on as a number rejects everything", jsonData(R"({"on":1,"face":"dots"})"), RugPrefs{}},
        {"on null is off, the rest survives", jsonData(R"({"on":null,"size":"huge"})"),
         with([](RugPrefs& p) { p.size = RugSize::huge; })},
        {"an unknown face keeps its default", jsonData(R"({"on":true,"size":"huge","face":"plaid"})"),
         with([](RugPrefs& p) {
             p.on = true;
             p.size = RugSize::huge;
         })},
        {"wrong types keep their defaults",
         jsonData(R"({"on":true,"softness":3,"face":["dots"],"color":{},"size":true,"shape":"round","finish":1,)"
              R"("character":7,"home":"middle"})"),
         with([](RugPrefs& p) { p.on = true; })},
        {"a short home keeps the default, the rest is read", jsonData(R"({"on":true,"home":[0.5],"color":"mint"})"),
         with([](RugPrefs& p) {
             p.on = true;
             p.color = FocusTheme::mint;
         })},
        {"a home beginning with a text", jsonData(R"({"home":["0.5",0.5]})"), RugPrefs{}},
        {"elements after the first two are ignored", jsonData(R"({"home":[0.5,0.5,9]})"),
         with([](RugPrefs& p) { p.home = {0.5, 0.5}; })},
        {"whole numbers are numbers", jsonData(R"({"home":[1,0]})"), with([](RugPrefs& p) { p.home = {1, 0}; })},
        {"null finish follows the shape", jsonData(R"({"shape":"character","finish":null})"),
         with([](RugPrefs& p) { p.shape = RugShape::character; })},
        {"every field",
         jsonData(" { \"character\" : \"bori\", \"finish\":\"real\", \"home\":[0.1,0.9], \"shape\":\"character\", "
              "\"size\":\"small\", \"color\":\"cocoa\", \"face\":\"photo\", \"softness\":\"floppy\", "
              "\"on\":false, \"extra\":{\"x\":1} } "),
         with([](RugPrefs& p) {
             // The keys above come in a different order, with spaces and an unknown "extra"
             // object, none of which may affect the result.
             p.softness = RugSoftness::floppy;
             p.face = RugFace::photo;
             p.color = FocusTheme::cocoa;
             p.size = RugSize::small;
             p.shape = RugShape::character;
             p.finish = RugFinish::real;
             p.character = "bori";
             p.home = {0.1, 0.9};
         })},
    };
    // stored() takes an optional and falls back to the defaults on every failure listed here, so
    // its callers need no error handling.
    for (const auto& c : cases) EXPECT_EQ(RugPrefs::stored(c.stored), c.expected) << c.name;
}

TEST(RugPrefs, DecodingRejectsOnlyANonObjectOrANonBooleanOn) {
    // The three entry points differ in how they fail: decoded() throws a JSON exception,
    // fromData() returns an empty optional, and stored() hides both behind the defaults.
    EXPECT_THROW(RugPrefs::decoded(R"({"on":"yes"})"), nlohmann::json::exception);
    EXPECT_THROW(RugPrefs::decoded("3"), nlohmann::json::exception);
    EXPECT_NO_THROW(RugPrefs::decoded(R"({"on":false,"face":17})"));
    // Zero is still a number and not a boolean, so it is refused like any other wrong type for
    // "on".
    const std::string_view numberOn = R"({"on":0})";
    EXPECT_FALSE(RugPrefs::fromData(SettingsValue::Data(numberOn.begin(), numberOn.end())));
}

TEST(RugPrefs, EncodesCompactlyInTheWritersKeyOrder) {
    // The finish and the character are unset by default and therefore missing from the text, while
    // the full record below writes them between the shape and the home. A changed key order would
    // fail here although the JSON meant the same.
    EXPECT_EQ(RugPrefs{}.encoded(),
              R"({"on":false,"softness":"normal","face":"character","color":"strawberry","size":"normal",)"
              R"("shape":"rect","home":[0.24,0.3]})");
    const RugPrefs full = with([](RugPrefs& p) {
        p.on = true;
        p.softness = RugSoftness::stiff;
        p.face = RugFace::rainbow;
        p.color = FocusTheme::sky;
        p.size = RugSize::huge;
        p.shape = RugShape::character;
        p.finish = RugFinish::plain;
        p.character = "neko-hd";
        p.home = {0.5, 0.125};
    });
    EXPECT_EQ(full.encoded(),
              R"({"on":true,"softness":"stiff","face":"rainbow","color":"sky","size":"huge","shape":"character",)"
              R"("finish":"plain","character":"neko-hd","home":[0.5,0.125]})");
}

TEST(RugPrefs, EveryValueSurvivesTheRoundTrip) {
    for (RugFace face : tessel::allCases<RugFace>()) {
        for (FocusTheme color : tessel::allCases<FocusTheme>()) {
            const RugPrefs prefs = with([&](RugPrefs& p) {
                // The other fields are derived from the indices of the face and the colour, so the
                // two loops vary them all without a loop for each. The remainders 4 and 3 must not
                // exceed the number of sizes and softnesses, or the lookup would run past the
                // list.
                p.on = color == FocusTheme::mint;
                p.face = face;
                p.color = color;
                p.size = tessel::allCases<RugSize>()[static_cast<int>(color) % 4];
                p.softness = tessel::allCases<RugSoftness>()[static_cast<int>(face) % 3];
                p.shape = static_cast<int>(face) % 2 ? RugShape::character : RugShape::rect;
                // A colour index with remainder 0 leaves both optional fields unset, 1 sets the
                // finish and 2 the character, so each absence is tested as well. The Korean id
                // makes sure text outside ASCII survives.
                if (static_cast<int>(color) % 3 == 1) p.finish = RugFinish::real;
                if (static_cast<int>(color) % 3 == 2) p.character = "한글-id";
                // One third and multiples of 0.1 have no exact binary form. Comparing for equality
                // demands that enough digits are written to read back the very same double.
                p.home = {0.1 * static_cast<int>(face), 1.0 / 3};
            });
            EXPECT_EQ(RugPrefs::decoded(prefs.encoded()), prefs) << prefs.encoded();
        }
    }
}

TEST(RugPrefs, LookFollowsTheShapeUntilAFinishIsStored) {
    // A null finish is the same as none, so the look is worked out from the shape at each call and
    // changes when the shape does.
    RugPrefs prefs = RugPrefs::decoded(R"({"shape":"character","finish":null})");
    EXPECT_FALSE(prefs.finish);
    EXPECT_EQ(prefs.look(), RugFinish::real);
    prefs.shape = RugShape::rect;
    EXPECT_EQ(prefs.look(), RugFinish::plain);

    prefs.shape = RugShape::character;
    // Plain is the opposite of what a character shape gives by itself. Once set, it wins over the
    // shape and is written out, so the choice survives reading back.
    prefs.setLook(RugFinish::plain);
    EXPECT_EQ(prefs.look(), RugFinish::plain);
    EXPECT_NE(prefs.encoded().find(R"("finish":"plain")"), std::string::npos);
    EXPECT_EQ(RugPrefs::decoded(prefs.encoded()).look(), RugFinish::plain);
}

TEST(RugPrefs, OptionsCarryTheirMenuTitlesAndMeasures) {
    EXPECT_EQ(label(RugFace::stars), "별빛");
    EXPECT_EQ(label(RugFace::photo), "내 이미지");
    EXPECT_EQ(label(RugSize::huge), "아주 크게");
    EXPECT_EQ(label(RugSoftness::floppy), "흐물");
    // Indexed by the enum value, so the sizes must keep their order from the narrowest spacing to
    // the widest.
    const double spacings[] = {12, 17, 25, 34};
    for (RugSize size : tessel::allCases<RugSize>()) {
        EXPECT_EQ(spacing(size), spacings[static_cast<int>(size)]) << rawValue(size);
    }
    EXPECT_EQ(bendStiffness(RugSoftness::stiff), 0.9);
    EXPECT_EQ(bendStiffness(RugSoftness::normal), 0.4);
    EXPECT_EQ(bendStiffness(RugSoftness::floppy), 0.08);
}

TEST(RugPrefs, OfferedFacesHideLockedGiftsAndAMissingPhoto) {
    using F = RugFace;
    auto store = std::make_shared<platform::MemorySettingsStore>();
    // The second argument opens every gift when true; otherwise the gifts come from the store.
    // Both objects must outlive the cases below, which hold references to them.
    const SponsorGifts closed(store, false);
    const SponsorGifts open(store, true);
    struct Case {
        const char* name;
        const SponsorGifts& gifts;
        std::optional<F> current;
        bool hasPhoto;
        std::vector<F> expected;
    };
    // Hearts, stars and rainbow need a gift, the other patterns do not. A locked face is still
    // offered while it is the current one, so the menu can show the present choice. The photo
    // appears when one is saved or when it is current. Faces keep their fixed order: current stars
    // follow dots instead of moving to the front.
    const Case cases[] = {
        {"all open, no photo", open, F::character, false,
         {F::character, F::pattern, F::stripes, F::check, F::dots, F::hearts, F::stars, F::rainbow}},
        {"all open, photo saved", open, std::nullopt, true,
         {F::character, F::pattern, F::stripes, F::check, F::dots, F::hearts, F::stars, F::rainbow, F::photo}},
        {"photo is current", open, F::photo, false,
         {F::character, F::pattern, F::stripes, F::check, F::dots, F::hearts, F::stars, F::rainbow, F::photo}},
        {"nothing open, stars current", closed, F::stars, false,
         {F::character, F::pattern, F::stripes, F::check, F::dots, F::stars}},
        {"nothing open, photo saved", closed, std::nullopt, true,
         {F::character, F::pattern, F::stripes, F::check, F::dots, F::photo}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(offeredFaces(c.current, c.hasPhoto, c.gifts), c.expected) << c.name;
    }

    // The store is changed after closed was built, and the next offer already reflects it. Of the
    // four entries only rugRainbow opens a face; the number, the unrelated text and the colour
    // gift are passed over without spoiling the list.
    store->set(SponsorGifts::settingsKey, jsonData(R"(["rugRainbow","confetti",3,"peach"])"));
    EXPECT_EQ(offeredFaces(std::nullopt, false, closed),
              (std::vector<F>{F::character, F::pattern, F::stripes, F::check, F::dots, F::rainbow}));
}

TEST(GiftChoice, ColoursNeedTheirGiftUnlessCurrent) {
    using T = FocusTheme;
    auto store = std::make_shared<platform::MemorySettingsStore>();
    const SponsorGifts gifts(store, false);
    const std::vector<T> free{T::lavender, T::strawberry, T::mint, T::lemon, T::sky};
    EXPECT_EQ(offered<T>(std::nullopt, gifts), free);
    // Peach needs a gift but stays on offer because it is the current colour. Once cocoa is opened
    // below, both appear, and cocoa takes its fixed place after peach.
    EXPECT_EQ(offered<T>(T::peach, gifts),
              (std::vector<T>{T::lavender, T::strawberry, T::mint, T::lemon, T::sky, T::peach}));
    store->set(SponsorGifts::settingsKey, jsonData(R"(["cocoa"])"));
    EXPECT_EQ(offered<T>(T::peach, gifts),
              (std::vector<T>{T::lavender, T::strawberry, T::mint, T::lemon, T::sky, T::peach, T::cocoa}));
    EXPECT_EQ(offered<T>(std::nullopt, SponsorGifts(store, true)).size(), 7u);
    EXPECT_EQ(label(T::strawberry), "딸기우유");
    EXPECT_EQ(tessel::fromRawValue<T>(std::string("cocoa")), T::cocoa);
    // Raw names are matched with their case, so a capital letter gives no value instead of a near
    // match.
    EXPECT_FALSE(tessel::fromRawValue<T>(std::string("Cocoa")));
}
