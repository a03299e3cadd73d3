/*
 * Checks that a price item survives a trip through JSON text with and without its optional link,
 * and that decoding throws when a required member is absent.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Agent/Goals/GoalRunner.hpp"

namespace kettlemoor {
namespace {

using PriceItem = GoalRunner::PriceItem;

TEST(GoalRunnerPriceItem, ReadsBackWhatItWritesAndNeedsItsThreeMembers) {
    const PriceItem withLink{"에어팟 프로", 259'000, "쿠팡", std::string("https://shop.example/1")};
    const PriceItem withoutLink{"에어팟", 199'000, "네이버", std::nullopt};
    for (const auto& item : {withLink, withoutLink})
        EXPECT_EQ(PriceItem::fromJSON(nlohmann::json::parse(item.toJSON().dump())), item) << item.title;
    EXPECT_FALSE(withoutLink.toJSON().contains("url"));

    for (const char* key : {"title", "price", "mall"}) {
        // Each key is erased from a fresh copy, so only one member is missing per check.
        auto json = withLink.toJSON();
        json.erase(key);
        EXPECT_ANY_THROW(PriceItem::fromJSON(json)) << key;
    }
}

}  // namespace
}  // namespace kettlemoor
