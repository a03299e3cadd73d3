#include "Kettlemoor/Services/Text/LinePick.hpp"

#include <map>
#include <mutex>
#include <random>

namespace kettlemoor::LinePick {

std::size_t pickIndex(std::string_view key, std::size_t count) {
    static std::mutex mutex;
    static std::mt19937 random{std::random_device{}()};
    static std::map<std::string, std::size_t, std::less<>> last;

    std::lock_guard lock(mutex);
    auto found = last.find(key);
    std::size_t index = 0;
    if (count > 1) {
        // A remembered position that the list still has is stepped over, which keeps the others
        // equally likely; one the list has lost (it became shorter) leaves every position open.
        const bool avoid = found != last.end() && found->second < count;
        std::uniform_int_distribution<std::size_t> draw(0, count - (avoid ? 2 : 1));
        index = draw(random);
        if (avoid && index >= found->second) ++index;
    }
    if (found == last.end()) {
        last.emplace(std::string(key), index);
    } else {
        found->second = index;
    }
    return index;
}

std::string pick(std::string_view key, const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    return lines[pickIndex(key, lines.size())];
}

}  // namespace kettlemoor::LinePick
