/*
 * Settles how freely an action may run, weighing the guards' concerns, the owner's settings, the
 * standing rules and the action's origin. decide leaves at once on a blocking concern; otherwise
 * it takes a starting tier and from there only keeps or raises it. A preapproved tier lasts only
 * if ruleRefusal finds a live rule with uses left. The clock and today's uses are passed in, and
 * nothing here records a use, so that is up to the caller. The JSON functions save and read the
 * settings, and stored falls back to the empty policy when reading fails.
 */
#include "Kettlemoor/Agent/Policy/AgentPolicy.hpp"

#include <algorithm>
#include <cctype>

#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string label(Tier tier) {
    switch (tier) {
        case Tier::auto_: return tessel::L("바로 하기");
        case Tier::preapproved: return tessel::L("규칙에 맞으면 바로");
        case Tier::confirm: return tessel::L("매번 확인");
        case Tier::prepareOnly: return tessel::L("준비만, 실행은 내가");
        case Tier::blocked: return tessel::L("하지 않기");
    }
    return "";
}

namespace AgentPolicy {

namespace {

using nlohmann::json;
using T = AgentActionType;

// Both Settings::tier and decide ask this first, so a stored tier for one of these kinds has no
// effect.
std::optional<Tier> fixedTier(AgentActionType type) {
    switch (type) {
        case T::messagePrepare:
        case T::kakaoPrepare:
        case T::flightSearch: return Tier::prepareOnly;
        case T::webStep: return Tier::confirm;
        default: return std::nullopt;
    }
}

// A kind not named here starts at confirm, while shownFloor would let the owner lower it to auto_;
// a new kind needs a choice in both switches.
Tier defaultTier(AgentActionType type) {
    switch (type) {
        case T::shopSearch:
        case T::memoryAdd:
        case T::undo: return Tier::auto_;
        default: return Tier::confirm;
    }
}

// The lowest tier the settings panel reports for a kind that is not fixed.
Tier shownFloor(AgentActionType type) {
    switch (type) {
        case T::eventAdd:
        case T::reminderAdd:
        case T::reminderDone:
        case T::mailSend:
        case T::mailReply: return Tier::preapproved;
        case T::goalCreate:
        case T::messageSend: return Tier::confirm;
        default: return Tier::auto_;
    }
}

// Relies on the order of the Tier enumerators: a greater value is a stricter tier.
Tier atLeast(Tier tier, Tier floor) { return std::max(tier, floor); }

// Whether an event or reminder was taken from somewhere other than the owner's own words.
bool fromElsewhere(const AgentAction& action) {
    if (const auto* a = std::get_if<AgentAction::EventAdd>(&action.value)) return !a->draft.fromOwnerWords;
    if (const auto* a = std::get_if<AgentAction::ReminderAdd>(&action.value)) return !a->draft.fromOwnerWords;
    return false;
}

std::string lowered(std::string text) {
    // The cast matters: std::tolower is undefined for negative values, which UTF-8 bytes can be
    // where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Throws the JSON library's own exception type, so the one catch in stored covers these cases as
// well as a missing key or a wrong type.
[[noreturn]] void unreadable(const json& value, const std::string& what) {
    throw json::other_error::create(501, "agent policy: " + what, &value);
}

}  // namespace

// A choice below the floor is lifted: a stored auto_ for eventAdd shows as preapproved. decide may
// still end stricter, as it also weighs recipients, rules, concerns and origin.
Tier Settings::tier(AgentActionType type) const {
    if (const auto fixed = fixedTier(type)) return *fixed;
    const auto chosen = tiers.find(type);
    return atLeast(chosen != tiers.end() ? chosen->second : defaultTier(type), shownFloor(type));
}

json Settings::toJSON() const {
    json flat = json::array();
    for (const auto& [type, tier] : tiers) {
        flat.push_back(std::string(rawValue(type)));
        // The tier is saved as its number, so reordering the enumerators would change the meaning
        // of policies already stored.
        flat.push_back(static_cast<int>(tier));
    }
    json list = json::array();
    for (const auto& rule : rules) list.push_back(rule.toJSON());
    return {{"tiers", flat}, {"rules", list}};
}

Settings Settings::fromJSON(const json& value) {
    const auto& flat = value.at("tiers");
    if (!flat.is_array() || flat.size() % 2 != 0) unreadable(value, "the tiers are not pairs");
    Settings settings;
    for (std::size_t i = 0; i < flat.size(); i += 2) {
        const auto type = agentActionType(flat[i].get<std::string>());
        if (!type) unreadable(value, "unknown kind of act " + flat[i].dump());
        const auto& tier = flat[i + 1];
        // The range is checked in 64 bits before narrowing to int; 4,294,967,297 would otherwise
        // typically shrink to 1 and read as preapproved.
        if (!tier.is_number_integer() || tier.get<std::int64_t>() < static_cast<int>(Tier::auto_) ||
            tier.get<std::int64_t>() > static_cast<int>(Tier::blocked)) {
            unreadable(value, "no tier " + tier.dump());
        }
        // If a kind appears twice, the later pair wins.
        settings.tiers[*type] = static_cast<Tier>(tier.get<int>());
    }
    const auto& rules = value.at("rules");
    if (!rules.is_array()) unreadable(value, "the rules are not a list");
    for (const auto& rule : rules) settings.rules.push_back(ToolRule::fromJSON(rule));
    return settings;
}

Settings stored(const platform::SettingsStore& store, std::string_view key) {
    const auto data = store.data(key);
    if (!data) return {};
    const auto parsed = tessel::jsondepth::parse(*data).value;
    if (parsed.is_discarded()) return {};
    try {
        // Reading is all or nothing: one bad rule also drops the tiers. Under the empty policy no
        // kind comes out as preapproved, so nothing runs by a standing rule.
        return Settings::fromJSON(parsed);
    } catch (const json::exception&) {
        return {};
    }
}

std::optional<std::string> ruleTarget(AgentActionType type) {
    switch (type) {
        case T::eventAdd: return "agent-calendar";
        case T::reminderAdd:
        case T::reminderDone: return "agent-reminders";
        case T::mailSend:
        case T::mailReply: return "self";
        default: return std::nullopt;
    }
}

bool isFixed(AgentActionType type) { return fixedTier(type).has_value(); }

bool isSelfMail(const AgentAction& action, const std::set<std::string>& ownerAddresses) {
    const auto recipients = action.recipients();
    // std::all_of is true for an empty range, so without this test a mail with no recipients would
    // pass as mail to oneself.
    if (!isOutbound(action.type()) || recipients.empty() || ownerAddresses.empty()) return false;
    std::set<std::string> owner;
    for (const auto& address : ownerAddresses) owner.insert(lowered(address));
    return std::all_of(recipients.begin(), recipients.end(),
                       [&](const Recipient& r) { return owner.contains(lowered(r.address)); });
}

std::optional<std::string> ruleRefusal(const AgentAction& action, const std::vector<ToolRule>& rules,
                                       const RuleUses& ruleUsesToday, AgentDate now) {
    const auto type = action.type();
    const auto target = ruleTarget(type);
    if (!target) return tessel::L("이 일은 규칙으로 바로 할 수 없어요");
    if ((type == T::eventAdd || type == T::reminderAdd) && fromElsewhere(action)) {
        return tessel::L("메일 등에서 가져온 내용이라 확인받을게요");
    }
    // Points into rules, which must stay unchanged during the call. The list is narrowed in steps
    // so that the refusal can tell a missing rule from an expired one.
    std::vector<const ToolRule*> matching;
    for (const auto& rule : rules)
        if (rule.type == type && rule.target == *target) matching.push_back(&rule);
    if (matching.empty()) return tessel::L("맞는 규칙이 없어서 확인받을게요");
    std::erase_if(matching, [&](const ToolRule* rule) { return !rule->live(now); });
    if (matching.empty()) return tessel::L("규칙 기한이 지나서 확인받을게요");
    // One rule with uses left is enough, even if others are spent. With perDay 3, a count of 2
    // still allows the act and 3 does not; perDay 0 never allows it.
    const bool usesLeft = std::any_of(matching.begin(), matching.end(), [&](const ToolRule* rule) {
        const auto used = ruleUsesToday.find(rule->id);
        return (used == ruleUsesToday.end() ? 0 : used->second) < rule->perDay;
    });
    if (usesLeft) return std::nullopt;
    return tessel::L("오늘 규칙으로 할 수 있는 만큼 다 해서 확인받을게요");
}

Decision decide(const AgentAction& action, Origin origin, const Settings& settings,
                const std::set<std::string>& ownerAddresses, const RuleUses& ruleUsesToday,
                const std::vector<Concern>& concerns, AgentDate now, bool inAgentList) {
    const auto blocking = [](const Concern& c) { return c.blocking; };
    // Only the blocking messages are given as reasons here; warnings found beside them are left
    // out.
    if (std::any_of(concerns.begin(), concerns.end(), blocking)) {
        Decision refused{Tier::blocked, false, {}};
        for (const auto& concern : concerns)
            if (concern.blocking) refused.reasons.push_back(concern.message);
        return refused;
    }
    const auto type = action.type();
    Decision decision{Tier::confirm, false, {}};
    if (const auto fixed = fixedTier(type)) {
        decision.tier = *fixed;
    } else {
        const auto chosen = settings.tiers.find(type);
        decision.tier = chosen != settings.tiers.end() ? chosen->second : defaultTier(type);
        Tier floor = shownFloor(type);
        // A rule can cover only mail to the owner. With any other recipient the floor becomes
        // confirm, so the preapproved branch below is not reached.
        if ((type == T::mailSend || type == T::mailReply) && !isSelfMail(action, ownerAddresses)) floor = Tier::confirm;
        decision.tier = atLeast(decision.tier, floor);
        // An owner's auto_ for a calendar or reminder kind has become preapproved by now, so it
        // too needs a matching rule.
        if (decision.tier == Tier::preapproved) {
            if (auto refusal = ruleRefusal(action, settings.rules, ruleUsesToday, now)) {
                decision.reasons.push_back(std::move(*refusal));
                decision.tier = Tier::confirm;
            } else if (type == T::reminderDone && !inAgentList) {
                decision.reasons.push_back(tessel::L("AI 비서 목록 밖의 미리알림이라 확인받을게요"));
                decision.tier = Tier::confirm;
            }
        }
    }
    if (!concerns.empty()) {
        // Raises but never lowers: prepareOnly stays prepareOnly. The tier is then past
        // preapproved, so the background case needs no test of its own.
        decision.tier = atLeast(decision.tier, Tier::confirm);
        for (const auto& concern : concerns) decision.reasons.push_back(concern.message);
    } else if (origin == Origin::background && decision.tier <= Tier::preapproved) {
        decision.reasons.push_back(tessel::L("자리를 비운 사이 찾은 일이라 카드로만 남겨요"));
        decision.tier = Tier::confirm;
    }
    const auto recipients = action.recipients();
    // Worked out last because it depends on the final tier: a preapproved act turned into confirm
    // needs review only if one of the other conditions holds.
    decision.needsReview = decision.tier == Tier::preapproved || isOutbound(type) || type == T::goalCreate ||
                           type == T::webStep || fromElsewhere(action) ||
                           std::any_of(recipients.begin(), recipients.end(),
                                       [](const Recipient& r) { return r.provenance == Provenance::untrusted; });
    return decision;
}

}  // namespace AgentPolicy

}  // namespace kettlemoor
