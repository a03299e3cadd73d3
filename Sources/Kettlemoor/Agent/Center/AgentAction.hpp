#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace kettlemoor {

using AgentDate = std::chrono::system_clock::time_point;

enum class AgentActionType {
    eventAdd, reminderAdd, reminderDone, mailSend, mailReply, messagePrepare, kakaoPrepare,
    shopSearch, flightSearch, goalCreate, memoryAdd, undo, messageSend, webStep,
};

const std::vector<AgentActionType>& allAgentActionTypes();
std::string_view rawValue(AgentActionType type);
std::optional<AgentActionType> agentActionType(std::string_view raw);
// Acts that send something to another person: mail send, mail reply, message send.
bool isOutbound(AgentActionType type);

// Where a recipient's address came from; only the owner's words and the contacts are trusted.
enum class Provenance { ownerWords, contact, pointedMail, ownerProfile, untrusted };

struct Recipient {
    std::optional<std::string> name;
    std::string address;
    Provenance provenance = Provenance::untrusted;
    friend bool operator==(const Recipient&, const Recipient&) = default;
};

struct EventDraft {
    std::string title;
    AgentDate start, end;
    std::optional<std::string> location, notes;
    bool fromOwnerWords = false;
    friend bool operator==(const EventDraft&, const EventDraft&) = default;
};

struct ReminderDraft {
    std::string title;
    std::optional<AgentDate> due;
    std::optional<std::string> notes;
    bool fromOwnerWords = false;
    friend bool operator==(const ReminderDraft&, const ReminderDraft&) = default;
};

struct MailDraft {
    std::optional<std::string> accountID;
    std::vector<Recipient> to, cc;
    std::string subject, body;
    friend bool operator==(const MailDraft&, const MailDraft&) = default;
};

enum class ShopStore { naver, coupang };

struct FlightQuery {
    std::string from, to;
    AgentDate depart;
    std::optional<AgentDate> returnDate;
    std::int64_t adults = 1;
    std::optional<std::string> airline;
    friend bool operator==(const FlightQuery&, const FlightQuery&) = default;
};

struct PriceWatch {
    std::string query;
    std::optional<std::int64_t> target, dropPercent;
    friend bool operator==(const PriceWatch&, const PriceWatch&) = default;
};
struct AgentGoal {
    std::string prompt;
    friend bool operator==(const AgentGoal&, const AgentGoal&) = default;
};

struct GoalDraft {
    std::string title;
    std::variant<PriceWatch, AgentGoal> kind;
    std::int64_t everyMinutes = 180;
    friend bool operator==(const GoalDraft&, const GoalDraft&) = default;
};

// One step in the agent's browser that waits for the owner's approval. ref and signature name
// the element the step was proposed for (absent for an open); value is the text to type, the
// option to choose, or a clicked link's target; a typed value may hold "{{memory.KEY}}"
// placeholders that are filled in only when the step runs.
struct WebStep {
    enum class Kind { open, click, type, select };
    Kind kind = Kind::open;
    std::string pageURL, label;
    std::optional<std::string> ref, signature, value;
    std::string why;
    std::optional<bool> submit;
    friend bool operator==(const WebStep&, const WebStep&) = default;
};

std::string_view rawValue(WebStep::Kind kind);
std::optional<WebStep::Kind> webStepKind(std::string_view raw);

// One act the agent may propose; plain data, approval lives elsewhere.
struct AgentAction {
    struct EventAdd { EventDraft draft; friend bool operator==(const EventAdd&, const EventAdd&) = default; };
    struct ReminderAdd { ReminderDraft draft; friend bool operator==(const ReminderAdd&, const ReminderAdd&) = default; };
    struct ReminderDone {
        std::string id, title;
        friend bool operator==(const ReminderDone&, const ReminderDone&) = default;
    };
    struct MailSend { MailDraft draft; friend bool operator==(const MailSend&, const MailSend&) = default; };
    struct MailReply {
        MailDraft draft;
        std::string inReplyTo;
        friend bool operator==(const MailReply&, const MailReply&) = default;
    };
    struct MessagePrepare {
        std::vector<Recipient> to;
        std::string body;
        friend bool operator==(const MessagePrepare&, const MessagePrepare&) = default;
    };
    struct KakaoPrepare { std::string body; friend bool operator==(const KakaoPrepare&, const KakaoPrepare&) = default; };
    struct ShopSearch {
        std::string query;
        std::optional<ShopStore> store;
        friend bool operator==(const ShopSearch&, const ShopSearch&) = default;
    };
    struct FlightSearch { FlightQuery query; friend bool operator==(const FlightSearch&, const FlightSearch&) = default; };
    struct GoalCreate { GoalDraft goal; friend bool operator==(const GoalCreate&, const GoalCreate&) = default; };
    struct MemoryAdd {
        std::string key, value;
        friend bool operator==(const MemoryAdd&, const MemoryAdd&) = default;
    };
    struct Undo { std::string actionID; friend bool operator==(const Undo&, const Undo&) = default; };
    struct MessageSend {
        std::vector<Recipient> to;
        std::string body;
        friend bool operator==(const MessageSend&, const MessageSend&) = default;
    };

    struct Web { WebStep step; friend bool operator==(const Web&, const Web&) = default; };

    // In the order of AgentActionType.
    std::variant<EventAdd, ReminderAdd, ReminderDone, MailSend, MailReply, MessagePrepare, KakaoPrepare, ShopSearch,
                 FlightSearch, GoalCreate, MemoryAdd, Undo, MessageSend, Web>
        value;

    AgentActionType type() const { return static_cast<AgentActionType>(value.index()); }
    std::vector<Recipient> recipients() const;
    // The texts that would leave the machine with the act: a mail's subject and body, a
    // message's body, then the names of the recipients that have one.
    std::vector<std::string> outboundTexts() const;
    // Every text the act sends or keeps, which the content guards read: the outbound texts, a
    // search query (it goes to the shop), a goal's title and what it watches or asks, a
    // remembered fact.
    std::vector<std::string> scannedTexts() const;
    // The act's own keyed form: one member named by its case; dates as ISO 8601 with the local
    // offset, or in the form `date` writes.
    nlohmann::json toJSON() const;
    nlohmann::json toJSON(std::string (*date)(AgentDate)) const;

    friend bool operator==(const AgentAction&, const AgentAction&) = default;
};

struct AgentPlan {
    std::string say;
    std::vector<std::string> ask;
    std::optional<AgentAction> action;
    std::vector<std::string> contactChoices;
    friend bool operator==(const AgentPlan&, const AgentPlan&) = default;
};

// An instant as ISO 8601 in the local time zone with its offset, e.g. 2026-10-06T15:00:00+09:00.
std::string isoDate(AgentDate date);
// Midnight of that moment's day, local time.
AgentDate startOfDay(AgentDate moment);

}  // namespace kettlemoor
