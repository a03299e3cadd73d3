#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Agent/Shop/NaverShopClient.hpp"
#include "Kettlemoor/Agent/Shop/NaverShopItem.hpp"
#include "Platform/Net/Https.hpp"

namespace platform {
class SecretStore;
}

// The prices a shopping-search card reports once it runs: the three cheapest hits of the
// shopping search made with the user's own key, or the sentence that says why there are none.
namespace kettlemoor::ShopSummary {

// Blocks while the search runs; never fails (every failure is a sentence). Without a stored key
// it points to the card's store links.
std::string fetch(std::string_view query, platform::SecretStore& keyring, const platform::HttpsTransport& transport,
                  std::string_view host = NaverShopClient::apiHost);
// "1. <title> <price>원 (<mall>)", one line for each of the first three hits.
std::string lines(const std::vector<NaverShopItem>& hits);

}  // namespace kettlemoor::ShopSummary
