/*
 * Runs the agent centre's web steps against a page set up by hand and checks both the sentence
 * that comes back and the calls the browser received. A step carries the ref and signature of the
 * element it was made for, and performWeb must refuse it when they no longer fit the page shown.
 * Tests and centre share one browser, so a test changes the page or its switches directly and then
 * reads the `done` list. Further tests take a click through a card's approval and check when a
 * hand-off reaches the phone.
 */
#include <gtest/gtest.h>

#include "AgentCenterActsFixture.hpp"
#include "Kettlemoor/Agent/Loop/PageBrowser.hpp"

namespace kettlemoor::acttest {
namespace {

// A centre whose chat browser shows a shop's basket page.
struct AgentCenterWeb : AgentCenterActs {
    // The centre gets this same pointer from makeBrowser, so what a test sets here is what the
    // centre acts on.
    std::shared_ptr<PageBrowser> browser = std::make_shared<PageBrowser>();
    int browsersMade = 0;

    AgentCenterWeb() {
        center->runServices.makeBrowser = [this] {
            ++browsersMade;
            return browser;
        };
        browser->shown = {.url = "https://www.coupang.com/vp/products/1", .title = "무선 마우스", .text = "무선 마우스"};
        browser->shown.elements = {
            {.ref = "e2", .role = "button", .label = "장바구니 담기"},
            {.ref = "e7", .role = "input", .label = "받는 분 연락처", .inputType = "text"},
            {.ref = "e8", .role = "select", .label = "색상", .options = {"검정", "흰색"}},
        };
    }

    // The ref must be on the shown page, because the lookup's result is dereferenced unchecked.
    // That is why the "e99" case below builds a step for e2 and changes the ref afterwards.
    std::string signature(const std::string& ref) const {
        return ElementSignature::make(*browser->shown.element(ref), browser->shown.url);
    }
    // Label and signature are taken from the page as it stands at the call, so a step built before
    // a page change keeps the old ones.
    WebStep on(WebStep::Kind kind, const std::string& ref, std::optional<std::string> value = std::nullopt,
               std::optional<bool> submit = std::nullopt) const {
        const auto* element = browser->shown.element(ref);
        return {kind, browser->shown.url, element->label, ref, signature(ref), std::move(value), "확인받을게요", submit};
    }
    // An opening step has no element to pin: its label is empty, and ref, signature, value and
    // submit stay unset.
    static WebStep opening(std::string url) {
        return {WebStep::Kind::open, std::move(url), "", std::nullopt, std::nullopt, std::nullopt, "처음 가는 사이트라 확인받을게요",
                std::nullopt};
    }
    std::string run(const WebStep& step) { return text(center->performWeb(step)); }
};

TEST_F(AgentCenterWeb, AnApprovedStepRunsOnlyOnTheElementItWasMadeFor) {
    // The fact is stored as hidden, yet its placeholder must still be filled in at typing:
    // {{memory.연락처}} reaches the browser as 010-1111-2222. A key that is not stored, such as 주소,
    // leaves the placeholder as written.
    center->memory.add("연락처", "010-1111-2222", false);
    struct Case {
        const char* name;
        std::function<WebStep(const AgentCenterWeb&)> step;
        std::string result;
        // The exact calls expected at the browser. An empty list on a refused step proves the
        // refusal came before the page was touched.
        std::vector<std::string> done;
    };
    const Case cases[] = {
        {"open", [](const auto&) { return opening("https://www.coupang.com/np/cart"); }, "www.coupang.com 열었어요",
         {"open https://www.coupang.com/np/cart"}},
        {"open without a host", [](const auto&) { return opening("about:blank"); }, "about:blank 열었어요", {"open about:blank"}},
        {"open of no address", [](const auto&) { return opening("쿠팡 장바구니"); }, "failed: 열 수 없는 주소예요", {}},
        {"click", [](const auto& f) { return f.on(WebStep::Kind::click, "e2"); }, "'장바구니 담기' 눌렀어요", {"click e2"}},
        {"click without a signature",
         [](const auto& f) {
             auto step = f.on(WebStep::Kind::click, "e2");
             // A step with no signature at all gets a different message from one whose signature
             // does not match.
             step.signature.reset();
             return step;
         },
         "failed: 누를 곳을 찾지 못했어요", {}},
        {"click pinned to another element",
         [](const auto& f) {
             auto step = f.on(WebStep::Kind::click, "e2");
             // The ref e2 still exists here, so only the signature, taken from e7, can make the
             // step fail.
             step.signature = f.signature("e7");
             return step;
         },
         "failed: 페이지가 바뀌어서 하지 않았어요. 다시 부탁해 주세요", {}},
        {"click on an element gone from the page",
         [](const auto& f) {
             auto step = f.on(WebStep::Kind::click, "e2");
             step.ref = "e99";
             return step;
         },
         "failed: 페이지가 바뀌어서 하지 않았어요. 다시 부탁해 주세요", {}},
        {"typing a hidden remembered fact",
         [](const auto& f) { return f.on(WebStep::Kind::type, "e7", "{{memory.연락처}}", true); },
         "'받는 분 연락처'에 입력했어요", {"type e7 010-1111-2222 submit"}},
        {"typing a fact not remembered, without Enter",
         [](const auto& f) { return f.on(WebStep::Kind::type, "e7", "{{memory.주소}}"); }, "'받는 분 연락처'에 입력했어요",
         {"type e7 {{memory.주소}}"}},
        {"typing a card number",
         [](const auto& f) { return f.on(WebStep::Kind::type, "e7", "4111 1111 1111 1111"); },
         "failed: 카드번호·인증번호 같은 값은 입력하지 않아요", {}},
        {"choosing", [](const auto& f) { return f.on(WebStep::Kind::select, "e8", "흰색"); }, "'색상'에서 골랐어요",
         {"select e8 흰색"}},
        {"choosing a card number",
         [](const auto& f) { return f.on(WebStep::Kind::select, "e8", "4111 1111 1111 1111"); },
         "failed: 카드번호·인증번호 같은 값은 고르지 않아요", {}},
    };
    for (const auto& c : cases) {
        // The cases share one browser, so its list is emptied each time; otherwise the second case
        // would also find the first one's "open" in it.
        browser->done.clear();
        EXPECT_EQ(run(c.step(*this)), c.result) << c.name;
        EXPECT_EQ(browser->done, c.done) << c.name;
    }
}

TEST_F(AgentCenterWeb, ABrowserThatFailsOrIsSwitchedOffDoesNothing) {
    const auto click = on(WebStep::Kind::click, "e2");
    browser->owned = true;
    EXPECT_EQ(run(click), "failed: " + BrowserError::ownerHasIt().message());

    // Switching off must hide the browser without discarding it: after switching on again the same
    // pointer returns and makeBrowser has still run once.
    center->browserOn.set(false);
    EXPECT_EQ(center->chatBrowser(), nullptr);
    EXPECT_EQ(run(click), "failed: 에이전트 브라우저가 꺼져 있어요");
    center->browserOn.set(true);
    EXPECT_EQ(center->chatBrowser(), browser);
    EXPECT_EQ(browsersMade, 1) << "the browser made before comes back";
    EXPECT_TRUE(browser->done.empty());
}

TEST_F(AgentCenterWeb, TheExecutorRunsAnApprovedWebCard) {
    const auto id = add({AgentAction::Web{on(WebStep::Kind::click, "e2")}});
    bool finished = false;
    center->approve(id, [&] { finished = true; });
    // The approved step finishes as the queue is advanced, so the card's state is read only after
    // the callback has set the flag.
    queue.advance(std::chrono::seconds(11));
    ASSERT_TRUE(finished);
    EXPECT_EQ(center->pending.get(id)->state, (CardState{CardState::Done{"'장바구니 담기' 눌렀어요", std::nullopt}}));
    EXPECT_EQ(browser->done, std::vector<std::string>{"click e2"});
}

TEST_F(AgentCenterWeb, AHandOffTellsThePhoneOnlyWhileTheOwnerIsAway) {
    std::vector<std::pair<std::string, std::string>> pushes;
    bool away = false, pushesOn = true;
    center->phoneHands.on = [&] { return pushesOn; };
    center->phoneHands.plain = [&](std::string title, std::string body) { pushes.emplace_back(title, body); };
    center->runServices.ownerAway = [&] { return away; };
    // Pushes are switched on at this point, so the empty list is due to the owner's presence
    // alone.
    center->handOffAlert();
    EXPECT_TRUE(pushes.empty()) << "the owner at the computer sees the window";
    away = true;
    center->handOffAlert();
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].second, "브라우저에서 직접 할 차례예요. 컴퓨터에서 이어서 해 주세요.");
    // The owner is still away, so a count that stays at 1 is due to the switch alone.
    pushesOn = false;
    center->handOffAlert();
    EXPECT_EQ(pushes.size(), 1u);
}

}  // namespace
}  // namespace kettlemoor::acttest
