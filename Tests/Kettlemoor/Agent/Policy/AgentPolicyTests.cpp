/*
 * Checks AgentPolicy::decide against a table of cases, then AgentPolicy::Settings on its own for
 * tier floors and JSON. Small builders make actions, settings and rules; a table row combines them
 * with an origin, use counts and concerns, and one parameterised test compares the whole Decision,
 * so tier, review flag and reasons must match together. The rows share one fixed time and one rule
 * id, which keeps expiry and use counts exact. The Korean reasons are compared word for word, so
 * new wording in the policy needs the same change here.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Kettlemoor/Agent/Policy/AgentPolicy.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using T = AgentActionType;
using namespace std::chrono_literals;

// Passed to decide as the current time, so the result does not depend on the real clock. Event
// times and rule expiries are offsets from it, which lets one rule end exactly now and another a
// second later.
const AgentDate now = AgentDate(1'750'000'000s);
// Ties a rule to its use count: the entry {ruleID, 2} says this rule has been used twice. It stays
// in upper case because the JSON test expects a lower-case id to come back in this form.
const std::string ruleID = "0A1B2C3D-0000-4000-8000-000000000001";

// With false, even a matching live rule ends in confirm with a reason and a review; with true, the
// tier and the rules decide.
AgentAction event(bool fromOwnerWords) {
    return {AgentAction::EventAdd{{"치과", now + 24h, now + 25h, std::nullopt, std::nullopt, fromOwnerWords}}};
}
// The recipient is marked as the owner's words whatever the address, so the mail rows differ in
// address, not in provenance. An owner's own address can be covered by a "self" rule.
AgentAction mail(const std::string& to) {
    return {AgentAction::MailSend{{std::nullopt, {{std::nullopt, to, Provenance::ownerWords}}, {}, "제목", "본문"}}};
}
AgentAction shop() { return {AgentAction::ShopSearch{"물티슈", std::nullopt}}; }
// Holds only an id and a title, nothing about the list the reminder is in, so decide has to be
// told that through inAgentList.
AgentAction reminderDone() { return {AgentAction::ReminderDone{"r:1", "우유 사기"}}; }
AgentAction memory() { return {AgentAction::MemoryAdd{"집", "서울"}}; }
// Flight search stays at prepareOnly whatever tier the settings choose, which makes it the sample
// of a fixed kind.
AgentAction flight() { return {AgentAction::FlightSearch{{"ICN", "KIX", now + 72h, std::nullopt, 1, std::nullopt}}}; }

// Kinds missing from the map get their default tier, so a row names only the choices it is about.
AgentPolicy::Settings tiers(std::map<AgentActionType, Tier> chosen, std::vector<ToolRule> rules = {}) {
    return {std::move(chosen), std::move(rules)};
}
// The order follows the fields of ToolRule after the id. Leaving out expires gives a rule without
// an end.
ToolRule rule(AgentActionType type, std::string target, std::int64_t perDay,
              std::optional<AgentDate> expires = std::nullopt) {
    return {ruleID, type, std::move(target), perDay, expires};
}

// The last field says whether the concern blocks: false lifts an automatic act to confirm, while
// true gives blocked.
const Concern warning{Concern::Kind::provenance, "주소를 확인해 주세요", false};
const Concern secret{Concern::Kind::secret, "비밀번호 같은 글이 있어요", true};

// Rows fill these fields by position, so a field added in the middle shifts the values behind it
// in the whole table.
struct PolicyCase {
    const char* what;
    AgentAction action;
    Origin origin = Origin::chat;
    AgentPolicy::Settings settings;
    AgentPolicy::RuleUses uses;
    std::vector<Concern> concerns;
    // Matters for the reminder rows: the same action and rule give confirm with false and
    // preapproved with true.
    bool inAgentList = false;
    Decision expected;
};

class AgentPolicyDecide : public testing::TestWithParam<PolicyCase> {};

TEST_P(AgentPolicyDecide, GivesTheTierReviewAndReasons) {
    const auto& row = GetParam();
    const std::set<std::string> owner{"Me@Example.com"};
    EXPECT_EQ(AgentPolicy::decide(row.action, row.origin, row.settings, owner, row.uses, row.concerns, now,
                                  row.inAgentList),
              row.expected)
        << row.what;
}

// The rows trace how a choice becomes a decision. Auto for an event is raised to preapproved, and
// with no matching rule that becomes confirm with a reason. Of three uses a day, 2 counted leave
// the rule usable and 3 use it up; perDay 0 is used up from the start. An expiry equal to now has
// passed, one a second later has not. Beside a blocking concern the warning text is dropped, and a
// warning on a background search stands in place of the background reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgentPolicyDecide,
    testing::Values(
        PolicyCase{"owner's event, empty settings", event(true), Origin::chat, {}, {}, {}, false,
                   {Tier::confirm, false, {}}},
        PolicyCase{"event set to auto is raised, then finds no rule", event(true), Origin::chat,
                   tiers({{T::eventAdd, Tier::auto_}}), {}, {}, false,
                   {Tier::confirm, false, {"맞는 규칙이 없어서 확인받을게요"}}},
        PolicyCase{"shopping from chat", shop(), Origin::chat, {}, {}, {}, false, {Tier::auto_, false, {}}},
        PolicyCase{"shopping from the background", shop(), Origin::background, {}, {}, {}, false,
                   {Tier::confirm, false, {"자리를 비운 사이 찾은 일이라 카드로만 남겨요"}}},
        PolicyCase{"mail to someone else set to auto", mail("friend@example.com"), Origin::chat,
                   tiers({{T::mailSend, Tier::auto_}}), {}, {}, false, {Tier::confirm, true, {}}},
        PolicyCase{"self-mail under a rule with uses left", mail("me@EXAMPLE.com"), Origin::chat,
                   tiers({{T::mailSend, Tier::preapproved}}, {rule(T::mailSend, "self", 3)}), {{ruleID, 2}}, {},
                   false, {Tier::preapproved, true, {}}},
        PolicyCase{"self-mail with the rule used up", mail("me@example.com"), Origin::chat,
                   tiers({{T::mailSend, Tier::preapproved}}, {rule(T::mailSend, "self", 3)}), {{ruleID, 3}}, {},
                   false, {Tier::confirm, true, {"오늘 규칙으로 할 수 있는 만큼 다 해서 확인받을게요"}}},
        PolicyCase{"a rule of none a day", event(true), Origin::chat,
                   tiers({{T::eventAdd, Tier::preapproved}}, {rule(T::eventAdd, "agent-calendar", 0)}), {}, {}, false,
                   {Tier::confirm, false, {"오늘 규칙으로 할 수 있는 만큼 다 해서 확인받을게요"}}},
        PolicyCase{"a rule that expires now", event(true), Origin::chat,
                   tiers({{T::eventAdd, Tier::preapproved}}, {rule(T::eventAdd, "agent-calendar", 5, now)}), {}, {},
                   false, {Tier::confirm, false, {"규칙 기한이 지나서 확인받을게요"}}},
        PolicyCase{"a rule for another target", event(true), Origin::chat,
                   tiers({{T::eventAdd, Tier::preapproved}}, {rule(T::eventAdd, "self", 5)}), {}, {}, false,
                   {Tier::confirm, false, {"맞는 규칙이 없어서 확인받을게요"}}},
        PolicyCase{"a live rule lets an owner's event through", event(true), Origin::chat,
                   tiers({{T::eventAdd, Tier::preapproved}}, {rule(T::eventAdd, "agent-calendar", 1, now + 1s)}), {},
                   {}, false, {Tier::preapproved, true, {}}},
        PolicyCase{"reminder outside the assistant's list", reminderDone(), Origin::chat,
                   tiers({{T::reminderDone, Tier::preapproved}}, {rule(T::reminderDone, "agent-reminders", 2)}), {},
                   {}, false, {Tier::confirm, false, {"AI 비서 목록 밖의 미리알림이라 확인받을게요"}}},
        PolicyCase{"reminder in the assistant's list", reminderDone(), Origin::chat,
                   tiers({{T::reminderDone, Tier::preapproved}}, {rule(T::reminderDone, "agent-reminders", 2)}), {},
                   {}, true, {Tier::preapproved, true, {}}},
        PolicyCase{"a kind no rule can cover", memory(), Origin::chat, tiers({{T::memoryAdd, Tier::preapproved}}),
                   {}, {}, false, {Tier::confirm, false, {"이 일은 규칙으로 바로 할 수 없어요"}}},
        PolicyCase{"an event taken from a mail", event(false), Origin::chat,
                   tiers({{T::eventAdd, Tier::preapproved}}, {rule(T::eventAdd, "agent-calendar", 5)}), {}, {}, false,
                   {Tier::confirm, true, {"메일 등에서 가져온 내용이라 확인받을게요"}}},
        PolicyCase{"blocking and warning together", event(true), Origin::chat, {}, {}, {warning, secret}, false,
                   {Tier::blocked, false, {"비밀번호 같은 글이 있어요"}}},
        PolicyCase{"a warning on a fixed kind", flight(), Origin::chat, {}, {}, {warning}, false,
                   {Tier::prepareOnly, false, {"주소를 확인해 주세요"}}},
        PolicyCase{"a fixed kind ignores the owner's choice", flight(), Origin::chat,
                   tiers({{T::flightSearch, Tier::auto_}}), {}, {}, false, {Tier::prepareOnly, false, {}}},
        PolicyCase{"a warning raises an automatic act", shop(), Origin::background, {}, {}, {warning}, false,
                   {Tier::confirm, false, {"주소를 확인해 주세요"}}},
        PolicyCase{"a blocked kind stays blocked", event(true), Origin::chat, tiers({{T::eventAdd, Tier::blocked}}),
                   {}, {}, false, {Tier::blocked, false, {}}}),
    [](const testing::TestParamInfo<PolicyCase>& row) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
        // "owner's event, empty settings" becomes owner_s_event__empty_settings. Two texts that
        // differ only in punctuation would clash. The cast is needed because isalnum is undefined
        // for negative char values.
        for (const char c : std::string(row.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(AgentPolicySettings, ShowsEachKindsTierRaisedToItsFloor) {
    // Choices looser than a kind allows are raised: auto becomes preapproved for events and mail,
    // and preapproved becomes confirm for goals. A stricter choice such as blocked is kept.
    const auto settings = tiers({{T::eventAdd, Tier::auto_},
                                 {T::mailSend, Tier::auto_},
                                 {T::goalCreate, Tier::preapproved},
                                 {T::shopSearch, Tier::blocked},
                                 {T::kakaoPrepare, Tier::auto_}});
    EXPECT_EQ(settings.tier(T::eventAdd), Tier::preapproved);
    EXPECT_EQ(settings.tier(T::mailSend), Tier::preapproved);
    EXPECT_EQ(settings.tier(T::goalCreate), Tier::confirm);
    EXPECT_EQ(settings.tier(T::shopSearch), Tier::blocked);
    EXPECT_EQ(settings.tier(T::kakaoPrepare), Tier::prepareOnly);
    // The last three kinds have no entry and show their defaults. A default can be stricter than
    // the floor: an event without a choice is confirm in the table above, yet a chosen auto is
    // raised only to preapproved.
    EXPECT_EQ(settings.tier(T::webStep), Tier::confirm);
    EXPECT_EQ(settings.tier(T::memoryAdd), Tier::auto_);
    EXPECT_EQ(settings.tier(T::messageSend), Tier::confirm);
}

TEST(AgentPolicySettings, JSONKeepsTiersAndRulesAndRefusesBrokenForms) {
    const auto kept = tiers({{T::mailSend, Tier::preapproved}, {T::shopSearch, Tier::blocked}},
                            {rule(T::mailSend, "self", 3, AgentDate(978'307'200s + 100s)), rule(T::eventAdd, "agent-calendar", 1)});
    const json written = kept.toJSON();
    // The expiry is written as seconds after 978'307'200, so 978'307'300 gives 100.0.
    EXPECT_EQ(written["rules"][0]["expires"], 100.0);
    // A rule without an end has no such key at all. Asking with contains matters, since operator[]
    // on a const json must not be given a missing key.
    EXPECT_FALSE(written["rules"][1].contains("expires"));
    EXPECT_EQ(AgentPolicy::Settings::fromJSON(json::parse(written.dump())), kept);

    // Tiers form a flat list of name and number in turn. When a kind is repeated the last pair
    // wins: 1 and then 4 leaves mail blocked.
    const auto last = AgentPolicy::Settings::fromJSON(
        json::parse(R"({"tiers":["mail_send",1,"mail_send",4],"rules":[]})"));
    EXPECT_EQ(last.tiers.at(T::mailSend), Tier::blocked);
    const auto lowerID = AgentPolicy::Settings::fromJSON(json::parse(
        R"({"tiers":[],"rules":[{"id":"0a1b2c3d-0000-4000-8000-000000000001","type":"event_add","target":"agent-calendar","perDay":2}]})"));
    EXPECT_EQ(lowerID.rules.at(0).id, ruleID);

    // In order: a name without a number, an unknown kind, a number that is no tier, a number given
    // as text, no tiers key, an id that is not a UUID, and a fractional perDay. Keep each text
    // valid JSON, because json::parse throws a json::exception too and would satisfy the check
    // before fromJSON runs.
    for (const char* broken : {
             R"({"tiers":["mail_send",1,"event_add"],"rules":[]})",
             R"({"tiers":["fax",1],"rules":[]})",
             R"({"tiers":["mail_send",5],"rules":[]})",
             R"({"tiers":["mail_send","1"],"rules":[]})",
             R"({"rules":[]})",
             R"({"tiers":[],"rules":[{"id":"rule-1","type":"event_add","target":"agent-calendar","perDay":2}]})",
             R"({"tiers":[],"rules":[{"id":"0A1B2C3D-0000-4000-8000-000000000001","type":"event_add","target":"agent-calendar","perDay":2.5}]})",
         }) {
        EXPECT_THROW(AgentPolicy::Settings::fromJSON(json::parse(broken)), json::exception) << broken;
    }
}

}  // namespace
}  // namespace kettlemoor
