#pragma once

#include <string>
#include <variant>
#include <vector>

#include "Kettlemoor/Agent/Shop/NaverShopItem.hpp"
#include "Platform/Net/Https.hpp"

namespace kettlemoor {

// Why the shopping search gave no prices, each with the Korean sentence the user reads.
struct NaverShopError {
    enum class Kind { noKey, badKey, notEnabled, limit, network, server };

    Kind kind;
    int status = 0;  // for server: the answer's status, 200 for an answer that could not be read

    std::string message() const;

    // The hits of an exchange, or the error its outcome names: 401, 403 and 429 have their own,
    // any other status (or a 200 whose body is not the search's answer) is the server's.
    static std::variant<std::vector<NaverShopItem>, NaverShopError> read(const platform::HttpsResult& result);

    friend bool operator==(const NaverShopError&, const NaverShopError&) = default;
};

}  // namespace kettlemoor
