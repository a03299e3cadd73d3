/*
 * Turns the outcome of one shopping-search exchange into its hits or an error, and an error into
 * the localised sentence for it. read looks at the transport result first and the HTTP status
 * second, and hands only a 200 body to the parser. message works from the kind alone, except for a
 * server error, which also prints the status.
 */
#include "Kettlemoor/Agent/Shop/NaverShopError.hpp"

#include "Kettlemoor/Agent/Shop/NaverShopClient.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

std::string NaverShopError::message() const {
    switch (kind) {
        case Kind::noKey:
            return L("네이버 쇼핑 가격을 보려면 %@에서 검색 API 키를 받아 비서 설정에 넣어 주세요.",
                     std::string(NaverShopClient::developerHost));
        case Kind::badKey: return L("네이버 검색 API 키가 맞지 않아요. Client ID와 Secret을 다시 확인해 주세요.");
        case Kind::notEnabled: return L("네이버 개발자센터 애플리케이션에서 '검색' API 사용이 꺼져 있어요.");
        case Kind::limit: return L("네이버 검색 API 하루 사용 한도를 다 썼어요. 내일 다시 확인할게요.");
        case Kind::network: return L("네이버 쇼핑에 연결하지 못했어요. 인터넷 연결을 확인해 주세요.");
        // The cast matches the argument to %lld, which expects a long long.
        case Kind::server: return L("네이버 쇼핑이 답하지 못했어요 (%lld).", static_cast<long long>(status));
    }
    return {};
}

std::variant<std::vector<NaverShopItem>, NaverShopError> NaverShopError::read(const platform::HttpsResult& result) {
    const auto* answer = std::get_if<platform::HttpsResponse>(&result);
    if (!answer) return NaverShopError{Kind::network};
    switch (answer->status) {
        case 200:
            // Tests whether parse gave a list, not whether the list has items.
            if (auto hits = NaverShopClient::parse(answer->body)) return std::move(*hits);
            return NaverShopError{Kind::server, 200};
        case 401: return NaverShopError{Kind::badKey};
        case 403: return NaverShopError{Kind::notEnabled};
        case 429: return NaverShopError{Kind::limit};
        default: return NaverShopError{Kind::server, answer->status};
    }
}

}  // namespace kettlemoor
