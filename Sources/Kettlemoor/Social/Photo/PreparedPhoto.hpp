#pragma once

#include <string>

namespace kettlemoor {

// One photo as it travels between friends: two fresh JPEGs, the full picture and its thumbnail.
struct PreparedPhoto {
    std::string full;
    std::string thumb;

    friend bool operator==(const PreparedPhoto&, const PreparedPhoto&) = default;
};

// Why a picture could not be made into a PreparedPhoto; PhotoInput::why gives the user's text.
enum class PhotoFailure { tooBig, notImage, wontFit };

}  // namespace kettlemoor
