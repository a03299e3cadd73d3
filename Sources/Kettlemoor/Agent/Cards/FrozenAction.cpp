/*
 * Computes a card's digest and turns the card into its stored JSON and back. toJSON and fromJSON
 * mirror each other key by key, with the act and the state handled by their own converters, so a
 * change to one side needs the same change on the other. Reading checks the form of the fields but
 * does not compare the digest with the act; PendingStore::approve and Executor::execute do that.
 */
#include "Kettlemoor/Agent/Cards/FrozenAction.hpp"

#include "Kettlemoor/Agent/Cards/ActionJSON.hpp"
#include "Kettlemoor/Agent/Cards/CardJSON.hpp"
#include "Kettlemoor/Agent/Cards/CardStateJSON.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor {

using nlohmann::json;
using namespace cardjson;

namespace {

json decisionJSON(const Decision& decision) {
    // Stored as a number, so reordering the tiers would change the meaning of cards already on
    // disk.
    return {{"tier", static_cast<int>(decision.tier)},
            {"needsReview", decision.needsReview},
            {"reasons", decision.reasons}};
}

std::vector<std::string> texts(const json& object, std::string_view key) {
    const auto& list = member(object, key);
    if (!list.is_array()) throw CardFormatError("\"" + std::string(key) + "\" is not a list");
    std::vector<std::string> result;
    for (const auto& item : list) {
        if (!item.is_string()) throw CardFormatError("\"" + std::string(key) + "\" holds something other than text");
        result.push_back(item.get<std::string>());
    }
    return result;
}

Decision decision(const json& object) {
    const auto tier = integer(object, "tier");
    // Checked before the cast, which would accept any number. The test relies on auto_ being the
    // first tier and blocked the last.
    if (tier < static_cast<int>(Tier::auto_) || tier > static_cast<int>(Tier::blocked)) {
        throw CardFormatError("no tier " + std::to_string(tier));
    }
    // Missing or null reasons read as an empty list; anything else that is not a list still
    // throws.
    const bool hasReasons = object.contains("reasons") && !object.at("reasons").is_null();
    return {static_cast<Tier>(tier), boolean(object, "needsReview"),
            hasReasons ? texts(object, "reasons") : std::vector<std::string>{}};
}

Origin origin(const json& object) {
    const auto name = text(object, "origin");
    if (name == originName(Origin::chat)) return Origin::chat;
    if (name == originName(Origin::background)) return Origin::background;
    throw CardFormatError("unknown origin \"" + name + "\"");
}

}  // namespace

std::string_view originName(Origin origin) { return origin == Origin::chat ? "chat" : "background"; }

std::string_view tierName(Tier tier) {
    switch (tier) {
        case Tier::auto_: return "auto";
        case Tier::preapproved: return "preapproved";
        case Tier::confirm: return "confirm";
        case Tier::prepareOnly: return "prepareOnly";
        case Tier::blocked: return "blocked";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::string FrozenAction::hash(const AgentAction& action) {
    // The canonical form gives the same act the same bytes, and so the same digest, whenever it is
    // computed. Only the act is covered: a new state or finishing time leaves the digest valid.
    return updatecrypto::sha256Hex(canonical(actionJSON(action)));
}

json FrozenAction::toJSON() const {
    json object = {{"id", id},
                   {"action", actionJSON(action)},
                   {"origin", originName(origin)},
                   {"decision", decisionJSON(decision)},
                   {"concerns", concerns},
                   {"createdAt", dateText(createdAt)},
                   {"expiresAt", dateText(expiresAt)},
                   {"sha256", sha256},
                   {"state", stateJSON(state)}};
    if (reviewer) object["reviewer"] = *reviewer;
    if (finishedAt) object["finishedAt"] = dateText(*finishedAt);
    return object;
}

FrozenAction FrozenAction::fromJSON(const json& value) {
    if (!value.is_object()) throw CardFormatError("a card is not an object");
    const auto idText = text(value, "id");
    // Ids are compared as plain strings in the store, so a UUID written in another form is brought
    // to the canonical one here.
    const auto canonicalID = platform::canonicalUUID(idText);
    if (!canonicalID) throw CardFormatError("not a UUID: " + idText);
    FrozenAction card;
    card.id = *canonicalID;
    card.action = cardjson::action(member(value, "action"));
    // Qualified because inside the struct the plain names origin and decision mean its members,
    // not the functions above.
    card.origin = kettlemoor::origin(value);
    card.decision = kettlemoor::decision(member(value, "decision"));
    card.concerns = texts(value, "concerns");
    card.reviewer = optionalText(value, "reviewer");
    card.createdAt = date(member(value, "createdAt"));
    card.expiresAt = date(member(value, "expiresAt"));
    // Kept as it was stored. Computing it anew here would make a changed act match its digest and
    // defeat the later comparison.
    card.sha256 = text(value, "sha256");
    card.state = cardjson::state(member(value, "state"));
    card.finishedAt = optionalDate(value, "finishedAt");
    return card;
}

}  // namespace kettlemoor
