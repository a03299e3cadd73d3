#include "Kettlemoor/Agent/Shop/NaverShopClient.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "Kettlemoor/Agent/Links/KoreanLinks.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Drift/DriftURL.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::NaverShopClient {

namespace {

using json = nlohmann::json;

// A decimal integer text above 0: an optional sign, then digits and nothing else.
std::optional<std::int64_t> price(const json& value) {
    if (!value.is_string()) return std::nullopt;
    std::string_view text = value.get_ref<const std::string&>();
    if (text.starts_with('+')) text.remove_prefix(1);
    const bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly) return std::nullopt;  // a "-" is left here, and such a price is not above 0
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number <= 0) return std::nullopt;
    return number;
}

std::string textOf(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::optional<NaverShopItem> item(const json& object) {
    const auto lprice = object.find("lprice");
    const auto won = lprice == object.end() ? std::nullopt : price(*lprice);
    if (!won) return std::nullopt;
    NaverShopItem hit;
    hit.title = plain(textOf(object, "title"));
    hit.price = *won;
    hit.mall = plain(textOf(object, "mallName"));
    if (const std::string link = textOf(object, "link"); !link.empty() && DriftURL::parse(link)) hit.link = link;
    hit.productID = textOf(object, "productId");
    return hit;
}

std::string withoutTags(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        // "<>" is no tag: its "<" stays and the search goes on after it.
        if (close == open + 1) out.push_back('<');
        at = close == open + 1 ? open + 1 : close + 1;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace

platform::HttpsRequest request(std::string_view query, const NaverShopCredentials& key, std::string_view host) {
    platform::HttpsRequest made;
    made.method = "GET";
    made.url = "https://" + std::string(host) + "/v1/search/shop.json?query=" + KoreanLinks::encode(query) +
               "&display=5&sort=asc";
    made.timeoutSeconds = 25;
    made.headers = {{"X-Naver-Client-Id", key.clientID}, {"X-Naver-Client-Secret", key.clientSecret}};
    return made;
}

std::optional<std::vector<NaverShopItem>> parse(std::string_view body) {
    const json answer = tessel::jsondepth::parse(body).value;
    if (!answer.is_object()) return std::nullopt;
    const auto items = answer.find("items");
    if (items == answer.end() || !items->is_array()) return std::nullopt;
    if (!std::all_of(items->begin(), items->end(), [](const json& each) { return each.is_object(); })) return std::nullopt;
    std::vector<NaverShopItem> hits;
    for (const json& each : *items)
        if (auto hit = item(each)) hits.push_back(std::move(*hit));
    return hits;
}

std::string plain(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> entities{{
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&amp;", "&"},
    }};
    std::string out = withoutTags(text);
    for (const auto& [entity, character] : entities) out = textmatch::replacingAll(std::move(out), entity, character);
    return tessel::text::trimmed(out);
}

}  // namespace kettlemoor::NaverShopClient
