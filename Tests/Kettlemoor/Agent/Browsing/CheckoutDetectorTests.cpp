#include <gtest/gtest.h>

#include "Kettlemoor/Agent/Browsing/CheckoutDetector.hpp"

namespace kettlemoor {
namespace {

using Found = std::optional<std::string>;

struct TextCase {
    const char* given;
    Found expected;
};

TEST(CheckoutDetector, FindsTheCheckoutTokenOfAnAddress) {
    for (const auto& row : {
             TextCase{"https://shop.example/orderSheet", "order"},
             TextCase{"https://shop.example/ordersheet", "ordersheet"},
             TextCase{"https://shop.example/order_form", "order"},
             TextCase{"https://shop.example/cart?step=checkout", "checkout"},
             TextCase{"https://shop.example/cart?next=checkout", std::nullopt},
             TextCase{"https://shop.example/cart?step", std::nullopt},
             TextCase{"https://checkout.shop.example/cart/orders", "checkout"},
             TextCase{"https://shop.example/Pay", "pay"},
             TextCase{"https://shop.example/paypal", std::nullopt},
             TextCase{"https://shop.example/app#/order/complete", "order"},
             TextCase{"https://shop.example/%EA%B2%B0%EC%A0%9C/start", "결제"},
             TextCase{"https://shop.example/%25EC%25A3%25BC%25EB%25AC%25B8%25EC%2584%259C", "주문서"},
             TextCase{"https://shop.example/reorder-items", std::nullopt},
             TextCase{"not a url at all", std::nullopt},
         }) {
        EXPECT_EQ(CheckoutDetector::checkoutToken(row.given), row.expected) << row.given;
    }
}

TEST(CheckoutDetector, FindsThePayWordOfALabel) {
    for (const auto& row : {
             TextCase{"결제하기", "결제"},
             TextCase{"구매 하기", "구매하기"},
             TextCase{"바로 구매", "바로구매"},
             TextCase{"Pay now", "pay"},
             TextCase{"Buy", "buy"},
             TextCase{"Place your order", "place your order"},
             TextCase{"Book now", "book now"},
             TextCase{"결제 수단 변경", std::nullopt},
             TextCase{"결제내역", std::nullopt},
             TextCase{"주문 조회", std::nullopt},
             TextCase{"적립 혜택 안내", std::nullopt},
             TextCase{"결제 안내 후 결제하기", "결제"},
             TextCase{"카카오페이", "카카오페이"},
             TextCase{"카카오페이 혜택 안내 보기", std::nullopt},
             TextCase{"장바구니", std::nullopt},
             TextCase{"", std::nullopt},
         }) {
        EXPECT_EQ(CheckoutDetector::payWord(row.given), row.expected) << row.given;
    }
}

TEST(CheckoutDetector, FindsTheTitleToken) {
    for (const auto& row : {
             TextCase{"Order confirmation", "order"},
             TextCase{"Reorder items", std::nullopt},
             TextCase{"쇼핑몰 주문서 작성", "주문서"},
             TextCase{"간편결제", "결제"},
             TextCase{"Secure Payment", "payment"},
         }) {
        EXPECT_EQ(CheckoutDetector::titleToken(row.given), row.expected) << row.given;
    }
}

TEST(CheckoutDetector, MatchesPaymentHostsByWholeLabelOrDottedSuffix) {
    for (const auto& row : {
             TextCase{"https://stdpay.inicis.com/pay", "stdpay.inicis.com"},
             TextCase{"https://PAY.NAVER.COM/x", "pay.naver.com"},
             TextCase{"https://order.pay.naver.com/x", "order.pay.naver.com"},
             TextCase{"https://notpay.naver.com/x", std::nullopt},
             TextCase{"https://inicisx.com/", std::nullopt},
             TextCase{"mailto:someone@example.com", std::nullopt},
         }) {
        EXPECT_EQ(CheckoutDetector::paymentHost(row.given), row.expected) << row.given;
    }
}

TEST(CheckoutDetector, PageRulesAnswerInTheirOrder) {
    using CheckoutDetector::page;
    EXPECT_EQ(page("https://mobile.inicis.com/checkout", "결제", {}), "결제창(mobile.inicis.com)이에요");
    EXPECT_EQ(page("https://shop.example/checkout", "결제", {}), "주소가 결제·주문 화면이에요 (checkout)");
    EXPECT_EQ(page("https://shop.example/cart", "주문서 작성", {}), "제목이 결제·주문 화면이에요 (주문서)");
    EXPECT_EQ(page("https://shop.example/cart", "장바구니", {"https://a.example/x", "https://pay.kakao.com/w"}),
              "결제창(pay.kakao.com)이 들어 있어요");
    EXPECT_EQ(page("https://shop.example/cart", "장바구니", {"https://a.example/x"}), std::nullopt);
}

TEST(CheckoutDetector, ElementRulesReadTheLabelThenASubmittingForm) {
    PageElement submit{.ref = "e1", .role = "button", .label = "확인", .formAction = "https://stdpay.inicis.com/go",
                       .inputType = "submit"};
    EXPECT_EQ(CheckoutDetector::element(submit), "결제·주문 주소로 보내는 버튼이에요");
    PageElement link = submit;
    link.role = "link";
    link.inputType.reset();
    EXPECT_EQ(CheckoutDetector::element(link), std::nullopt);
    PageElement buy{.ref = "e2", .role = "link", .label = "바로 구매", .href = "https://shop.example/a"};
    EXPECT_EQ(CheckoutDetector::element(buy), "'바로 구매' 버튼은 결제·주문이에요 (바로구매)");
    PageElement plain{.ref = "e3", .role = "button", .label = "검색", .formAction = "https://shop.example/search"};
    EXPECT_EQ(CheckoutDetector::element(plain), std::nullopt);
}

}  // namespace
}  // namespace kettlemoor
