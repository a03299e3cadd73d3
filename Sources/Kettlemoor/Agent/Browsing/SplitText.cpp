#include "Kettlemoor/Agent/Browsing/SplitText.hpp"

#include <algorithm>

namespace kettlemoor {

std::vector<std::string> splitText(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const auto end = std::min(text.find_first_of(separators, begin), text.size());
        if (end > begin) pieces.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return pieces;
}

}  // namespace kettlemoor
