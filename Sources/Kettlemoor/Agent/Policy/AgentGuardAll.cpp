/*
 * Runs the guard checks in turn and joins their findings in call order; no check stops the ones
 * after it, so one action can collect several concerns.
 */
#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"

namespace kettlemoor::AgentGuard {

std::vector<Concern> all(const AgentAction& action, Origin origin, std::string_view ownerWords, AgentDate proposedAt,
                         AgentDate now, const std::vector<std::string>& received, const Counts& counts,
                         const std::function<bool(std::string_view)>& knownAirport) {
    std::vector<Concern> concerns;
    const auto add = [&concerns](std::vector<Concern> found) {
        concerns.insert(concerns.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    };
    add(expiry(origin, proposedAt, now));
    add(schema(action, now, knownAirport));
    add(provenance(action.recipients(), ownerWords));
    const auto scanned = action.scannedTexts();
    // Secrets are sought text by text, so two texts may report the same one, while forwarding
    // needs the whole list at once.
    for (const auto& text : scanned) add(secrets(text));
    add(forwarding(scanned, received));
    add(caps(action.type(), counts));
    return concerns;
}

}  // namespace kettlemoor::AgentGuard
