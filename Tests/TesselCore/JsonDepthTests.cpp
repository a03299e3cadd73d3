/*
 * Parses JSON texts nested up to, just past and far past limit, checking that parse reports a
 * refusal through a discarded value and its tooDeep flag while parseOrThrow throws. Accepted texts
 * are also read by nlohmann::json itself, whose value serves as the reference. A second test feeds
 * growing texts through parse and dump and bounds how the cost grows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"
#include "Support/InputGrowth.hpp"
#include "Support/NestedJson.hpp"

namespace {

using tessel::jsondepth::limit;
using testsupport::nestedArrays;

// `depth` levels of objects and arrays by turns, the innermost holding 1.
std::string nestedMixed(std::size_t depth) {
    // Closers are gathered in opening order and then reversed, so that the innermost level closes
    // first; this works because each closer is a single character. Depth 2 gives {"a":[1]}.
    std::string open, close;
    for (std::size_t level = 0; level < depth; ++level) {
        open += level % 2 == 0 ? R"({"a":)" : "[";
        close += level % 2 == 0 ? '}' : ']';
    }
    std::reverse(close.begin(), close.end());
    return open + "1" + close;
}

TEST(JsonDepth, ReadsNestingUpToTheLimitAndRefusesDeeperAsItComes) {
    struct Case {
        const char* what;
        std::string text;
        bool reads;
        bool tooDeep;
    };
    // Depth counts levels open at once, not brackets in total: the siblings add up to nearly twice
    // the limit yet read, since the outer array plus limit - 1 is exactly limit. The unclosed text
    // is malformed too, but must still be reported as too deep.
    const Case cases[] = {
        {"arrays to the limit", nestedArrays(limit), true, false},
        {"objects and arrays to the limit", nestedMixed(limit), true, false},
        {"two siblings, each to the limit", "[" + nestedArrays(limit - 1) + "," + nestedArrays(limit - 1) + "]", true, false},
        {"a flat object", R"({"id":1,"out":"x","list":[1,2,3]})", true, false},
        {"one level past the limit", nestedArrays(limit + 1), false, true},
        {"objects and arrays one level past", nestedMixed(limit + 1), false, true},
        {"100,000 levels", nestedArrays(100'000), false, true},
        {"1,000,000 levels", nestedMixed(1'000'000), false, true},
        {"1,000,000 levels never closed", std::string(1'000'000, '['), false, true},
        {"not JSON", "{oops", false, false},
        {"text after the value", "[1] x", false, false},
        {"an empty text", "", false, false},
    };
    for (const auto& c : cases) {
        const auto parsed = tessel::jsondepth::parse(c.text);
        EXPECT_EQ(!parsed.value.is_discarded(), c.reads) << c.what;
        EXPECT_EQ(parsed.tooDeep, c.tooDeep) << c.what;
        if (c.reads) {
            EXPECT_EQ(parsed.value, nlohmann::json::parse(c.text)) << c.what << ": the library's own value";
            EXPECT_EQ(tessel::jsondepth::parseOrThrow(c.text), parsed.value) << c.what;
        } else {
            // Both kinds of refusal, depth and syntax, have to arrive as the library's
            // parse_error, so one catch covers them.
            EXPECT_THROW(tessel::jsondepth::parseOrThrow(c.text), nlohmann::json::parse_error) << c.what;
        }
    }
}

// Parsing and printing again, as a relay does, grows with the text for each worst shape.
TEST(JsonDepth, ReadsAndPrintsInTimeThatFollowsTheText) {
    struct Shape {
        const char* what;
        std::function<std::string(std::size_t)> text;
        std::size_t n;
    };
    // Each builder writes its first element outside the loop, which therefore starts at 1 and adds
    // a comma each time: n = 3 gives [0,1,2]. The nested shape grows by more siblings, never
    // deeper, so it stays readable at any n.
    const Shape shapes[] = {
        {"values each nested to the limit",
         [](std::size_t n) {
             std::string text = "[" + nestedArrays(limit - 1);
             for (std::size_t i = 1; i < n; ++i) text += "," + nestedArrays(limit - 1);
             return text + "]";
         },
         2'000},
        {"one long array",
         [](std::size_t n) {
             std::string text = "[0";
             for (std::size_t i = 1; i < n; ++i) text += "," + std::to_string(i);
             return text + "]";
         },
         50'000},
        {"one long string of escapes",
         [](std::size_t n) {
             std::string text = "\"";
             for (std::size_t i = 0; i < n; ++i) text += R"(\n\u00e9\")";
             return text + "\"";
         },
         50'000},
    };
    for (const auto& shape : shapes) {
        // Building the text happens inside the callback, so it is part of what is measured. The
        // ASSERT leaves only the lambda, not the test.
        const double growth = testsupport::growthOverFourTimes(shape.n, [&](std::size_t n) {
            const auto parsed = tessel::jsondepth::parse(shape.text(n));
            ASSERT_FALSE(parsed.value.is_discarded()) << shape.what;
            EXPECT_FALSE(parsed.value.dump().empty());
        });
        EXPECT_LT(growth, testsupport::linearGrowthBound) << shape.what;
    }
}

}  // namespace
