#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Mail/Phone/KdeConnect.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// What an approval card reads beyond its act, at the moment it is drawn: the sending addresses
// of the user's mail accounts, the prepared search links with the names of airports and
// airlines, and the phone texts go through. A source that is not there gives nothing, and the
// card leaves out what needs it.
struct AgentCardSources {
    struct SendingAccount {
        std::string id;       // the account's identity
        std::string address;  // the address its mail goes out from
    };
    using Link = std::optional<std::string>;

    std::function<std::vector<SendingAccount>()> sendingAccounts = [] { return std::vector<SendingAccount>{}; };
    std::function<Link(const std::string& query)> naverShopping = [](const std::string&) { return Link(); };
    std::function<Link(const std::string& query)> coupang = [](const std::string&) { return Link(); };
    std::function<Link(const FlightQuery&)> naverFlights = [](const FlightQuery&) { return Link(); };
    std::function<Link(const FlightQuery&)> skyscanner = [](const FlightQuery&) { return Link(); };
    std::function<Link(const FlightQuery&)> googleFlights = [](const FlightQuery&) { return Link(); };
    // The Korean name of an airport code.
    std::function<std::optional<std::string>(const std::string& code)> airportName = [](const std::string&) {
        return std::optional<std::string>();
    };
    // A web step's value with the owner's remembered facts put in for their placeholders.
    std::function<std::string(const std::string& value)> remembered = [](const std::string& value) { return value; };
    // The home page of the airline a typed name or code means.
    std::function<Link(const std::string& airline)> airlineHome = [](const std::string&) { return Link(); };

    // What KDE Connect last answered about the phone that texts go through; none while nobody has
    // answered yet.
    std::function<std::optional<KdeConnect::Found>()> textsPhone = [] { return std::optional<KdeConnect::Found>(); };

    // The program's sources: the mail accounts' sending addresses, the shopping and flight
    // sites' search links, the airport table, the airline table, the agent's remembered facts,
    // and KDE Connect asked again in the background when a card reads an answer older than a few
    // seconds.
    static AgentCardSources& shared();
    // Emitted on the main queue when KDE Connect's answer about the phone changed, so the cards
    // that read it are drawn again.
    static platform::Signal<>& textsPhoneChanged();
};

}  // namespace kettlemoor
