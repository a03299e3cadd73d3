#include <gtest/gtest.h>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Browsing/PageSnapshot.hpp"

namespace kettlemoor {
namespace {

PageSnapshot shop() {
    PageSnapshot page{.url = "https://shop.example/list", .title = "쇼핑몰 주문", .text = "첫 줄\n둘째 줄"};
    page.elements = {
        {.ref = "e3", .role = "input", .label = "검색", .inputType = "search", .value = "노트북"},
        {.ref = "e4", .role = "checkbox", .label = "동의", .inputType = "checkbox", .value = "checked"},
        {.ref = "e5", .role = "checkbox", .label = "광고", .inputType = "checkbox", .value = ""},
        {.ref = "e6", .role = "select", .label = "수량", .value = "1",
         .options = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {.ref = "e7", .role = "link", .label = "메일", .href = "mailto:a@example.com"},
        {.ref = "e8", .role = "link", .label = "", .href = "https://shop.example/"},
        {.ref = "e9", .role = "link", .label = "상품", .href = "https://shop.example/%EC%83%81%ED%92%88?x=1#top"},
    };
    return page;
}

TEST(PageSnapshot, RendersEachElementLineForTheModel) {
    EXPECT_EQ(shop().forModel(6000),
              "제목: 쇼핑몰 주문\n주소: https://shop.example/list\n\n첫 줄\n둘째 줄\n\n요소:\n"
              "[e3] input '검색' type=search 값='노트북'\n"
              "[e4] checkbox '동의' 값='checked'\n"
              "[e5] checkbox '광고'\n"
              "[e6] select '수량' 값='1' 보기=1|2|3|4|5|6|7|8\n"
              "[e7] link '메일'\n"
              "[e8] link '' → shop.example/\n"
              "[e9] link '상품' → shop.example/상품");
}

TEST(PageSnapshot, LimitCutsTheJoinedLinesAndGivesTheTextHalf) {
    const auto page = shop();
    EXPECT_EQ(page.forModel(7), "제목: 쇼핑몰");
    EXPECT_EQ(page.forModel(0), "");
    EXPECT_EQ(page.forModel(-3), "");
    PageSnapshot empty{.url = "https://a.example/", .title = "", .text = "가나다라마바사"};
    EXPECT_EQ(empty.forModel(1000), "제목: \n주소: https://a.example/\n\n가나다라마바사\n\n요소:");
    EXPECT_EQ(empty.forModel(50), "제목: \n주소: https://a.example/\n\n가나다라마바사\n\n요소:");
    EXPECT_EQ(empty.forModel(33), "제목: \n주소: https://a.example/\n\n가나다라");
    EXPECT_EQ(empty.forModel(10), "제목: \n주소: h");
    PageSnapshot halved = empty;
    halved.text = std::string(100, 'x');
    EXPECT_EQ(halved.forModel(100), "제목: \n주소: https://a.example/\n\n" + std::string(50, 'x') + "\n\n요소:");
}

TEST(PageSnapshot, FindsElementsByExactRef) {
    const auto page = shop();
    ASSERT_NE(page.element("e4"), nullptr);
    EXPECT_EQ(page.element("e4")->label, "동의");
    EXPECT_EQ(page.element("E4"), nullptr);
    EXPECT_EQ(page.element(" e4"), nullptr);
}

TEST(ElementSignature, IgnoresRefValueAndOptionsButNotWhatTheElementDoes) {
    const PageElement button{.ref = "e1", .role = "button", .label = "담기", .formMethod = "post",
                             .formAction = "https://shop.example/cart", .value = "", .options = {}};
    const auto base = ElementSignature::make(button, "https://shop.example/a");
    EXPECT_EQ(base.size(), 64u);
    EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos);
    auto renumbered = button;
    renumbered.ref = "e9";
    renumbered.value = "x";
    renumbered.options = {"a"};
    EXPECT_EQ(ElementSignature::make(renumbered, "https://shop.example/a"), base);
    auto emptyHref = button;
    emptyHref.href = "";
    EXPECT_EQ(ElementSignature::make(emptyHref, "https://shop.example/a"), base);
    auto relabelled = button;
    relabelled.label = "빼기";
    EXPECT_NE(ElementSignature::make(relabelled, "https://shop.example/a"), base);
    EXPECT_NE(ElementSignature::make(button, "https://shop.example/b"), base);
    // pageURL, role, label, href, formMethod, formAction, inputType joined by U+001F
    const PageElement link{.ref = "e1", .role = "link", .label = "a"};
    EXPECT_EQ(ElementSignature::make(link, "u"), "2baef8dc68e62945618d438c8a6c522753f549dbaf1758871f2cedcfae57ac69");
}

TEST(BrowserError, MessagesOfEachCase) {
    EXPECT_EQ(BrowserError::noElement("e7").message(), "페이지에서 e7 요소를 찾지 못했어요. web_snapshot으로 다시 보세요");
    EXPECT_EQ(BrowserError::blocked("이유 %@").message(), "이유 %@");
    EXPECT_EQ(BrowserError::load("snapshot").message(), "페이지를 열지 못했어요: snapshot");
    EXPECT_EQ(BrowserError::noPage().message(), "열린 페이지가 없어요");
    EXPECT_EQ(BrowserError::sensitive().message(), "비밀번호·카드·인증번호 칸은 비서가 건드리지 않아요");
    EXPECT_EQ(BrowserError::ownerHasIt().message(), "사용자가 브라우저를 넘겨받았어요");
    EXPECT_EQ(BrowserError::timeout().message(), "페이지가 너무 오래 걸려요");
    EXPECT_EQ(BrowserError::load("a"), BrowserError::load("a"));
    EXPECT_NE(BrowserError::load("a"), BrowserError::blocked("a"));
}

}  // namespace
}  // namespace kettlemoor
