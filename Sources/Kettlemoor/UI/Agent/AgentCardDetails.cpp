/*
 * Turns a card's action into the rows between its header and footer. details() visits the action
 * variant with one lambda per kind of act and hands the longer cases to webLines, flightLines and
 * goalLines; the rows themselves come from the shared row, recipients and link helpers. Whatever
 * the action does not hold, such as account addresses, links, place names or the phone, is read
 * from the AgentCardSources argument while drawing. Optional parts that are absent simply leave
 * their row out. lacksPhone reads the same phone answer as the message cards, so the approve
 * button and the phone line follow one source.
 */
#include <algorithm>

#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Agent/CardLine.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// Inherits from every lambda handed in and brings all their call operators into one overload set,
// so std::visit picks by the type held. Without the using line, a call would be ambiguous between
// the bases. details() passes no catch-all lambda, so a new action alternative fails to compile
// there until it gets its own.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets Overloaded{...} work out its base types from the lambdas given; C++17 does not deduce them
// for an aggregate by itself.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The mail's body, wrapped in full over a faint box as wide as the card.
View bodyBox(const std::string& body) {
    return cardline::wrapping(body, 11)
        .padding(6)
        .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading))
        .background(RoundedRectangle(6, Corners::continuous).fill(Color::primary.opacity(0.05)));
}

// "<hours>시간마다 (하루 약 <n>번 내 AI 사용)"; a goal without a positive interval reads as
// checked once a day rather than dividing by it.
std::string interval(std::int64_t everyMinutes) {
    // Integer division drops the remainder: 360 minutes gives 6 hours here and 1440 / 360 = 4
    // checks a day below.
    const std::int64_t hours = everyMinutes > 0 ? everyMinutes / 60 : 0;
    // The explicit std::int64_t makes both arguments of std::max one type, and the floor of 1
    // keeps the count from reading as zero. The sign is tested before dividing, since a zero
    // interval would otherwise divide by zero.
    const std::int64_t perDay = everyMinutes > 0 ? std::max<std::int64_t>(1, 1440 / everyMinutes) : 1;
    return L("%lld시간마다 (하루 약 %lld번 내 AI 사용)", static_cast<long long>(hours), static_cast<long long>(perDay));
}

// A target price wins over a percentage when both are set; with neither, the line speaks of any
// fall in price. The doubled percent sign in the format prints a single one.
std::string alert(const PriceWatch& watch) {
    if (watch.target) return L("%@ 이하가 되면", Fmt::won(*watch.target));
    if (watch.dropPercent) return L("%lld%% 넘게 내리면", static_cast<long long>(*watch.dropPercent));
    return L("가격이 내리면");
}

// How a text card's act goes through the phone KDE Connect found, or what is missing for it.
View phoneLine(const std::optional<KdeConnect::Found>& found, bool sends) {
    // No answer has come yet. When one arrives, textsPhoneChanged is emitted and the redrawn card
    // takes one of the branches below.
    if (!found) return cardline::note(L("KDE Connect에 휴대폰을 물어보는 중이에요"));
    // An answer without a phone. The result of why() is dereferenced unchecked, so it has to give
    // a reason for every reach that comes without a phone.
    if (!found->phone) return cardline::symbolLine("exclamationmark.triangle.fill", *KdeConnect::why(found->reach), 10, Color::warn);
    // From here on a phone is known. sends is true for MessageSend, where the text leaves
    // directly, and false for MessagePrepare, where the user finishes in the phone's own window.
    if (sends) return cardline::note(L("KDE Connect로 %@ 휴대폰에서 바로 보내요", found->phone->name));
    return cardline::note(L("%@ 휴대폰의 KDE Connect 문자 창에 내용을 채워 열어 줄게요. 받는 사람은 그 창에서 골라 직접 보내 주세요",
                            found->phone->name));
}

}  // namespace

// Each lambda must return the same type, std::vector<View>, because std::visit needs one result
// type; that is why even single rows are wrapped in a vector.
std::vector<View> AgentCardView::details(const AgentCardSources& sources) const {
    auto mail = [&](const MailDraft& draft) {
        // To and cc become one list, to first. The index that recipients() gives each line, and
        // that onRetype later receives, counts through this joined list: with two to addresses and
        // one cc, the cc is index 2.
        std::vector<Recipient> all = draft.to;
        all.insert(all.end(), draft.cc.begin(), draft.cc.end());
        return std::vector<View>{
            recipients(all),
            row(L("보내는 계정"), account(draft.accountID, sources)),
            row(L("제목"), draft.subject.empty() ? L("(제목 없음)") : draft.subject),
            bodyBox(draft.body),
        };
    };
    return std::visit(
        Overloaded{
            [&](const AgentAction::EventAdd& a) {
                const EventDraft& event = a.draft;
                return std::vector<View>{
                    row(L("제목"), event.title),
                    row(L("언제"), ActionCopy::range(event.start, event.end)),
                    when(event.location.has_value(), [&] { return row(L("어디"), event.location.value_or("")); }),
                    cardline::note(L("초대는 캘린더 앱에서 보낼 수 있어요")),
                };
            },
            [&](const AgentAction::ReminderAdd& a) {
                // due is dereferenced inside the lambda, not in the argument list, so a reminder
                // without a date never reaches the dereference as long as when() calls it on a
                // true condition only.
                const ReminderDraft& reminder = a.draft;
                return std::vector<View>{
                    row(L("할 일"), reminder.title),
                    when(reminder.due.has_value(), [&] { return row(L("언제"), ActionCopy::when(*reminder.due)); }),
                };
            },
            [&](const AgentAction::ReminderDone& a) { return std::vector<View>{row(L("할 일"), a.title)}; },
            [&](const AgentAction::MailSend& a) { return mail(a.draft); },
            [&](const AgentAction::MailReply& a) { return mail(a.draft); },
            [&](const AgentAction::MessagePrepare& a) {
                // With the shared sources, reading textsPhone() can also start a new question to
                // KDE Connect in the background, so drawing this card keeps the answer fresh.
                return std::vector<View>{recipients(a.to), row(L("내용"), a.body), phoneLine(sources.textsPhone(), false)};
            },
            [&](const AgentAction::KakaoPrepare& a) {
                return std::vector<View>{
                    row(L("내용"), a.body),
                    cardline::note(L("카카오톡은 직접 보낼 수 없어서, 복사해 두고 카카오톡을 열어 줄게요")),
                };
            },
            [&](const AgentAction::ShopSearch& a) {
                // Links are gathered first because their number varies. A source that gives no
                // link adds no button, and with none at all linkRow draws an empty view.
                std::vector<View> links;
                if (auto url = sources.naverShopping(a.query)) links.push_back(linkButton(L("네이버쇼핑"), *url));
                if (auto url = sources.coupang(a.query)) links.push_back(linkButton(L("쿠팡"), *url));
                return std::vector<View>{
                    row(L("찾을 것"), a.query),
                    linkRow(std::move(links)),
                    cardline::note(L("주문과 결제는 직접 해 주세요")),
                };
            },
            [&](const AgentAction::FlightSearch& a) { return flightLines(a.query, sources); },
            [&](const AgentAction::GoalCreate& a) { return goalLines(a.goal); },
            [&](const AgentAction::MemoryAdd& a) {
                return std::vector<View>{row(L("기억할 것"), a.key + ": " + a.value)};
            },
            [&](const AgentAction::Undo&) {
                return std::vector<View>{cardline::wrapping(L("방금 한 일을 되돌릴게요"), 11)};
            },
            [&](const AgentAction::MessageSend& a) {
                return std::vector<View>{
                    recipients(a.to),
                    row(L("내용"), a.body),
                    phoneLine(sources.textsPhone(), true),
                };
            },
            [&](const AgentAction::Web& a) { return webLines(a.step, sources); },
        },
        card.action.value);
}

// True only once KDE Connect has answered and named no phone; while no answer has come it is
// false, so waiting alone does not disable the approve button. The type is tested first, so cards
// that send no text never ask about the phone.
bool AgentCardView::lacksPhone(const AgentCardSources& sources) const {
    const AgentActionType type = card.action.type();
    if (type != AgentActionType::messageSend && type != AgentActionType::messagePrepare) return false;
    const auto found = sources.textsPhone();
    return found && !found->phone;
}

std::vector<View> AgentCardView::webLines(const WebStep& step, const AgentCardSources& sources) const {
    // An open step shows its page address in full in the second row; the other kinds show the verb
    // and the label of the element they act on.
    const bool open = step.kind == WebStep::Kind::open;
    const std::string name = step.label.empty() ? L("(이름 없는 버튼)") : ActionCopy::visible(step.label);
    return {
        row(L("사이트"), ActionCopy::host(step.pageURL)),
        open ? urlRow(L("주소"), step.pageURL, false) : row(webVerb(step.kind), name),
        when(step.value.has_value(),
             [&] {
                 // value_or returns a temporary string; binding it to a const reference keeps it
                 // alive to the end of the lambda, so both returns may use it.
                 const auto& value = step.value.value_or("");
                 // A click's value is where the click leads, so it is drawn as an address with its
                 // host on top. Other values have remembered facts filled in first and pass
                 // through visible() last, so that step covers the filled-in text too.
                 if (step.kind == WebStep::Kind::click) return urlRow(L("이동할 곳"), value, true);
                 return row(L("값"), ActionCopy::visible(sources.remembered(value)));
             }),
        when(step.submit.value_or(false), [&] { return row(L("그다음"), L("Enter로 제출해요")); }),
        Text(step.why).font(Font::system(10)).foregroundColor(Color::secondary),
    };
}

std::vector<View> AgentCardView::flightLines(const FlightQuery& query, const AgentCardSources& sources) const {
    // A code the source has no name for is shown as the code itself.
    auto place = [&](const std::string& code) { return sources.airportName(code).value_or(code); };
    const std::string depart = ActionCopy::formatted(query.depart, "MMMMdEEE");
    // A missing return date means a one-way trip, which is said in words after the departure date.
    const std::string dates = query.returnDate
                                  ? depart + " ~ " + ActionCopy::formatted(*query.returnDate, "MMMMdEEE")
                                  : depart + L(" (편도)");

    std::vector<View> links;
    if (auto url = sources.naverFlights(query)) links.push_back(linkButton(L("네이버 항공권"), *url));
    if (auto url = sources.skyscanner(query)) links.push_back(linkButton(L("스카이스캐너"), *url));
    if (auto url = sources.googleFlights(query)) links.push_back(linkButton(L("구글"), *url));
    // The airline's text as given in the query is both the button's title and, through linkID,
    // part of its id. No button appears when the airline has no known home page.
    if (query.airline)
        if (auto home = sources.airlineHome(*query.airline)) links.push_back(linkButton(*query.airline, *home));

    return {
        row(L("구간"), place(query.from) + " → " + place(query.to)),
        row(L("날짜"), dates),
        row(L("인원"), L("어른 %lld명", static_cast<long long>(query.adults))),
        linkRow(std::move(links)),
        cardline::note(L("탑승객 정보와 결제는 직접 해 주세요")),
    };
}

std::vector<View> AgentCardView::goalLines(const GoalDraft& goal) const {
    // A price watch has its own rows and shows no interval. Any other goal must hold an AgentGoal,
    // since the std::get further down throws on a different alternative.
    if (const auto* watch = std::get_if<PriceWatch>(&goal.kind))
        return {
            row(L("맡길 일"), goal.title),
            row(L("상품"), watch->query),
            row(L("알림"), alert(*watch)),
            // Nothing runs goals yet: the card promises only that the goal is kept.
            cardline::note(L("'맡긴 일'에 남겨 두기만 해요. 아직은 가격을 확인하지 않아서 알림이 오지 않아요")),
        };
    return {
        row(L("맡길 일"), goal.title),
        row(L("할 일"), std::get<AgentGoal>(goal.kind).prompt),
        row(L("확인 주기"), interval(goal.everyMinutes)),
        cardline::note(L("'맡긴 일'에 남겨 두기만 해요. 아직은 이 일을 확인하거나 대신 하지 않아요")),
    };
}

// No id means the mail goes to the mail app's compose window, which matches the title primaryTitle
// gives the button then. An id is looked up among the accounts present at this draw, so one that
// has since been removed reads as not found instead of showing an old address.
std::string AgentCardView::account(const std::optional<std::string>& id, const AgentCardSources& sources) {
    if (!id) return L("메일 앱 쓰기 창 (보내기는 직접)");
    for (const auto& sending : sources.sendingAccounts())
        if (sending.id == *id) return sending.address;
    return L("(찾을 수 없는 계정)");
}

}  // namespace kettlemoor
