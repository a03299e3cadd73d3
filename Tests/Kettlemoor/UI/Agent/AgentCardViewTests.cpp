/*
 * Checks what an action card shows and which presses and keys reach its host, with each card drawn
 * off screen. cardOf builds a card at a fixed time, Hosted puts it in a view and a host and wires
 * the callbacks to counters, and the tests then read the flat list of texts from shown() or press
 * controls by id. Pressing can change what the view draws, such as an armed approval or an
 * unfolded address, so shown(), enabled() and type() rebuild the host before they look. Where a
 * whole list is compared, order counts too: a text that is moved, added or dropped breaks the
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Kettlemoor/Agent/Links/KoreanLinks.hpp"
#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Support/HostElements.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using namespace std::chrono;

namespace {

// One fixed instant serves both as the card's creation time and as the time handed to body(), so
// the minutes left and the dates in the expected texts don't depend on when the tests run.
const AgentDate now = system_clock::from_time_t(1'790'000'000);

// The defaults give a card that waits for approval: Proposed, with the confirm tier and no
// concerns or reviewer text. Tests that need those set them on the returned card before hosting
// it.
FrozenAction cardOf(AgentAction action, Tier tier = Tier::confirm, CardState state = {CardState::Proposed{}}) {
    FrozenAction card;
    card.id = "6B1D3F0A-1C2D-4E5F-8A9B-0C1D2E3F4A5B";
    card.action = std::move(action);
    card.decision = {tier, false, {}};
    card.createdAt = now;
    // 1800 seconds are 30 minutes, and the view is drawn at the same now, which is where the
    // footer's "30분 안에 확인" comes from. Changing this span changes that text in several expected
    // lists.
    card.expiresAt = now + seconds(1800);
    card.state = std::move(state);
    return card;
}

// Leaving the account out matters for a MailSend: its approve button then reads "쓰기 창 열기", while a
// draft that names an account gets "보내기".
MailDraft mail(std::vector<Recipient> to, std::optional<std::string> account = std::nullopt) {
    return {std::move(account), std::move(to), {}, "회의 안내", "내일 봬요"};
}

// The two recipients differ in provenance, and that decides the card: a contact is labelled "연락처"
// and leaves approval open, an untrusted address gets a field to retype it and disables the
// approve button.
const Recipient boss{"김부장", "boss@example.com", Provenance::contact};
const Recipient stranger{std::nullopt, "pay@evil.example", Provenance::untrusted};

// Records what the card's controls hand to the host.
struct Calls {
    int approve = 0, cancel = 0, undo = 0;
    // Each pair is the recipient's position in the draft, counted from 0, and the text that was
    // typed for it.
    std::vector<std::pair<int, std::string>> retyped;
    std::vector<std::string> opened;
};

// The editors the host would place on screen, so a test can type into a field.
struct Editors final : viewkit::ScreenServices {
    std::vector<viewkit::EditorSpec> placed;
    // Replaces the list instead of adding to it, so type() searches just the editors of the latest
    // placement and not fields from an earlier build.
    void placeEditors(const std::vector<viewkit::EditorSpec>& editors) override { placed = editors; }
    void showMenu(const std::vector<viewkit::MenuItem>&, const QRectF&) override {}
};

// One card hosted off screen with recording callbacks and the given sources.
struct Hosted {
    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the host, whose builder reads view and sources and which is given the address of
    // editors, goes first and never outlives them.
    Calls calls;
    AgentCardSources sources;
    AgentCardView view;
    Editors editors;
    // The lambda runs the view's body anew for each build, so a rebuild picks up the view's
    // current state. It captures this, as the view's callbacks do, so a copied or moved Hosted
    // would still point at the old object; tests construct it in place.
    viewkit::ViewHost host{[this] { return view.body(now, sources); }};

    // Takes the card and the sources by value: a test may go on changing its own card, or use the
    // same sources for several hosts, without touching what is already hosted.
    explicit Hosted(FrozenAction card, bool countingDown = false, bool undoable = false, AgentCardSources given = {})
        : sources(std::move(given)),
          view(std::move(card), countingDown, undoable, [this] { ++calls.approve; }, [this] { ++calls.cancel; },
               [this] { ++calls.undo; }, [this](int i, const std::string& a) { calls.retyped.emplace_back(i, a); },
               [this](const std::string& url) { calls.opened.push_back(url); }) {
        qtTestApp();
        host.setSize({380, 900});
        host.setScreenServices(&editors);
    }

    // The card as assistive technology reads it, symbols left out; buttons in brackets.
    std::vector<std::string> shown() {
        // Without the rebuild the list could still describe the card as it was before the last
        // press.
        host.rebuild();
        std::vector<std::string> items;
        for (const auto& item : host.accessibleItems()) {
            if (item.info.standIn) continue;
            // The brackets keep a button apart from plain text with the same words: a memory card
            // has the title "기억하기" and the button "[기억하기]".
            items.push_back(item.info.isButton ? "[" + item.info.label + "]" : item.info.label);
        }
        return items;
    }
    // False has two meanings here: the element is on the card but disabled, or it isn't there at
    // all. The test for a short address uses the second.
    bool enabled(const std::string& id) {
        host.rebuild();
        const auto* element = host.find(id);
        return element && element->environment.enabled;
    }
    // Goes through the placed editors and sets the text on the first whose identity contains the
    // field's id. If none matches, the test is marked as failed but keeps running, so later checks
    // may fail as a result.
    void type(int index, const std::string& text) {
        host.rebuild();
        for (const auto& editor : editors.placed)
            if (editor.identity.find(AgentCardView::fieldID(index)) != std::string::npos) return editor.set(text);
        ADD_FAILURE() << "no field " << index;
    }
};

// An open step has the address itself as its target and the site's name as its label; the other
// kinds act on a named element of a page. The sixth member, the value to type or choose, stays
// empty, which is enough to test button titles.
WebStep webStep(WebStep::Kind kind) {
    if (kind == WebStep::Kind::open)
        return {kind, "https://www.coupang.com/np/cart", "www.coupang.com", std::nullopt, std::nullopt, std::nullopt,
                "확인받을게요", std::nullopt};
    return {kind, "https://www.coupang.com/vp/1", "장바구니 담기", "e2", "s", std::nullopt, "확인받을게요", std::nullopt};
}

bool contains(const std::vector<std::string>& items, const std::string& text) {
    return std::find(items.begin(), items.end(), text) != items.end();
}

}  // namespace

// Titles are collected in the order allAgentActionTypes() gives, so this fixes both the wording
// and the order of the 14 kinds. A new kind fails here until its title is put at the matching
// place; it also needs a symbol that isn't empty.
TEST(AgentCardView, NamesEveryActKind) {
    std::vector<std::string> titles;
    for (const auto type : allAgentActionTypes()) {
        titles.push_back(AgentCardView::title(type));
        EXPECT_FALSE(AgentCardView::symbol(type).empty());
    }
    const std::vector<std::string> expected{"일정 추가", "미리알림 추가", "미리알림 완료", "메일 보내기", "메일 답장",
                                            "문자 준비", "카카오톡 준비", "상품 찾기", "항공권 찾기", "맡긴 일",
                                            "기억하기", "되돌리기", "문자 보내기", "웹에서 하기"};
    EXPECT_EQ(titles, expected);
}

// On a blocked card the footer is a single sentence, with no buttons and no expiry. Concerns come
// after the details and keep their stored order, which is why "둘째 걱정" is stored first and expected
// first; the reviewer's text follows with "2차 검토: " in front.
TEST(AgentCardView, ShowsHeaderConcernsAndReviewerAsStored) {
    FrozenAction card = cardOf({AgentAction::ReminderDone{"r1", "우유 사기"}}, Tier::blocked);
    Hosted plain(card);
    EXPECT_EQ(plain.shown(), (std::vector<std::string>{"미리알림 완료", "하지 않기", "할 일", "우유 사기",
                                                       "이 일은 안전을 위해 하지 않아요"}));

    card.concerns = {"둘째 걱정", "첫째 걱정"};
    card.reviewer = "내용이 부탁과 맞아요";
    card.decision.reasons = {"reviewer-block"};
    Hosted full(card);
    EXPECT_EQ(full.shown(), (std::vector<std::string>{"미리알림 완료", "하지 않기", "할 일", "우유 사기", "둘째 걱정",
                                                      "첫째 걱정", "2차 검토: 내용이 부탁과 맞아요",
                                                      "이 일은 안전을 위해 하지 않아요"}));
}

TEST(AgentCardView, TierBadgeShowsEveryTier) {
    const std::pair<Tier, const char*> cases[] = {
        {Tier::auto_, "바로 하기"}, {Tier::preapproved, "규칙에 맞으면 바로"}, {Tier::confirm, "매번 확인"},
        {Tier::prepareOnly, "준비만, 실행은 내가"}, {Tier::blocked, "하지 않기"},
    };
    for (const auto& [tier, label] : cases) {
        // The badge is the second item, right after the title. at(1) throws if the card shows less
        // than that, so a missing badge can't read past the end.
        Hosted h(cardOf({AgentAction::MemoryAdd{"집", "서울"}}, tier));
        EXPECT_EQ(h.shown().at(1), label);
    }
}

// Everything after the first four texts is the footer, and it depends on the state together with
// the two flags. A done card offers undo only when undoable is set, and a running card that is
// counting down shows the wait and a button to stop the sending.
TEST(AgentCardView, FooterFollowsTheCardState) {
    const AgentAction act{AgentAction::MemoryAdd{"집", "서울"}};
    struct Case {
        const char* name;
        CardState state;
        bool countingDown, undoable;
        std::vector<std::string> footer;
    };
    const Case cases[] = {
        {"proposed", {CardState::Proposed{}}, false, false, {"[기억하기]", "[취소]", "30분 안에 확인"}},
        {"approved", {CardState::Approved{}}, false, false, {"하는 중이에요"}},
        {"running", {CardState::Running{}}, true, false, {"10초 뒤에 보내요", "[보내지 않기]"}},
        {"done", {CardState::Done{"넣었어요", "u1"}}, false, true, {"넣었어요", "[되돌리기]"}},
        {"done, too late to undo", {CardState::Done{"넣었어요", "u1"}}, false, false, {"넣었어요"}},
        {"failed", {CardState::Failed{"서버가 거절했어요"}}, false, false, {"서버가 거절했어요"}},
        {"unknown", {CardState::Unknown{"보냈는지 몰라요"}}, false, false, {"보냈는지 몰라요"}},
        {"cancelled", {CardState::Cancelled{}}, false, false, {"취소했어요"}},
        {"expired", {CardState::Expired{}}, false, false, {"시간이 지나서 취소됐어요. 다시 부탁해 주세요"}},
    };
    for (const auto& c : cases) {
        Hosted h(cardOf(act, Tier::confirm, c.state), c.countingDown, c.undoable);
        auto shown = h.shown();
        // Header and the one detail line come first in every state.
        ASSERT_GE(shown.size(), 4u) << c.name;
        // The length check above must come first, as begin() + 4 is only valid when there are at
        // least four items; a failed ASSERT leaves the test before these ranges are formed.
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
                  (std::vector<std::string>{"기억하기", "매번 확인", "기억할 것", "집: 서울"}))
            << c.name;
        // The rest is compared as a whole, so a button left over from another state fails the case
        // just as a missing one does.
        EXPECT_EQ(std::vector<std::string>(shown.begin() + 4, shown.end()), c.footer) << c.name;
    }
}

// Approve and cancel can be pressed one after the other on the same card because the view only
// reports the press. The card stays Proposed until its host gives it another state, and these
// callbacks just count.
TEST(AgentCardView, ButtonsCallTheHost) {
    Hosted proposed(cardOf({AgentAction::MemoryAdd{"집", "서울"}}));
    ASSERT_TRUE(hostelements::press(proposed.host, AgentCardView::approveID));
    ASSERT_TRUE(hostelements::press(proposed.host, AgentCardView::cancelID));
    EXPECT_EQ(proposed.calls.approve, 1);
    EXPECT_EQ(proposed.calls.cancel, 1);

    // During the countdown the stop button has the same id as the cancel button of a proposed
    // card, and it reaches the same callback, although the state here is already Approved.
    Hosted counting(cardOf({AgentAction::MessageSend{{boss}, "곧 가요"}}, Tier::confirm, {CardState::Approved{}}), true);
    ASSERT_TRUE(hostelements::press(counting.host, AgentCardView::cancelID));
    EXPECT_EQ(counting.calls.cancel, 1);

    Hosted done(cardOf({AgentAction::MemoryAdd{"집", "서울"}}, Tier::confirm, {CardState::Done{"했어요", "u"}}), false,
                true);
    ASSERT_TRUE(hostelements::press(done.host, AgentCardView::undoID));
    EXPECT_EQ(done.calls.undo, 1);
}

TEST(AgentCardView, ACardWithoutCallbacksStillDraws) {
    // No callbacks and no sources are passed. The buttons must still be drawn and accept a press,
    // with nothing to call. The host's lambda refers to this view, so the view has to be declared
    // before it.
    const AgentCardView bare(cardOf({AgentAction::MemoryAdd{"집", "서울"}}), false, false);
    viewkit::ViewHost host([&] { return bare.body(now); });
    qtTestApp();
    host.setSize({380, 400});
    EXPECT_TRUE(hostelements::press(host, AgentCardView::approveID));
    EXPECT_TRUE(hostelements::press(host, AgentCardView::cancelID));
}

// The reviewer's text alone changes nothing about approval; the reason "reviewer-block" does. With
// it, the first press only arms the card and renames the button to "[그래도 진행]", and the second
// press calls the host, so the count goes 0, then 1.
TEST(AgentCardView, AReviewerBlockNeedsTwoPresses) {
    FrozenAction card = cardOf({AgentAction::MailSend{mail({boss})}});
    card.reviewer = "사용자가 말하지 않은 주소로 보내려 해요";
    Hosted plain(card);
    EXPECT_TRUE(contains(plain.shown(), "[쓰기 창 열기]"));
    ASSERT_TRUE(hostelements::press(plain.host, AgentCardView::approveID));
    EXPECT_EQ(plain.calls.approve, 1);

    card.decision.reasons = {"reviewer-block"};
    Hosted blocked(card);
    ASSERT_TRUE(hostelements::press(blocked.host, AgentCardView::approveID));
    EXPECT_EQ(blocked.calls.approve, 0);
    EXPECT_TRUE(blocked.view.viewState().armed);
    EXPECT_TRUE(contains(blocked.shown(), "[그래도 진행]"));
    ASSERT_TRUE(hostelements::press(blocked.host, AgentCardView::approveID));
    EXPECT_EQ(blocked.calls.approve, 1);
}

// For a web action the title comes from the step's kind, so it has four rows. MailSend stands here
// without an account; the title it has with one is checked among the lines of a mail reply.
TEST(AgentCardView, ApproveTitleFollowsTheActKind) {
    const std::pair<AgentAction, const char*> cases[] = {
        {{AgentAction::EventAdd{{"치과", now, now + hours(1), std::nullopt, std::nullopt, true}}}, "만들기"},
        {{AgentAction::ReminderAdd{{"우유", std::nullopt, std::nullopt, true}}}, "만들기"},
        {{AgentAction::ReminderDone{"r", "우유"}}, "완료로 표시"},
        {{AgentAction::MailSend{mail({boss})}}, "쓰기 창 열기"},
        {{AgentAction::MailReply{mail({boss}, "me@example.com@imap.example.com"), "m1"}}, "보내기"},
        {{AgentAction::MessageSend{{boss}, "곧 가요"}}, "보내기"},
        {{AgentAction::MessagePrepare{{boss}, "곧 가요"}}, "준비하기"},
        {{AgentAction::KakaoPrepare{"곧 가요"}}, "준비하기"},
        {{AgentAction::ShopSearch{"기저귀", std::nullopt}}, "찾아보기"},
        {{AgentAction::GoalCreate{{"지켜보기", AgentGoal{"찾기"}, 180}}}, "만들기"},
        {{AgentAction::MemoryAdd{"집", "서울"}}, "기억하기"},
        {{AgentAction::Undo{"a1"}}, "되돌리기"},
        {{AgentAction::Web{webStep(WebStep::Kind::open)}}, "열기"},
        {{AgentAction::Web{webStep(WebStep::Kind::click)}}, "누르기"},
        {{AgentAction::Web{webStep(WebStep::Kind::type)}}, "입력하기"},
        {{AgentAction::Web{webStep(WebStep::Kind::select)}}, "고르기"},
    };
    for (const auto& [action, title] : cases) {
        Hosted h(cardOf(action));
        EXPECT_TRUE(contains(h.shown(), "[" + std::string(title) + "]")) << title;
    }
}

// One untrusted recipient is enough to disable approval, even beside a known contact, while cancel
// stays available. The cc address comes from the owner's own words, so it is shown with that label
// and asks for nothing. The heading "받는 사람" appears once for both recipients.
TEST(AgentCardView, UntrustedAddressBlocksApprovalUntilRetyped) {
    MailDraft draft = mail({boss, stranger});
    draft.cc = {{std::nullopt, "cc@example.com", Provenance::ownerWords}};
    Hosted h(cardOf({AgentAction::MailSend{draft}}));
    const auto shown = h.shown();
    EXPECT_TRUE(contains(shown, "김부장 <boss@example.com>"));
    EXPECT_TRUE(contains(shown, "연락처"));
    EXPECT_TRUE(contains(shown, "알려 주신 적 없는 주소예요: pay@evil.example"));
    EXPECT_TRUE(contains(shown, "cc@example.com"));
    EXPECT_TRUE(contains(shown, "직접 쓴 주소"));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "받는 사람"), 1);
    EXPECT_FALSE(h.enabled(AgentCardView::approveID));
    EXPECT_TRUE(h.enabled(AgentCardView::cancelID));

    // Return in an empty field hands on nothing; a typed address goes out exactly as typed.
    EXPECT_TRUE(h.host.key(viewkit::Key::enter));
    // The key counts as handled even though the field is empty; what matters is that no empty
    // address reaches the host.
    EXPECT_TRUE(h.calls.retyped.empty());
    // The index is 1 because boss is recipient 0 and stranger is recipient 1. The spaces around
    // the address are deliberate: the view passes them on, so trimming is left to the receiver.
    h.type(1, " real@example.com ");
    EXPECT_TRUE(h.host.key(viewkit::Key::enter));
    EXPECT_EQ(h.calls.retyped, (std::vector<std::pair<int, std::string>>{{1, " real@example.com "}}));
}

// A send and a reply with the same draft must differ in their title alone. The draft names an
// account, so the send has "[보내기]" like the reply, and its empty subject is shown as "(제목 없음)".
TEST(AgentCardView, MailRepliesShowTheLinesOfASend) {
    MailDraft draft = mail({boss}, "me@example.com@imap.example.com");
    draft.subject = "";
    AgentCardSources sources;
    sources.sendingAccounts = [] {
        return std::vector<AgentCardSources::SendingAccount>{{"me@example.com@imap.example.com", "me@example.com"}};
    };
    Hosted send(cardOf({AgentAction::MailSend{draft}}), false, false, sources);
    Hosted reply(cardOf({AgentAction::MailReply{draft, "<m1@example.com>"}}), false, false, sources);
    auto lines = send.shown();
    auto replyLines = reply.shown();
    // The first item is the title, "메일 보내기" or "메일 답장", the one line allowed to differ.
    lines.erase(lines.begin());
    replyLines.erase(replyLines.begin());
    EXPECT_EQ(lines, replyLines);
    EXPECT_EQ(lines, (std::vector<std::string>{"매번 확인", "받는 사람", "김부장 <boss@example.com>", "연락처", "보내는 계정",
                                               "me@example.com", "제목", "(제목 없음)", "내일 봬요", "[보내기]", "[취소]",
                                               "30분 안에 확인"}));
}

// Three outcomes: no account means the mail app's own window, a known id gives its address, and an
// unknown id a fixed text. Ids are matched exactly, so "ME@" doesn't find "me@". When two accounts
// share an id, the first one wins.
TEST(AgentCardView, SendingAccountFallsBackToFixedTexts) {
    AgentCardSources sources;
    sources.sendingAccounts = [] {
        return std::vector<AgentCardSources::SendingAccount>{{"me@example.com@imap.example.com", "me@example.com"},
                                                             {"me@example.com@imap.example.com", "second@example.com"}};
    };
    EXPECT_EQ(AgentCardView::account(std::nullopt, sources), "메일 앱 쓰기 창 (보내기는 직접)");
    EXPECT_EQ(AgentCardView::account("me@example.com@imap.example.com", sources), "me@example.com");
    EXPECT_EQ(AgentCardView::account("ME@example.com@imap.example.com", sources), "(찾을 수 없는 계정)");
}

// Cards without sources still need complete details: a text message shows that the phone is being
// asked for, and a remembered value stays as its placeholder. An element without a name is called
// "(이름 없는 버튼)", and the line about Enter appears only when the step's last member is true.
TEST(AgentCardView, DetailsOfEachKind) {
    const AgentDate start = now;
    struct Case {
        const char* name;
        AgentAction action;
        std::vector<std::string> details;
    };
    // A price watch picks its alert line by what is set: a target price of 12000 wins even though
    // a drop of 10 is given too, then the drop alone, then the general text. An event's note, "메모"
    // in the first case, isn't listed. Times are expected through ActionCopy, so their format
    // isn't fixed here.
    const Case cases[] = {
        {"event with a place",
         {AgentAction::EventAdd{{"치과", start, start + hours(1), "강남역", "메모", true}}},
         {"제목", "치과", "언제", ActionCopy::range(start, start + hours(1)), "어디", "강남역",
          "초대는 캘린더 앱에서 보낼 수 있어요"}},
        {"event without a place",
         {AgentAction::EventAdd{{"치과", start, start + hours(1), std::nullopt, std::nullopt, true}}},
         {"제목", "치과", "언제", ActionCopy::range(start, start + hours(1)), "초대는 캘린더 앱에서 보낼 수 있어요"}},
        {"reminder with a time", {AgentAction::ReminderAdd{{"우유", start, std::nullopt, true}}},
         {"할 일", "우유", "언제", ActionCopy::when(start)}},
        {"reminder without a time", {AgentAction::ReminderAdd{{"우유", std::nullopt, std::nullopt, true}}}, {"할 일", "우유"}},
        {"kakao", {AgentAction::KakaoPrepare{"곧 가요"}},
         {"내용", "곧 가요", "카카오톡은 직접 보낼 수 없어서, 복사해 두고 카카오톡을 열어 줄게요"}},
        {"message", {AgentAction::MessageSend{{{"엄마", "010-1234-5678", Provenance::contact}}, "곧 가요"}},
         {"받는 사람", "엄마 <010-1234-5678>", "연락처", "내용", "곧 가요", "KDE Connect에 휴대폰을 물어보는 중이에요"}},
        {"prepared message", {AgentAction::MessagePrepare{{{std::nullopt, "010-1234-5678", Provenance::ownerWords}}, "곧 가요"}},
         {"받는 사람", "010-1234-5678", "직접 쓴 주소", "내용", "곧 가요", "KDE Connect에 휴대폰을 물어보는 중이에요"}},
        {"memory", {AgentAction::MemoryAdd{"집", "서울"}}, {"기억할 것", "집: 서울"}},
        {"undo", {AgentAction::Undo{"a1"}}, {"방금 한 일을 되돌릴게요"}},
        {"price watch with a target",
         {AgentAction::GoalCreate{{"에어팟 지켜보기", PriceWatch{"에어팟 프로 2", 12000, 10}, 180}}},
         {"맡길 일", "에어팟 지켜보기", "상품", "에어팟 프로 2", "알림", "12,000원 이하가 되면",
          "'맡긴 일'에 남겨 두기만 해요. 아직은 가격을 확인하지 않아서 알림이 오지 않아요"}},
        {"price watch with a drop",
         {AgentAction::GoalCreate{{"지켜보기", PriceWatch{"에어팟", std::nullopt, 10}, 180}}},
         {"맡길 일", "지켜보기", "상품", "에어팟", "알림", "10% 넘게 내리면",
          "'맡긴 일'에 남겨 두기만 해요. 아직은 가격을 확인하지 않아서 알림이 오지 않아요"}},
        {"price watch", {AgentAction::GoalCreate{{"지켜보기", PriceWatch{"에어팟", std::nullopt, std::nullopt}, 180}}},
         {"맡길 일", "지켜보기", "상품", "에어팟", "알림", "가격이 내리면",
          "'맡긴 일'에 남겨 두기만 해요. 아직은 가격을 확인하지 않아서 알림이 오지 않아요"}},
        {"web open", {AgentAction::Web{webStep(WebStep::Kind::open)}},
         {"사이트", "www.coupang.com", "주소", "https://www.coupang.com/np/cart", "확인받을게요"}},
        {"web click on an unnamed link",
         {AgentAction::Web{{WebStep::Kind::click, "https://www.coupang.com/vp/1", "", "e4", "s", "https://other.example/x",
                            "처음 가는 사이트라 확인받을게요", std::nullopt}}},
         {"사이트", "www.coupang.com", "누르기", "(이름 없는 버튼)", "이동할 곳", "other.example", "https://other.example/x",
          "처음 가는 사이트라 확인받을게요"}},
        {"web type with Enter",
         {AgentAction::Web{{WebStep::Kind::type, "https://www.coupang.com/vp/1", "받는 분", "e7", "s",
                            "{{memory.연락처}}", "내 정보를 입력해요", true}}},
         {"사이트", "www.coupang.com", "입력하기", "받는 분", "값", "{{memory.연락처}}", "그다음", "Enter로 제출해요",
          "내 정보를 입력해요"}},
        {"web select without Enter",
         {AgentAction::Web{{WebStep::Kind::select, "https://www.coupang.com/vp/1", "색상", "e8", "s", "흰색", "w", false}}},
         {"사이트", "www.coupang.com", "고르기", "색상", "값", "흰색", "w"}},
    };
    for (const auto& c : cases) {
        Hosted h(cardOf(c.action));
        auto shown = h.shown();
        // Between the header's two texts and the footer's buttons and expiry.
        const auto first = shown.begin() + 2;
        // The details end at the first button. This works because these cards have no button among
        // their details; a search card's links or the fold button of a long address would end the
        // range early. front() needs text, so no item may be empty.
        const auto last = std::find_if(first, shown.end(), [](const std::string& s) { return s.front() == '['; });
        EXPECT_EQ(std::vector<std::string>(first, last), c.details) << c.name;
    }
}

TEST(AgentCardView, AWebStepsValueShowsTheRememberedFacts) {
    AgentCardSources sources;
    // Turns the one known placeholder into the fact it stands for and gives other values back
    // unchanged, as a step's value may be ordinary text.
    sources.remembered = [](const std::string& value) { return value == "{{memory.연락처}}" ? "010-1111-2222" : value; };
    Hosted h(cardOf({AgentAction::Web{{WebStep::Kind::type, "https://www.coupang.com/vp/1", "받는 분", "e7", "s",
                                       "{{memory.연락처}}", "w", std::nullopt}}}),
             false, false, sources);
    const auto shown = h.shown();
    EXPECT_TRUE(contains(shown, "010-1111-2222"));
    EXPECT_FALSE(contains(shown, "그다음")) << "no Enter unless asked";
}

// The address has 36 characters before the 300 letters, 336 in all. The card shows the first 300,
// which takes in 264 of the letters, and then "…(총 336자)" with the full length.
TEST(AgentCardView, ALongAddressIsCutUntilTheOwnerUnfoldsIt) {
    const std::string url = "https://www.coupang.com/np/search?q=" + std::string(300, 'a');
    Hosted h(cardOf({AgentAction::Web{{WebStep::Kind::open, url, "www.coupang.com", std::nullopt, std::nullopt,
                                       std::nullopt, "w", std::nullopt}}}));
    const std::string cut = url.substr(0, 300) + "…(총 " + std::to_string(url.size()) + "자)";
    EXPECT_TRUE(contains(h.shown(), cut));
    ASSERT_TRUE(hostelements::press(h.host, AgentCardView::fullURLID));
    auto shown = h.shown();
    EXPECT_TRUE(contains(shown, url));
    EXPECT_TRUE(contains(shown, "[주소 접기]"));
    // The same id folds the address again, since one button switches between both forms and
    // changes only its label.
    ASSERT_TRUE(hostelements::press(h.host, AgentCardView::fullURLID));
    EXPECT_TRUE(contains(h.shown(), cut));

    Hosted shortOne(cardOf({AgentAction::Web{webStep(WebStep::Kind::open)}}));
    EXPECT_FALSE(shortOne.enabled(AgentCardView::fullURLID)) << "a short address has no fold button";
}

// Hours are rounded down, but the runs per day are worked out from the minutes: 90 minutes read as
// 1 hour, yet give 1440 / 90 = 16 runs and not 24; 150 minutes give 9.6, shown as 9. At least one
// run is shown, which covers 2000 minutes as well as 0 and negative intervals, where the hours
// read 0.
TEST(AgentCardView, AgentGoalIntervalInWholeHoursAndRunsPerDay) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {60, "1시간마다 (하루 약 24번 내 AI 사용)"},   {90, "1시간마다 (하루 약 16번 내 AI 사용)"},
        {150, "2시간마다 (하루 약 9번 내 AI 사용)"},   {2000, "33시간마다 (하루 약 1번 내 AI 사용)"},
        {0, "0시간마다 (하루 약 1번 내 AI 사용)"},     {-30, "0시간마다 (하루 약 1번 내 AI 사용)"},
    };
    for (const auto& [minutes, line] : cases) {
        Hosted h(cardOf({AgentAction::GoalCreate{{"제주", AgentGoal{"항공권 찾기"}, minutes}}}));
        EXPECT_TRUE(contains(h.shown(), line)) << minutes;
    }
}

// A link button appears only if its source is set and returns an address. No source for "스카이스캐너"
// is given here, so the flight card goes straight from "[네이버 항공권]" to "[구글]".
TEST(AgentCardView, SearchLinksComeFromTheSourcesInOrder) {
    AgentCardSources sources;
    sources.naverShopping = [](const std::string& q) { return std::optional<std::string>("https://shop.test/?q=" + q); };
    sources.coupang = [](const std::string& q) { return std::optional<std::string>("https://coupang.test/?q=" + q); };
    sources.airportName = [](const std::string& code) {
        return code == "GMP" ? std::optional<std::string>("김포") : std::nullopt;
    };
    sources.naverFlights = [](const FlightQuery&) { return std::optional<std::string>("https://flights.test/"); };
    sources.googleFlights = [](const FlightQuery&) { return std::optional<std::string>("https://google.test/"); };
    sources.airlineHome = [](const std::string& name) {
        return name == "대한항공" ? std::optional<std::string>("https://air.test/") : std::nullopt;
    };

    // The query names one store, but both shops get a button, in the card's fixed order.
    Hosted shop(cardOf({AgentAction::ShopSearch{"기저귀", ShopStore::coupang}}, Tier::auto_), false, false, sources);
    EXPECT_EQ(shop.shown(), (std::vector<std::string>{"상품 찾기", "바로 하기", "찾을 것", "기저귀", "[네이버쇼핑]", "[쿠팡]",
                                                      "주문과 결제는 직접 해 주세요", "[찾아보기]", "[취소]",
                                                      "30분 안에 확인"}));
    ASSERT_TRUE(hostelements::press(shop.host, AgentCardView::linkID("쿠팡")));
    EXPECT_EQ(shop.calls.opened, std::vector<std::string>{"https://coupang.test/?q=기저귀"});

    // XYZ is a code the name source doesn't know, so the card falls back to the code itself, "김포 →
    // XYZ". With no return date the day is followed by "(편도)".
    const FlightQuery oneWay{"GMP", "XYZ", now, std::nullopt, 2, "대한항공"};
    Hosted flight(cardOf({AgentAction::FlightSearch{oneWay}}, Tier::prepareOnly), false, false, sources);
    const auto shown = flight.shown();
    const std::vector<std::string> expected{
        "항공권 찾기", "준비만, 실행은 내가", "구간", "김포 → XYZ", "날짜",
        ActionCopy::formatted(now, "MMMMdEEE") + " (편도)", "인원", "어른 2명", "[네이버 항공권]", "[구글]", "[대한항공]",
        "탑승객 정보와 결제는 직접 해 주세요"};
    // Compares only the first 12 items, up to the note about passenger details and payment; what
    // follows it isn't checked here.
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 12), expected);
    ASSERT_TRUE(hostelements::press(flight.host, AgentCardView::linkID("대한항공")));
    EXPECT_EQ(flight.calls.opened, std::vector<std::string>{"https://air.test/"});

    FlightQuery roundTrip = oneWay;
    roundTrip.returnDate = now + hours(72);
    // The airline source returns nothing for this name, so the card must leave the button out
    // rather than offer one that leads nowhere.
    roundTrip.airline = "모르는 항공";
    Hosted back(cardOf({AgentAction::FlightSearch{roundTrip}}, Tier::prepareOnly), false, false, sources);
    const auto backShown = back.shown();
    EXPECT_TRUE(contains(backShown, ActionCopy::formatted(now, "MMMMdEEE") + " ~ " +
                                        ActionCopy::formatted(now + hours(72), "MMMMdEEE")));
    EXPECT_FALSE(contains(backShown, "[모르는 항공]"));

    // Without link sources the buttons are left out, not drawn empty.
    Hosted bare(cardOf({AgentAction::ShopSearch{"기저귀", std::nullopt}}, Tier::auto_));
    EXPECT_FALSE(contains(bare.shown(), "[네이버쇼핑]"));
}

TEST(AgentCardView, ATextCardNamesThePhoneItGoesThroughOrWhatIsMissingAndOnlyThenOffersItsButton) {
    using Found = std::optional<KdeConnect::Found>;
    const Recipient mom{"엄마", "010-1234-5678", Provenance::contact};
    // An empty Found means that no answer has come yet, which is different from an answer saying
    // that something is missing or unpaired. Only those two answers disable the button.
    const Found pixel = KdeConnect::Found{KdeConnect::Reach::ready, KdeConnect::Phone{"b_pixel", "Pixel"}};
    const Found missing = KdeConnect::Found{KdeConnect::Reach::missing, std::nullopt};
    const Found unpaired = KdeConnect::Found{KdeConnect::Reach::unpaired, std::nullopt};
    struct Case {
        const char* name;
        AgentAction action;
        Found phone;
        std::string line;
        bool offered;
    };
    const AgentAction send{AgentAction::MessageSend{{mom}, "곧 가요"}};
    const AgentAction draft{AgentAction::MessagePrepare{{mom}, "곧 가요"}};
    const Case cases[] = {
        {"send, phone ready", send, pixel, "KDE Connect로 Pixel 휴대폰에서 바로 보내요", true},
        {"draft, phone ready", draft, pixel,
         "Pixel 휴대폰의 KDE Connect 문자 창에 내용을 채워 열어 줄게요. 받는 사람은 그 창에서 골라 직접 보내 주세요", true},
        {"send, no KDE Connect", send, missing, *KdeConnect::why(KdeConnect::Reach::missing), false},
        {"draft, no KDE Connect", draft, missing, *KdeConnect::why(KdeConnect::Reach::missing), false},
        {"draft, no paired phone", draft, unpaired, *KdeConnect::why(KdeConnect::Reach::unpaired), false},
        // The act asks again itself, so the button is there while the first answer is awaited.
        {"send, not answered yet", send, std::nullopt, "KDE Connect에 휴대폰을 물어보는 중이에요", true},
    };
    for (const auto& c : cases) {
        AgentCardSources sources;
        // Copies the phone into the lambda, so the source owns its answer and doesn't depend on
        // the table row.
        sources.textsPhone = [phone = c.phone] { return phone; };
        Hosted card(cardOf(c.action, Tier::confirm), false, false, sources);
        EXPECT_TRUE(contains(card.shown(), c.line)) << c.name;
        EXPECT_EQ(card.enabled(AgentCardView::approveID), c.offered) << c.name;
    }
}

// Uses the program's shared sources instead of stubs, to check that each button is joined to the
// right link builder. The shop addresses are written out in full: Korean text is percent-encoded
// as UTF-8, and a space becomes %20, not a plus sign.
TEST(AgentCardView, TheProgramsSourcesGiveTheSitesSearchLinks) {
    const AgentCardSources& program = AgentCardSources::shared();
    Hosted shop(cardOf({AgentAction::ShopSearch{"무선 이어폰", ShopStore::naver}}, Tier::auto_), false, false, program);
    EXPECT_TRUE(contains(shop.shown(), "[네이버쇼핑]"));
    ASSERT_TRUE(hostelements::press(shop.host, AgentCardView::linkID("네이버쇼핑")));
    ASSERT_TRUE(hostelements::press(shop.host, AgentCardView::linkID("쿠팡")));
    EXPECT_EQ(shop.calls.opened,
              (std::vector<std::string>{"https://search.shopping.naver.com/ns/search?query=%EB%AC%B4%EC%84%A0%20%EC%9D%B4%EC%96%B4%ED%8F%B0",
                                        "https://www.coupang.com/np/search?q=%EB%AC%B4%EC%84%A0%20%EC%9D%B4%EC%96%B4%ED%8F%B0"}));

    // The lower-case "gmp" is still shown as "김포" and appears as GMP in the link. The airline is
    // given by its code, and the button keeps that text, "[KE]", while the press opens the
    // airline's home page.
    const FlightQuery trip{"gmp", "CJU", now, now + hours(48), 2, "KE"};
    Hosted flight(cardOf({AgentAction::FlightSearch{trip}}, Tier::prepareOnly), false, false, program);
    const auto shown = flight.shown();
    EXPECT_TRUE(contains(shown, "김포 → 제주"));
    for (const char* button : {"[네이버 항공권]", "[스카이스캐너]", "[구글]", "[KE]"}) EXPECT_TRUE(contains(shown, button)) << button;
    for (const char* title : {"네이버 항공권", "스카이스캐너", "구글", "KE"})
        ASSERT_TRUE(hostelements::press(flight.host, AgentCardView::linkID(title))) << title;
    // Must be an ASSERT, because the lines below index into the list. The addresses stand in the
    // order of the presses above.
    ASSERT_EQ(flight.calls.opened.size(), 4u);
    EXPECT_EQ(flight.calls.opened[0], *KoreanLinks::naverFlights(trip));
    EXPECT_TRUE(flight.calls.opened[0].find("/flights/domestic/GMP-CJU-") != std::string::npos);
    EXPECT_EQ(flight.calls.opened[1], *KoreanLinks::skyscanner(trip));
    EXPECT_EQ(flight.calls.opened[2], *KoreanLinks::googleFlights(trip));
    EXPECT_EQ(flight.calls.opened[3], "https://www.koreanair.com/");

    // An airport the table lacks leaves only the airline's page.
    Hosted unknown(cardOf({AgentAction::FlightSearch{{"GMP", "XYZ", now, std::nullopt, 1, "티웨이"}}}, Tier::prepareOnly),
                   false, false, program);
    const auto unknownShown = unknown.shown();
    EXPECT_TRUE(contains(unknownShown, "김포 → XYZ"));
    EXPECT_FALSE(contains(unknownShown, "[네이버 항공권]"));
    EXPECT_TRUE(contains(unknownShown, "[티웨이]"));
}

TEST(AgentCardView, HandsOnlyHttpsLinksToTheDesktop) {
    const std::pair<const char*, bool> cases[] = {
        {"https://www.coupang.com/np/search?q=x", true}, {"HTTPS://flight.naver.com/", true},
        {"http://www.coupang.com/", false},              {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},                  {"-https://x", false},
        {"https:///nohost", false},                      {"", false},
    };
    for (const auto& [url, handed] : cases) EXPECT_EQ(AgentCardView::handedToBrowser(url), handed) << url;
}
