/*
 * Converts a shop offer to a JSON object and back, with the link as the only optional part.
 */
#include "Kettlemoor/Agent/Goals/GoalRunner.hpp"

#include "Kettlemoor/Agent/Cards/CardJSON.hpp"

namespace kettlemoor {

nlohmann::json GoalRunner::PriceItem::toJSON() const {
    nlohmann::json object = {{"title", title}, {"price", price}, {"mall", mall}};
    if (url) object["url"] = *url;
    return object;
}

// The values fill PriceItem by position, so their order must follow the field declarations.
GoalRunner::PriceItem GoalRunner::PriceItem::fromJSON(const nlohmann::json& value) {
    return {cardjson::text(value, "title"), cardjson::integer(value, "price"), cardjson::text(value, "mall"),
            cardjson::optionalText(value, "url")};
}

}  // namespace kettlemoor
