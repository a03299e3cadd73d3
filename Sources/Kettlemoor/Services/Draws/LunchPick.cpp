/*
 * Converts picks to and from JSON objects; reading throws if either key is missing or date isn't a
 * number.
 */
#include "Kettlemoor/Services/Draws/LunchPick.hpp"

namespace kettlemoor {

void to_json(nlohmann::json& json, const LunchPick& pick) {
    json = {{"menu", pick.menu}, {"date", pick.date}};
}

void from_json(const nlohmann::json& json, LunchPick& pick) {
    json.at("menu").get_to(pick.menu);
    pick.date = json.at("date").get<double>();
}

}  // namespace kettlemoor
