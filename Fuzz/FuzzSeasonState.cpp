// Arbitrary bytes as the stored season progress: the reader must refuse them or give a state
// whose own stored form reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Updates/Seasons/SeasonState.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::set<std::string, std::less<>> known{"bubble-snow", "s-bell", "t-snowball"};
    const auto state =
        kettlemoor::SeasonState::decode(std::string_view(reinterpret_cast<const char*>(data), size), known);
    if (state && kettlemoor::SeasonState::decode(state->encode(), known) != state) std::abort();
    return 0;
}
