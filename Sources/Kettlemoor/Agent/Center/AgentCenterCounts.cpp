#include <chrono>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Platform/Files.hpp"
#include "Platform/UtcDate.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor {

namespace {

using nlohmann::json;
using T = AgentActionType;

constexpr std::string_view dayKey = "assistant.agent.ruleDay";
constexpr std::string_view usesKey = "assistant.agent.ruleUses";

double seconds(AgentDate date) { return std::chrono::duration<double>(date.time_since_epoch()).count(); }

std::string day(AgentDate date) { return Goals::dayFormat(seconds(date)); }

bool isWrite(AgentActionType type) { return type == T::eventAdd || type == T::reminderAdd || type == T::reminderDone; }

void tally(AgentGuard::Counts& counts, AgentActionType type) {
    if (isOutbound(type)) ++counts.sends;
    if (isWrite(type)) ++counts.writes;
}

// A "done" line of the audit log written on the day, as the kind of act it records.
std::optional<AgentActionType> doneToday(const std::string& line, const std::string& today) {
    const auto record = json::parse(line, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    for (const auto& [key, value] : record.items())
        if (!value.is_string()) return std::nullopt;
    if (record.value("state", "") != "done") return std::nullopt;
    const auto time = platform::utcDate(record.value("time", ""));
    if (!time || day(std::chrono::system_clock::from_time_t(*time)) != today) return std::nullopt;
    const auto type = agentActionType(record.value("type", ""));
    if (!type || *type == T::webStep) return std::nullopt;
    return type;
}

}  // namespace

AgentPolicy::RuleUses AgentCenter::ruleUses(AgentDate now) const {
    if (defaults_->string(dayKey) != day(now)) return {};
    const auto data = defaults_->data(usesKey);
    if (!data) return {};
    const auto stored = json::parse(data->begin(), data->end(), nullptr, false);
    if (!stored.is_object()) return {};
    AgentPolicy::RuleUses uses;
    for (const auto& [name, count] : stored.items()) {
        if (!count.is_number_integer()) return {};
        if (const auto id = platform::canonicalUUID(name)) uses[*id] = count.get<std::int64_t>();
    }
    return uses;
}

void AgentCenter::countRule(const AgentAction& action, AgentDate now) {
    const auto& rules = policy.get().rules;
    auto uses = ruleUses(now);
    if (AgentPolicy::ruleRefusal(action, rules, uses, now)) return;
    const auto target = AgentPolicy::ruleTarget(action.type());
    for (const auto& rule : rules) {
        const auto used = uses.find(rule.id);
        if (rule.type != action.type() || !target || rule.target != *target || !rule.live(now) ||
            (used == uses.end() ? 0 : used->second) >= rule.perDay) {
            continue;
        }
        ++uses[rule.id];
        json stored = json::object();
        for (const auto& [id, count] : uses) stored[id] = count;
        const std::string text = stored.dump();
        defaults_->set(dayKey, day(now));
        defaults_->set(usesKey, platform::SettingsValue::Data(text.begin(), text.end()));
        return;
    }
}

AgentGuard::Counts AgentCenter::counts(AgentDate now, const std::optional<std::string>& excluding) const {
    AgentGuard::Counts counts;
    for (const auto& card : pending.actions()) {
        if (card.id == excluding) continue;
        if (std::holds_alternative<CardState::Approved>(card.state.value) ||
            std::holds_alternative<CardState::Running>(card.state.value)) {
            tally(counts, card.action.type());
        }
    }
    for (const auto& goal : goals.goals())
        if (!std::holds_alternative<GoalState::Done>(goal.state.value)) ++counts.goals;

    std::string log;
    try {
        log = platform::files::readFileNoFollow(pending.audit().url(), pending.audit().maxBytes() * 2);
    } catch (const platform::files::FileError&) {
        return counts;
    }
    const auto today = day(now);
    std::size_t start = 0;
    while (start < log.size()) {
        auto end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        if (end > start) {
            if (const auto type = doneToday(log.substr(start, end - start), today)) tally(counts, *type);
        }
        start = end + 1;
    }
    return counts;
}

}  // namespace kettlemoor
