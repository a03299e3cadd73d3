/*
 * Writes a hit as a JSON object, the price staying a number rather than text.
 */
#include "Kettlemoor/Agent/Shop/NaverShopItem.hpp"

namespace kettlemoor {

nlohmann::json NaverShopItem::toJSON() const {
    nlohmann::json object{{"title", title}, {"price", price}, {"mall", mall}, {"productID", productID}};
    if (link) object["link"] = *link;
    return object;
}

}  // namespace kettlemoor
