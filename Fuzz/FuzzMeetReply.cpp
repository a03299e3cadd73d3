// The relay's replies and the events inside them come from the network. Taking a reply must
// never fail unsafely, and an event read from JSON must come out of the clean-up bounded and
// unchanged by a second pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "TesselCore/Text/Text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kettlemoor;
    if (size == 0) return 0;
    static const MeetKeys keys("ABCDEFGHJKMNP");
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        const auto taken = MeetWire::take(input, std::string(32, '0'), data[0] >> 1, keys);
        if (taken && (taken->members < 0 || taken->members > 12 || taken->relay < 1 || taken->relay > 99 ||
                      taken->wait < 0 || taken->wait > 300 || taken->events.size() > MeetWire::storedLooked))
            std::abort();
        MeetWire::rest(std::string(input), 429);
        return 0;
    }
    const auto event = MeetEvent::decode(input);
    if (!event) return 0;
    const auto cleaned = MeetWire::clean(*event);
    if (!cleaned) return 0;
    if (MeetWire::clean(*cleaned) != cleaned) std::abort();
    if (tessel::text::characterCount(cleaned->name) > MeetWire::maxName) std::abort();
    if (cleaned->text && tessel::text::characterCount(*cleaned->text) > MeetWire::maxLine) std::abort();
    MeetWire::describe(*cleaned);
    return 0;
}
