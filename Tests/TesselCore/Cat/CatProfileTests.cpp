/*
 * Checks that a cat profile survives the trip to JSON and back, that one bad field rejects the
 * whole profile, and that the built-in presets have fixed ids in a fixed order. Most tests start
 * from one valid JSON object and change a single thing in it. Traits have three cases to keep
 * apart: absent, an empty list, and a list whose order counts.
 */
#include "TesselCore/Cat/CatProfile.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

using nlohmann::json;

// A complete profile with 12 known keys, one unknown key, "extra", and no traits. Each call parses
// a new object, so a test can edit its copy freely.
json tabbyJSON() {
    return json::parse(R"({
        "name": "나비", "ears": "pointy", "tail": "long", "coat": "tabby", "build": "medium",
        "fluffy": false, "shortLegs": true,
        "baseColor": {"r": 1, "g": 2, "b": 3}, "secondaryColor": {"r": 4, "g": 5, "b": 6},
        "accentColor": {"r": 7, "g": 8, "b": 9}, "eyeColor": {"r": 10, "g": 11, "b": 12},
        "noseColor": {"r": 13, "g": 14, "b": 15}, "extra": [1, 2]
    })");
}

// Reading ignores the unknown key, and writing produces the known ones alone. Absent traits are
// left out of the output instead of being written as null.
TEST(CatProfile, ReadsAndWritesItsJSONForm) {
    const CatProfile cat = tabbyJSON().get<CatProfile>();
    EXPECT_EQ(cat.name, "나비");
    // The enumerators end in an underscore because long and short are C++ keywords; the JSON text
    // has no underscore.
    EXPECT_EQ(cat.tail, CatTail::long_);
    EXPECT_EQ(cat.coat, CatCoat::tabby);
    EXPECT_TRUE(cat.shortLegs);
    EXPECT_EQ(cat.noseColor, RGBColor(13, 14, 15));
    EXPECT_FALSE(cat.traits.has_value());

    const json written = cat;
    EXPECT_FALSE(written.contains("traits"));
    EXPECT_FALSE(written.contains("extra"));
    // Seven plain fields and five colours make 12, so an added or dropped key fails here even if
    // its name is not checked.
    EXPECT_EQ(written.size(), 12u);
    EXPECT_EQ(written.get<CatProfile>(), cat);
}

// A missing key and null both read as nullopt, while [] reads as a list with no entries. The two
// compare unequal, although has() answers false for the empty list just as for one without the
// trait.
TEST(CatProfile, AbsentTraitsDifferFromAnEmptyList) {
    json nullTraits = tabbyJSON();
    nullTraits["traits"] = nullptr;
    EXPECT_FALSE(nullTraits.get<CatProfile>().traits.has_value());

    json emptyTraits = tabbyJSON();
    emptyTraits["traits"] = json::array();
    const CatProfile empty = emptyTraits.get<CatProfile>();
    ASSERT_TRUE(empty.traits.has_value());
    EXPECT_TRUE(empty.traits->empty());
    // Parentheses matter here: json{empty} with braces could wrap the value in an array instead of
    // converting it.
    EXPECT_EQ(json(empty)["traits"], json::array());
    EXPECT_NE(empty, tabbyJSON().get<CatProfile>());
    EXPECT_FALSE(empty.has(CatTrait::chubby));
}

// The edits cover wrong types, missing and null fields, unknown names and a colour channel past
// 255. Nothing is converted to fit: 1 is not a flag, "false" is not a flag, and "Pointy" is not
// "pointy".
TEST(CatProfile, AnyBadFieldFailsTheWholeProfile) {
    struct Case {
        const char* what;
        void (*edit)(json&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. In the
    // trait case the braces make a JSON array of two strings, and the valid "chubby" does not save
    // the list.
    const Case cases[] = {
        {"unknown coat", [](json& j) { j["coat"] = "striped"; }},
        {"missing noseColor", [](json& j) { j.erase("noseColor"); }},
        {"null name", [](json& j) { j["name"] = nullptr; }},
        {"number as name", [](json& j) { j["name"] = 3; }},
        {"text as flag", [](json& j) { j["fluffy"] = "false"; }},
        {"number as flag", [](json& j) { j["shortLegs"] = 1; }},
        {"capitalised ears", [](json& j) { j["ears"] = "Pointy"; }},
        {"bad colour", [](json& j) { j["eyeColor"]["g"] = 256; }},
        {"one unknown trait", [](json& j) { j["traits"] = {"chubby", "sleepy"}; }},
        {"traits not a list", [](json& j) { j["traits"] = "chubby"; }},
        {"not an object", [](json& j) { j = json::array(); }},
    };
    for (const Case& c : cases) {
        json j = tabbyJSON();
        c.edit(j);
        // json::exception is the common base of the library's errors, so a type error, a missing
        // key and an unknown name may throw different classes.
        EXPECT_THROW(j.get<CatProfile>(), json::exception) << c.what;
    }
}

// Equality compares the lists entry by entry, so the same two traits in another order make a
// different profile. has() searches the list and does not depend on the order.
TEST(CatProfile, TraitOrderCountsInEquality) {
    CatProfile a = CatProfile::defaultCat();
    CatProfile b = a;
    a.traits = std::vector{CatTrait::chubby, CatTrait::flatFace};
    b.traits = std::vector{CatTrait::flatFace, CatTrait::chubby};
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.has(CatTrait::flatFace));
    EXPECT_FALSE(a.has(CatTrait::lynxTufts));
}

TEST(CatProfile, PresetsAreTheTwelveBuiltInCats) {
    const auto& presets = CatProfile::presets();
    const std::vector<std::string> ids{"korean-shorthair", "cheese-tabby", "calico",        "tuxedo",
                                       "russian-blue",     "persian",      "siamese",       "munchkin",
                                       "scottish-fold",    "norwegian-forest", "british-shorthair", "black-cat"};
    // Guards the loop and the fixed indexes further down, which rely on this order.
    ASSERT_EQ(presets.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(presets[i].id, ids[i]);
        EXPECT_EQ(presets[i].name, presets[i].profile.name) << ids[i];
        // Takes each preset through JSON and back, which covers the combinations of enums, traits
        // and non-ASCII names that the presets use.
        EXPECT_EQ(json(presets[i].profile).get<CatProfile>(), presets[i].profile) << ids[i];
    }
    EXPECT_EQ(CatProfile::defaultCat(), presets[0].profile);
    EXPECT_EQ(presets[0].name, "코리안 숏헤어(고등어)");

    // By the id list above, index 10 is british-shorthair, 7 is munchkin, 8 is scottish-fold and
    // 11 is black-cat. Inserting a preset earlier would shift them all.
    const CatProfile& british = presets[10].profile;
    EXPECT_TRUE(british.has(CatTrait::chubby));
    EXPECT_EQ(british.tail, CatTail::short_);
    EXPECT_EQ(british.baseColor, RGBColor(0x7C, 0x86, 0x96));
    EXPECT_EQ(presets[7].profile.shortLegs, true);
    EXPECT_EQ(presets[8].profile.ears, CatEars::folded);
    EXPECT_FALSE(presets[11].profile.traits.has_value());
}

}  // namespace
}  // namespace tessel
