/*
 * Works out how much of the day's allowance the agent has used. One half keeps a per-rule use
 * table in the settings. The other adds up sends, writes and open goals from the pending cards and
 * the audit log. Both halves turn times into day strings with the same helper, so "today" is
 * settled by comparing strings. Only countRule stores anything, and it starts from the table that
 * ruleUses returns.
 */
#include <algorithm>
#include <chrono>
#include <string_view>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Platform/Files.hpp"
#include "Platform/UtcDate.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {

namespace {

using nlohmann::json;
using T = AgentActionType;

constexpr std::string_view dayKey = "assistant.agent.ruleDay";
constexpr std::string_view usesKey = "assistant.agent.ruleUses";

double seconds(AgentDate date) { return std::chrono::duration<double>(date.time_since_epoch()).count(); }

std::string day(AgentDate date) { return Goals::dayFormat(seconds(date)); }

bool isWrite(AgentActionType type) { return type == T::eventAdd || type == T::reminderAdd || type == T::reminderDone; }

// The two tests are independent, so a type that passes both raises both counters, and one that
// passes neither changes nothing.
void tally(AgentGuard::Counts& counts, AgentActionType type) {
    if (isOutbound(type)) ++counts.sends;
    if (isWrite(type)) ++counts.writes;
}

// One line of the audit log as the counts read it; none for a line the log does not write.
struct LogLine {
    std::string state;
    std::string day;
    std::optional<AgentActionType> type;
};

std::optional<LogLine> logLine(std::string_view text) {
    const auto record = tessel::jsondepth::parse(text).value;
    if (!record.is_object()) return std::nullopt;
    // Every value must be a string, because the typed value() calls below throw when a key exists
    // with another type.
    for (const auto& [key, value] : record.items())
        if (!value.is_string()) return std::nullopt;
    const auto time = platform::utcDate(record.value("time", ""));
    if (!time) return std::nullopt;
    // The stamp is turned into a day by the same helper that names today, so the two strings can
    // be compared directly.
    return LogLine{record.value("state", ""), day(std::chrono::system_clock::from_time_t(*time)),
                   agentActionType(record.value("type", ""))};
}

// An act of the day that was carried out, or may have been: a send whose outcome is unknown
// counts as sent.
bool countsToday(const LogLine& line, const std::string& today) {
    // A line whose type is not recognised has no type here and is left out. The type test must
    // come before the dereference that follows it.
    return line.day == today && (line.state == "done" || line.state == "unknown") && line.type &&
           *line.type != T::webStep;
}

std::vector<LogLine> logLines(const std::string& log) {
    std::vector<LogLine> lines;
    std::size_t start = 0;
    while (start < log.size()) {
        auto end = log.find('\n', start);
        // The last line may lack its line break. For "a\nb" the second search finds nothing, end
        // becomes 3 and start then becomes 4, which ends the loop.
        if (end == std::string::npos) end = log.size();
        if (const auto line = logLine(std::string_view(log).substr(start, end - start))) lines.push_back(*line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

AgentPolicy::RuleUses AgentCenter::ruleUses(AgentDate now) const {
    // The table belongs to the day stored beside it. On another day it reads as empty, which is
    // how the counts start again without a reset step.
    if (defaults_->string(dayKey) != day(now)) return {};
    const auto data = defaults_->data(usesKey);
    if (!data) return {};
    const auto stored = tessel::jsondepth::parse(*data).value;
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
    // Nothing is counted for an act that the rules refuse, judged by the same uses table that is
    // about to be raised.
    if (AgentPolicy::ruleRefusal(action, rules, uses, now)) return;
    const auto target = AgentPolicy::ruleTarget(action.type());
    for (const auto& rule : rules) {
        const auto used = uses.find(rule.id);
        // The first live rule with the same type and target and with uses left is charged, and no
        // other. With perDay 3, a rule already at 3 is passed over, while one at 2 goes to 3.
        if (rule.type != action.type() || !target || rule.target != *target || !rule.live(now) ||
            (used == uses.end() ? 0 : used->second) >= rule.perDay) {
            continue;
        }
        ++uses[rule.id];
        json stored = json::object();
        for (const auto& [id, count] : uses) stored[id] = count;
        const std::string text = stored.dump();
        // The day and the table are written together, since ruleUses ignores a table whose day is
        // not today.
        defaults_->set(dayKey, day(now));
        defaults_->set(usesKey, platform::SettingsValue::Data(text.begin(), text.end()));
        return;
    }
}

AgentGuard::Counts AgentCenter::counts(AgentDate now, const std::optional<std::string>& excluding) const {
    AgentGuard::Counts counts;
    for (const auto& card : pending.actions()) {
        // Without an excluded id this comparison is never true, so all cards are looked at.
        if (card.id == excluding) continue;
        // Approved and running cards are tallied from here, since their acts are still to be
        // finished. Finished ones are read from the log below.
        if (std::holds_alternative<CardState::Approved>(card.state.value) ||
            std::holds_alternative<CardState::Running>(card.state.value)) {
            tally(counts, card.action.type());
        }
    }
    for (const auto& goal : goals.goals())
        if (!std::holds_alternative<GoalState::Done>(goal.state.value)) ++counts.goals;

    // Today's acts are in the log and in the older file it was rotated into. When either cannot be
    // read, or the older file itself begins today (a rotation before it may have taken today's
    // first lines), today's count is not known and the caps count as reached.
    const auto today = day(now);
    const auto& audit = pending.audit();
    auto rotated = audit.url();
    rotated += ".1";
    bool unknown = false;
    for (const auto& file : {rotated, audit.url()}) {
        std::string log;
        try {
            log = platform::files::readFileNoFollow(file, audit.maxBytes() * 2);
        } catch (const platform::files::FileError& error) {
            // A missing file just means no acts were logged there. Any other read error makes the
            // day's count unknown.
            unknown = unknown || error.kind() != platform::files::FileError::Kind::notFound;
            continue;
        }
        const auto lines = logLines(log);
        if (file == rotated && !lines.empty() && lines.front().day == today) unknown = true;
        for (const auto& line : lines)
            if (countsToday(line, today)) tally(counts, *line.type);
    }
    if (unknown) {
        // The larger value is kept, so reaching the cap never lowers a count that is already above
        // it. The goals count does not come from the log and stays as it is.
        counts.sends = std::max(counts.sends, AgentGuard::mostSends);
        counts.writes = std::max(counts.writes, AgentGuard::mostWrites);
    }
    return counts;
}

}  // namespace kettlemoor
