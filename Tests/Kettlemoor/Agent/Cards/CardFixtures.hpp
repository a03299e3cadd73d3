/*
 * Builds recipients, acts and frozen cards for the card tests, and reads back files as bytes or as
 * parsed log lines. Times start as seconds in a double, which at() turns into the date type the
 * cards hold. card() ties an act to its digest and its lifetime, and auditLines() rests on
 * readAll().
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Cards/FrozenAction.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor::cardtest {

inline AgentDate at(double seconds) {
    // The cast cuts off, toward zero, whatever is finer than the date type's tick.
    return AgentDate(std::chrono::duration_cast<AgentDate::duration>(std::chrono::duration<double>(seconds)));
}
inline AgentDate now(const platform::ManualClock& clock) { return at(clock.now()); }

inline Recipient to(std::string address) { return {std::nullopt, std::move(address), Provenance::ownerWords}; }

inline AgentAction mail(std::vector<Recipient> recipients, std::string body = "내일 회의는 3시예요") {
    return {AgentAction::MailSend{{"me@gmail.com", std::move(recipients), {}, "회의", std::move(body)}}};
}

inline AgentAction reminder(std::string title = "우유 사기") {
    return {AgentAction::ReminderAdd{{std::move(title), std::nullopt, std::nullopt, true}}};
}

// A freshly frozen card, as the freeze step makes one.
inline FrozenAction card(AgentAction action, AgentDate created, Origin origin = Origin::chat,
                         Tier tier = Tier::confirm, std::vector<std::string> reasons = {}) {
    FrozenAction c;
    c.id = platform::newUUID();
    // The digest is taken before the next line moves the act away; swapped, it would cover a
    // moved-from value.
    c.sha256 = FrozenAction::hash(action);
    c.action = std::move(action);
    c.origin = origin;
    c.decision = {tier, false, std::move(reasons)};
    c.createdAt = created;
    const double life = origin == Origin::chat ? FrozenAction::chatLifetime : FrozenAction::backgroundLifetime;
    c.expiresAt = created + std::chrono::seconds(static_cast<long>(life));
    c.state = {CardState::Proposed{}};
    return c;
}

// A file that can't be opened reads as empty text, so auditLines() gives no lines for it.
inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The audit file's lines, each parsed.
inline std::vector<nlohmann::json> auditLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(readAll(file));
    // An empty or malformed line makes the parse throw, which fails the calling test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace kettlemoor::cardtest
