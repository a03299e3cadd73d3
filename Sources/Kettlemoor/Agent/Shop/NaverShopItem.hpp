#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kettlemoor {

// One hit of the shopping search: its texts cleaned of markup, its lowest price in won.
struct NaverShopItem {
    std::string title;
    std::int64_t price = 0;  // always above 0
    std::string mall;
    std::optional<std::string> link;
    std::string productID;

    // Keyed by the field names; "link" is left out when absent.
    nlohmann::json toJSON() const;

    friend bool operator==(const NaverShopItem&, const NaverShopItem&) = default;
};

}  // namespace kettlemoor
