#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testsupport {

// `inner` inside `depth` arrays: "[[[1]]]" for a depth of 3.
inline std::string nestedArrays(std::size_t depth, std::string_view inner = "1") {
    std::string text(depth, '[');
    text += inner;
    text.append(depth, ']');
    return text;
}

}  // namespace testsupport
