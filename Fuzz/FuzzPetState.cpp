// Feeds arbitrary bytes to the reader of the stored pet: it must either refuse them or give a
// state whose own stored form reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Pet/PetState.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kettlemoor::LocalCalendar calendar("Asia/Seoul");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto state = kettlemoor::PetState::decode(bytes, calendar);
    if (state && !kettlemoor::PetState::decode(state->json(), calendar)) std::abort();
    return 0;
}
