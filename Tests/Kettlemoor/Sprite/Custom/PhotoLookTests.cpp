/*
 * Checks how a photo look is named, labelled and stored as JSON. Its three enums turn into fixed
 * raw texts, and the JSON form is an object of those texts that must read back equal. Reading is
 * strict about missing keys and unlisted values but lets extra keys pass.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Custom/PhotoLook.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using Style = PhotoLook::Style;
using Size = PhotoLook::Size;
using Outline = PhotoLook::Outline;

TEST(PhotoLook, CasesHaveTheirRawValuesAndLabelsInOrder) {
    struct Case { std::string_view raw; std::string_view korean; std::string_view gotRaw; std::string gotLabel; };
    const std::array styles = tessel::allCases<Style>();
    const std::array sizes = tessel::allCases<Size>();
    const std::array outlines = tessel::allCases<Outline>();
    // Indexing the arrays ties each row to a position, so reordering an enum fails here even if
    // its texts stay the same.
    const Case cases[] = {
        {"real", "실사", rawValue(styles[0]), label(styles[0])},
        {"pixel", "도트", rawValue(styles[1]), label(styles[1])},
        {"small", "작게", rawValue(sizes[0]), label(sizes[0])},
        {"medium", "보통", rawValue(sizes[1]), label(sizes[1])},
        {"large", "크게", rawValue(sizes[2]), label(sizes[2])},
        {"none", "없음", rawValue(outlines[0]), label(outlines[0])},
        {"thin", "얇게", rawValue(outlines[1]), label(outlines[1])},
        {"bold", "진하게", rawValue(outlines[2]), label(outlines[2])},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.gotRaw, c.raw);
        // The expected label is translated too, so the check does not depend on the language.
        EXPECT_EQ(c.gotLabel, tessel::L(c.korean)) << c.raw;
    }
    EXPECT_EQ(tessel::fromRawValue<Size>(std::string("large")), Size::large);
    // Matching is exact: a different capital letter or an empty text gives no value.
    EXPECT_EQ(tessel::fromRawValue<Style>(std::string("Real")), std::nullopt);
    EXPECT_EQ(tessel::fromRawValue<Outline>(std::string("")), std::nullopt);
}

TEST(PhotoLook, WritesAnObjectOfRawValuesAndReadsItBack) {
    const PhotoLook look{Style::real, Size::large, Outline::bold};
    const nlohmann::json json = look;
    // Objects compare by key, so the order of the three entries plays no part.
    EXPECT_EQ(json, nlohmann::json::parse(R"({"style": "real", "size": "large", "outline": "bold"})"));
    EXPECT_EQ(json.get<PhotoLook>(), look);
    const PhotoLook small{Style::pixel, Size::small, Outline::none};
    EXPECT_EQ(nlohmann::json(small).get<PhotoLook>(), small);
}

TEST(PhotoLook, ReadingFailsWithoutAKeyOrWithAnUnlistedValue) {
    // Each text is valid JSON, so only the conversion can throw: for a missing key, an unlisted
    // text, null, a number or an array.
    const char* documents[] = {
        R"({"style": "real", "size": "large"})",
        R"({"size": "large", "outline": "bold"})",
        R"({"style": "real", "outline": "bold"})",
        R"({"style": "real", "size": "huge", "outline": "bold"})",
        R"({"style": "real", "size": "Large", "outline": "bold"})",
        R"({"style": "photo", "size": "large", "outline": "bold"})",
        R"({"style": "real", "size": "large", "outline": null})",
        R"({"style": "real", "size": 2, "outline": "bold"})",
        R"(["real", "large", "bold"])",
    };
    for (const char* document : documents) {
        const auto json = nlohmann::json::parse(document);
        EXPECT_THROW((void)json.get<PhotoLook>(), nlohmann::json::exception) << document;
    }
}

TEST(PhotoLook, ReadingIgnoresOtherKeys) {
    const auto json = nlohmann::json::parse(R"({"style": "real", "size": "small", "outline": "thin", "extra": 1})");
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(json.get<PhotoLook>(), (PhotoLook{Style::real, Size::small, Outline::thin}));
}

}  // namespace
}  // namespace kettlemoor
