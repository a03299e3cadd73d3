#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Agent/Shop/NaverShopItem.hpp"
#include "Kettlemoor/Agent/Shop/NaverShopKeychain.hpp"
#include "Platform/Net/Https.hpp"

// The shopping search API, reached with the user's own key: the request for five hits in price
// order and the reading of its answer. It sends nothing itself.
namespace kettlemoor::NaverShopClient {

inline constexpr std::string_view apiHost = "openapi.naver.com";
// The developer site where the user gets the key.
inline constexpr std::string_view developerHost = "developers.naver.com";

// GET /v1/search/shop.json with the query as one encoded value; the key only in its two headers.
platform::HttpsRequest request(std::string_view query, const NaverShopCredentials& key,
                               std::string_view host = apiHost);
// The hits in answer order, skipping those without a price above 0; none for a body that is not
// an object with an "items" list of objects.
std::optional<std::vector<NaverShopItem>> parse(std::string_view body);
// Markup tags removed, the common entities put back ("&amp;" last), trimmed.
std::string plain(std::string_view text);

}  // namespace kettlemoor::NaverShopClient
