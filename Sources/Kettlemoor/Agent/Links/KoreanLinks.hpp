#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

// Ready search links on Korean shopping and flight sites with the user's terms filled in, and
// the test of which addresses of those sites the agent may open without asking. Every value from
// outside goes into a link as one percent-encoded query value or path part, never as a host.
namespace kettlemoor::KoreanLinks {

// The hosts of the services the links open.
inline constexpr std::string_view naverShoppingHost = "search.shopping.naver.com";
inline constexpr std::string_view coupangHost = "www.coupang.com";
inline constexpr std::string_view naverFlightsHost = "flight.naver.com";
inline constexpr std::string_view skyscannerHost = "www.skyscanner.co.kr";
inline constexpr std::string_view searchEngineDomain = "google.com";

// The text trimmed, then every byte outside A-Z, a-z, 0-9 and "-._~" as "%XX" (a space is %20).
std::string encode(std::string_view value);

std::string naverShopping(std::string_view query);
std::string coupang(std::string_view query);
// None when either airport code is not in the airport table.
std::optional<std::string> naverFlights(const FlightQuery& query);
std::optional<std::string> skyscanner(const FlightQuery& query);
std::optional<std::string> googleFlights(const FlightQuery& query);

// The shopping and flight services' hosts, then every airline's.
const std::vector<std::string>& allowedHosts();
// Whether the agent may open the address without asking: https, no user part, and a host that
// is an allowed host or under one (or the search engine's flight pages only).
bool isAllowed(std::string_view url);

}  // namespace kettlemoor::KoreanLinks
