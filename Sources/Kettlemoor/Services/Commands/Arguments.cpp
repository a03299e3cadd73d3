// main holds the entry and its option table.
#include "Kettlemoor/Services/Commands/Arguments.hpp"

namespace kettlemoor {

Arguments Arguments::fromMain(int argc, char** argv) {
    return Arguments(std::vector<std::string>(argv, argv + argc));
}

std::optional<std::size_t> Arguments::indexOf(std::string_view option) const {
    // Starts at 1 so that the program path is never taken for an option.
    for (std::size_t i = 1; i < all_.size(); ++i) {
        if (all_[i] == option) return i;
    }
    return std::nullopt;
}

std::vector<std::string> Arguments::valuesAfter(std::string_view option) const {
    const auto index = indexOf(option);
    if (!index) return {};
    // For an option in last place the start equals end(), which makes an empty list.
    return {all_.begin() + static_cast<std::ptrdiff_t>(*index + 1), all_.end()};
}

std::optional<std::string> Arguments::valueAfter(std::string_view option) const {
    const auto index = indexOf(option);
    // The option may be the last argument, with nothing after it to return. A following argument
    // counts as the value even when it starts with "--".
    if (!index || *index + 1 >= all_.size()) return std::nullopt;
    return all_[*index + 1];
}

}  // namespace kettlemoor
