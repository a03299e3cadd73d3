/*
 * Pins down the model values and their stored forms: the pose chosen for a CPU load, the raw
 * values of the enums, and the JSON of poses, colours and dog profiles. Two ways of failing run
 * through it: fromRawValue answers nullopt and RGBColor::fromHex falls back to grey, whereas
 * reading from JSON throws json::exception. The profile tests start from the default dog's JSON
 * and alter a copy of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "TesselCore/Dog/DogPresets.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Models.hpp"

namespace tessel {
namespace {

using nlohmann::json;

TEST(DogPose, ForCPUPicksThePoseByLoad) {
    struct Case {
        double load;
        DogPose pose;
    };
    // A threshold belongs to the pose above it: 0.049 is lying, 0.05 already slowWalk. Finite
    // loads outside 0 to 1 take the nearest end, but infinity gives lying where 2.0 gives
    // exhausted, so non-finite loads must be told apart from merely large ones.
    const Case cases[] = {
        {0.0, DogPose::lying},      {0.049, DogPose::lying},    {0.05, DogPose::slowWalk}, {0.149, DogPose::slowWalk},
        {0.15, DogPose::walk},      {0.29, DogPose::walk},      {0.30, DogPose::fastWalk}, {0.45, DogPose::run},
        {0.65, DogPose::sprint},    {0.849, DogPose::sprint},   {0.85, DogPose::exhausted}, {-1.0, DogPose::lying},
        {2.0, DogPose::exhausted},  {NAN, DogPose::lying},      {INFINITY, DogPose::lying},
    };
    for (const Case& c : cases) EXPECT_EQ(forCPU(c.load), c.pose) << "load " << c.load;
}

TEST(DogPose, RawValuesAreTheOrderOfAllCases) {
    // Counts along with the list, so a reordered, skipped or repeated raw value fails at once. It
    // ends as the number of poses, which makes 7 the first value past the end.
    int expected = 0;
    for (DogPose pose : allCases<DogPose>()) {
        EXPECT_EQ(rawValue(pose), expected);
        EXPECT_EQ(fromRawValue<DogPose>(expected), pose);
        ++expected;
    }
    EXPECT_EQ(expected, 7);
    EXPECT_EQ(fromRawValue<DogPose>(7), std::nullopt);
    EXPECT_EQ(fromRawValue<DogPose>(-1), std::nullopt);
}

TEST(DogPose, JsonFormIsTheIntegerRawValue) {
    EXPECT_EQ(json(DogPose::sprint), json(5));
    EXPECT_EQ(json(0).get<DogPose>(), DogPose::lying);
    // The number fromRawValue turns into nullopt is an error here, and 1.5 must not be cut down to
    // 1.
    EXPECT_THROW(json(7).get<DogPose>(), json::exception);
    EXPECT_THROW(json("lying").get<DogPose>(), json::exception);
    EXPECT_THROW(json(1.5).get<DogPose>(), json::exception);
}

TEST(DogPose, LabelsAreTheKoreanTextsWithoutATranslation) {
    // The labels follow the language held by the shared Localizer, which this test reads but does
    // not set; under another language the Korean texts would not match.
    if (Localizer::shared().language() != Language::korean) GTEST_SKIP() << "the user's language is not Korean";
    EXPECT_EQ(label(DogPose::lying), "쿨쿨 자는 중");
    EXPECT_EQ(label(DogPose::exhausted), "헉헉 땀 뻘뻘");
    EXPECT_EQ(label(ExtraMotion::hungry), "배고파서 먹을 걸 찾는 중");
    EXPECT_EQ(label(ExtraMotion::special), "특수 기술!");
}

TEST(RawEnums, ReadOnlyTheirExactRawText) {
    // long and short are C++ keywords, hence the underscore in the enumerators; the raw text has
    // none. Matching is case-sensitive, so "Pointy" and "whitechest" find nothing.
    EXPECT_EQ(fromRawValue<EarStyle>(std::string_view("long")), EarStyle::long_);
    EXPECT_EQ(fromRawValue<EarStyle>(std::string_view("Pointy")), std::nullopt);
    EXPECT_EQ(fromRawValue<TailStyle>(std::string_view("short")), TailStyle::short_);
    EXPECT_EQ(fromRawValue<SnoutStyle>(std::string_view("long")), SnoutStyle::long_);
    EXPECT_EQ(fromRawValue<BodyBuild>(std::string_view("long")), BodyBuild::long_);
    EXPECT_EQ(fromRawValue<CoatPattern>(std::string_view("whiteChest")), CoatPattern::whiteChest);
    EXPECT_EQ(fromRawValue<CoatPattern>(std::string_view("whitechest")), std::nullopt);
    EXPECT_EQ(fromRawValue<SpriteCharacter>(std::string_view("original")), SpriteCharacter::original);
    EXPECT_EQ(fromRawValue<ExtraMotion>(std::string_view("eat")), ExtraMotion::eat);
    EXPECT_EQ(fromRawValue<ExtraMotion>(std::string_view("")), std::nullopt);
}

TEST(ExactInteger, ReadsWholeNumbersOnlyWithinTheSignedRange) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // A value counts by its size, not its spelling, so 3.0 reads as 3. 9223372036854775808 is one
    // past the signed maximum and must be refused, not wrapped to a negative number. The minimum
    // comes from numeric_limits because its digits without the minus sign do not fit a signed
    // 64-bit literal.
    const Case cases[] = {
        {"3", 3},
        {"3.0", 3},
        {"-7", -7},
        {"9223372036854775807", 9223372036854775807LL},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"3.5", std::nullopt},
        {"\"3\"", std::nullopt},
        {"1e300", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsing from text lets the library choose the stored kind: unsigned for 3, signed for
        // -7, floating point for 3.0. exactInteger has to handle all three.
        const json value = json::parse(c.text);
        if (c.value) {
            EXPECT_EQ(exactInteger(value), *c.value);
        } else {
            EXPECT_THROW(exactInteger(value), json::exception);
        }
    }
}

TEST(RGBColor, ReadsHexTextOrGivesGrey) {
    const RGBColor orange{255, 136, 0};
    const RGBColor grey{128, 128, 128};
    struct Case {
        std::string text;
        RGBColor color;
    };
    // Spaces and # are stripped from both ends, but tabs and newlines are not, and exactly six
    // characters must remain. A sign may be one of them: "+12345" is 0x012345, giving 1, 35, 69.
    // "-00000" is zero and therefore black, while "-00001" is negative and gives grey.
    const Case cases[] = {
        {"#ff8800", orange},   {"FF8800", orange},   {"  ##FF8800# ", orange}, {"#FF880", grey},
        {"#FF88000", grey},    {"", grey},           {"#", grey},              {"GG0000", grey},
        {"0x1234", grey},      {"FF 800", grey},     {"+12345", {1, 35, 69}},  {"-00000", {0, 0, 0}},
        {"-00001", grey},      {"\t#FF8800", grey},  {"#FF8800\n", grey},      {"++1234", grey},
    };
    for (const Case& c : cases) EXPECT_EQ(RGBColor::fromHex(c.text), c.color) << '"' << c.text << '"';
}

TEST(RGBColor, WritesUpperCaseHex) {
    EXPECT_EQ(RGBColor::fromHex("#ff8800").hex(), "#FF8800");
    // Each channel takes two digits, so 1 is written 01.
    EXPECT_EQ(RGBColor(1, 35, 69).hex(), "#012345");
}

TEST(RGBColor, JsonIsAnObjectOfThreeBytes) {
    EXPECT_EQ(json(RGBColor(1, 2, 3)), json::parse(R"({"r":1,"g":2,"b":3})"));
    EXPECT_EQ(json::parse(R"({"r":255,"g":0,"b":7,"a":1})").get<RGBColor>(), RGBColor(255, 0, 7));
    // 256 and -1 must be refused, not wrapped to 0 and 255. An additional key such as "a" above
    // does no harm, but a missing one fails.
    for (const char* bad : {R"({"r":256,"g":0,"b":0})", R"({"r":-1,"g":0,"b":0})", R"({"g":0,"b":0})",
                            R"({"r":"1","g":0,"b":0})", R"({"r":1.5,"g":0,"b":0})", R"([1,2,3])"}) {
        EXPECT_THROW(json::parse(bad).get<RGBColor>(), json::exception) << bad;
    }
}

// Goes through text to turn the ordered form into plain json. Each call returns its own object, so
// a test can change it freely.
json defaultDogJson() { return json::parse(nlohmann::ordered_json(DogProfile::defaultDog()).dump()); }

TEST(DogProfile, WritesItsTenKeysInFieldOrder) {
    // ordered_json keeps the order in which keys are written; plain json would sort them and hide
    // the field order.
    const nlohmann::ordered_json written = DogProfile::defaultDog();
    EXPECT_EQ(written.dump(),
              R"({"name":"마를로","ears":"floppy","tail":"fluffy","snout":"short","build":"small","fluffy":true,)"
              R"("pattern":"whiteChest","baseColor":{"r":216,"g":178,"b":144},)"
              R"("secondaryColor":{"r":245,"g":237,"b":230},"noseColor":{"r":59,"g":44,"b":38}})");
}

TEST(DogProfile, ReadsBackWhatItWritesAndIgnoresUnlistedKeys) {
    for (const DogPreset& preset : DogProfile::presets()) {
        // Plain json holds the keys sorted, so this also shows that reading goes by key and not by
        // position.
        EXPECT_EQ(json(preset.profile).get<DogProfile>(), preset.profile) << preset.id;
    }
    json extra = defaultDogJson();
    extra["favouriteToy"] = "ball";
    EXPECT_EQ(extra.get<DogProfile>(), DogProfile::defaultDog());
}

TEST(DogProfile, FailsAsAWholeOnAnyBadField) {
    struct Case {
        const char* why;
        const char* key;
        // Null is a marker here, so a row cannot stand for a field whose value is null.
        json value;  // null removes the key
    };
    const Case cases[] = {
        {"missing nose colour", "noseColor", nullptr},
        {"capitalised ears", "ears", "Pointy"},
        {"unknown pattern", "pattern", "stripes"},
        {"number for a boolean", "fluffy", 1},
        {"number for the name", "name", 3},
        {"colour out of range", "baseColor", json::parse(R"({"r":256,"g":0,"b":0})")},
        {"colour as hex text", "secondaryColor", "#FFFFFF"},
    };
    for (const Case& c : cases) {
        // A new copy for each row keeps the named field the only bad one, so the exception can be
        // put down to it.
        json broken = defaultDogJson();
        if (c.value.is_null()) {
            broken.erase(c.key);
        } else {
            broken[c.key] = c.value;
        }
        EXPECT_THROW(broken.get<DogProfile>(), json::exception) << c.why;
    }
    EXPECT_THROW(json::array().get<DogProfile>(), json::exception);
}

TEST(DogProfile, ProfilesDifferingOnlyInNameAreNotEqual) {
    DogProfile renamed = DogProfile::defaultDog();
    // The comparisons after reading back rely on this: if equality skipped the name, a lost name
    // would pass them.
    renamed.name = "보리";
    EXPECT_NE(renamed, DogProfile::defaultDog());
}

}  // namespace
}  // namespace tessel
