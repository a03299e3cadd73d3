#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Social/Cards/FriendCard.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A friend's profile card: the name with the office status, the day's line, fortune and lunch.
// A note counts only while its day is within a day of today; otherwise the card shows none.
struct FriendCardView {
    FriendCard card;
    std::string today;  // the viewer's day key

    static constexpr double width = 260;

    viewkit::View body() const;
    // A symbol, a title and the value, or "아직 몰라요" in the secondary colour without one.
    static viewkit::View row(std::string_view symbol, std::string_view title, const std::optional<std::string>& value);
};

}  // namespace kettlemoor
