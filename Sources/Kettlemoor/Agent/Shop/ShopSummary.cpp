/*
 * Takes one shopping search from the stored key to the text of a card. fetch checks the keyring,
 * sends the request, lets NaverShopError::read sort the answer and hands the hits to lines. Prices
 * and failures both come back as plain text, so a caller cannot tell them apart by type.
 */
#include "Kettlemoor/Agent/Shop/ShopSummary.hpp"

#include <algorithm>
#include <exception>

#include "Kettlemoor/Agent/Shop/NaverShopError.hpp"
#include "Kettlemoor/Agent/Shop/NaverShopKeychain.hpp"
#include "Kettlemoor/Metrics/Commands/Fmt.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::ShopSummary {

using tessel::L;

std::string fetch(std::string_view query, platform::SecretStore& keyring, const platform::HttpsTransport& transport,
                  std::string_view host) {
    // Looks at the secret alone: a secret stored without a readable id gets past this and ends in
    // the noKey sentence below.
    if (!NaverShopKeychain::exists(keyring)) return L("네이버쇼핑과 쿠팡에서 바로 볼 수 있어요");
    const auto key = NaverShopKeychain::load(keyring);
    if (!key) return NaverShopError{NaverShopError::Kind::noKey}.message();
    try {
        const auto outcome = NaverShopError::read(transport(NaverShopClient::request(query, *key, host)));
        if (const auto* error = std::get_if<NaverShopError>(&outcome)) return error->message();
        return lines(std::get<std::vector<NaverShopItem>>(outcome));
    } catch (const std::exception&) {
        return L("가격을 불러오지 못했어요. 아래 링크로 볼 수 있어요");
    }
}

std::string lines(const std::vector<NaverShopItem>& hits) {
    if (hits.empty()) return L("찾은 상품이 없어요");
    std::string text;
    // Nothing is sorted here, so the order of the hits decides which ones show.
    const std::size_t shown = std::min<std::size_t>(hits.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += "\n";
        text += std::to_string(i + 1) + ". " + hits[i].title + " " + Fmt::won(hits[i].price) + " (" + hits[i].mall + ")";
    }
    return text;
}

}  // namespace kettlemoor::ShopSummary
