/*
 * Checks the pieces of a shopping search in the order an exchange uses them: building the request,
 * turning a JSON body into priced items, cleaning their titles, naming what went wrong and listing
 * the hits as text. Nothing here opens a connection, since bodies and responses are literals
 * handed straight to the static functions. A body of the wrong shape gives no value, which
 * NaverShopError::read reports as a server error, while a well-formed body without usable hits
 * gives an empty list.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Agent/Shop/NaverShopClient.hpp"
#include "Kettlemoor/Agent/Shop/NaverShopError.hpp"
#include "Kettlemoor/Agent/Shop/ShopSummary.hpp"

namespace kettlemoor {

TEST(NaverShopClient, AsksForFivePricedHitsWithTheKeyOnlyInItsHeaders) {
    // The outer spaces must be trimmed before encoding, and the inner one becomes %20 rather than
    // a plus sign.
    const auto request = NaverShopClient::request("  무선 이어폰 ", {"my-id", "my-secret"});
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url,
              "https://openapi.naver.com/v1/search/shop.json?query=%EB%AC%B4%EC%84%A0%20%EC%9D%B4%EC%96%B4%ED%8F%B0"
              "&display=5&sort=asc");
    EXPECT_EQ(request.timeoutSeconds, 25);
    // Compared as a vector of pairs, so the order of the headers counts as well as their content.
    const std::vector<std::pair<std::string, std::string>> headers{{"X-Naver-Client-Id", "my-id"},
                                                                   {"X-Naver-Client-Secret", "my-secret"}};
    EXPECT_EQ(request.headers, headers);
    EXPECT_TRUE(request.body.empty());
    // A query cannot add a parameter of its own.
    EXPECT_EQ(NaverShopClient::request("a&display=100", {"i", "s"}).url,
              "https://openapi.naver.com/v1/search/shop.json?query=a%26display%3D100&display=5&sort=asc");
}

TEST(NaverShopClient, KeepsOnlyHitsWithAPriceTextAboveZero) {
    struct Case {
        // The text is pasted into the body unquoted, so the table can tell the string "12000" from
        // the bare number 12000 and from null.
        const char* lprice;  // the JSON value as written
        std::int64_t price;  // 0: the hit is skipped
    };
    // The whole string has to be one integer above zero: a leading plus passes, but a comma, space
    // or fraction does not. The twenty-digit value exceeds what int64_t holds and is skipped, not
    // clamped.
    const Case cases[] = {
        {R"("12000")", 12000}, {R"("+7")", 7},   {R"("0")", 0},       {R"("")", 0},
        {R"("12,000")", 0},    {R"(12000)", 0},  {R"("-5")", 0},      {R"(" 5")", 0},
        {R"("5.0")", 0},       {R"(null)", 0},   {R"("99999999999999999999")", 0},
    };
    for (const auto& c : cases) {
        const std::string body = std::string(R"({"items": [{"title": "t", "lprice": )") + c.lprice + "}]}";
        const auto hits = NaverShopClient::parse(body);
        // A skipped hit still leaves a value, an empty list, so one bad price does not make the
        // body count as unreadable.
        ASSERT_TRUE(hits) << c.lprice;
        if (c.price == 0) {
            EXPECT_TRUE(hits->empty()) << c.lprice;
        } else {
            ASSERT_EQ(hits->size(), 1u) << c.lprice;
            EXPECT_EQ(hits->front().price, c.price) << c.lprice;
        }
    }
}

TEST(NaverShopClient, ReadsAnAnswersHitsInOrderAndRefusesOtherBodies) {
    // Only the price decides whether a hit is kept. The second item drops out for its zero, while
    // the third stays although its title is a number and its mall null; both are read as empty
    // strings.
    const auto hits = NaverShopClient::parse(R"({"total": 3, "items": [
        {"title": "<b>무선</b> 이어폰 &amp; 케이스", "lprice": "15900", "mallName": " 쿠팡 ",
         "link": "https://shop.example/p/1", "productId": "81"},
        {"title": "skipped", "lprice": "0"},
        {"title": 5, "lprice": "300", "mallName": null}]})");
    ASSERT_TRUE(hits);
    ASSERT_EQ(hits->size(), 2u);
    EXPECT_EQ((*hits)[0], (NaverShopItem{"무선 이어폰 & 케이스", 15900, "쿠팡", "https://shop.example/p/1", "81"}));
    EXPECT_EQ((*hits)[1], (NaverShopItem{"", 300, "", std::nullopt, ""}));
    EXPECT_EQ((*hits)[0].toJSON().dump(),
              R"({"link":"https://shop.example/p/1","mall":"쿠팡","price":15900,"productID":"81","title":"무선 이어폰 & 케이스"})");
    // A missing link is left out of the JSON altogether, not written as null or as an empty
    // string.
    EXPECT_FALSE((*hits)[1].toJSON().contains("link"));

    EXPECT_EQ(NaverShopClient::parse(R"({"items": []})"), std::vector<NaverShopItem>{});
    // The entry 1 in the items list is not an object and spoils the whole body, unlike an object
    // with an unusable price, which is merely skipped.
    for (const char* body : {R"({"total": 0})", R"([])", R"({"items": {}})", R"({"items": [1]})", "not json", ""})
        EXPECT_FALSE(NaverShopClient::parse(body)) << body;
}

TEST(NaverShopClient, PlainRemovesTagsThenEntitiesWithAmpersandLast) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // The order matters in both directions. Decoding &amp; first would turn "&amp;lt;" into "&lt;"
    // and then into "<", and stripping tags after decoding would delete the "<b>" that was written
    // as entities. An empty "<>" and an unclosed "<" are plain text, while a tag may span a line
    // break.
    const Case cases[] = {
        {"<b>무선</b> 이어폰 &amp; 케이스", "무선 이어폰 & 케이스"},
        {"A &amp;lt; B", "A &lt; B"},
        {"&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"},
        {"&quot;q&quot; &#39;a&apos;", "\"q\" 'a'"},
        {"a <> b < c", "a <> b < c"},
        {"<a\nhref=x>link</a>", "link"},
        {"  \n spaced \t", "spaced"},
    };
    for (const auto& c : cases) EXPECT_EQ(NaverShopClient::plain(c.text), c.plain) << c.text;
}

TEST(NaverShopError, NamesEachOutcomeOfTheExchange) {
    using K = NaverShopError::Kind;
    struct Case {
        platform::HttpsResult result;
        NaverShopError error;
        const char* message;
    };
    // Both transport failures fold into one kind. A 200 whose body has no items list counts as a
    // server error and keeps its status, so the message shows 200.
    const Case cases[] = {
        {platform::HttpsResponse{401, {}, ""}, {K::badKey}, "네이버 검색 API 키가 맞지 않아요. Client ID와 Secret을 다시 확인해 주세요."},
        {platform::HttpsResponse{403, {}, ""}, {K::notEnabled}, "네이버 개발자센터 애플리케이션에서 '검색' API 사용이 꺼져 있어요."},
        {platform::HttpsResponse{429, {}, ""}, {K::limit}, "네이버 검색 API 하루 사용 한도를 다 썼어요. 내일 다시 확인할게요."},
        {platform::HttpsFailure::network, {K::network}, "네이버 쇼핑에 연결하지 못했어요. 인터넷 연결을 확인해 주세요."},
        {platform::HttpsFailure::timedOut, {K::network}, "네이버 쇼핑에 연결하지 못했어요. 인터넷 연결을 확인해 주세요."},
        {platform::HttpsResponse{500, {}, ""}, {K::server, 500}, "네이버 쇼핑이 답하지 못했어요 (500)."},
        {platform::HttpsResponse{200, {}, R"({"total": 0})"}, {K::server, 200}, "네이버 쇼핑이 답하지 못했어요 (200)."},
        {platform::HttpsResponse{0, {}, ""}, {K::server, 0}, "네이버 쇼핑이 답하지 못했어요 (0)."},
    };
    for (const auto& c : cases) {
        const auto outcome = NaverShopError::read(c.result);
        // Has to be an ASSERT, because std::get throws when the variant holds the hits instead.
        ASSERT_TRUE(std::holds_alternative<NaverShopError>(outcome)) << c.message;
        EXPECT_EQ(std::get<NaverShopError>(outcome), c.error) << c.message;
        EXPECT_EQ(std::get<NaverShopError>(outcome).message(), c.message);
    }
    // This kind arises before any exchange takes place, so it is built directly instead of being
    // read from a result.
    EXPECT_EQ(NaverShopError{K::noKey}.message(),
              "네이버 쇼핑 가격을 보려면 developers.naver.com에서 검색 API 키를 받아 비서 설정에 넣어 주세요.");
}

TEST(ShopSummary, ListsTheFirstThreeHitsWithTheirPricesInWon) {
    EXPECT_EQ(ShopSummary::lines({}), "찾은 상품이 없어요");
    const std::vector<NaverShopItem> hits{{"이어폰 A", 12900, "쿠팡", std::nullopt, ""},
                                          {"이어폰 B", 1234567, "11번가", std::nullopt, ""},
                                          {"이어폰 C", 500, "", std::nullopt, ""},
                                          {"이어폰 D", 1, "x", std::nullopt, ""}};
    // The fourth hit is cut off, digits are grouped in threes from the right (1234567 becomes
    // 1,234,567), and an empty mall name keeps its parentheses.
    EXPECT_EQ(ShopSummary::lines(hits), "1. 이어폰 A 12,900원 (쿠팡)\n2. 이어폰 B 1,234,567원 (11번가)\n3. 이어폰 C 500원 ()");
}

}  // namespace kettlemoor
