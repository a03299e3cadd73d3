// A friend's note and doodle arrive as JSON from the network. Decoding and the checks must never
// fail unsafely; what passes a check must keep its limits and travel unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "Kettlemoor/Social/Cards/FriendNote.hpp"
#include "TesselCore/Text/Text.hpp"

// Tries the same bytes first as a note and then as a doodle, so a rejected note does not stop the
// doodle checks. Each value goes through decode and then received, and only what received keeps is
// measured, encoded and decoded again. A broken rule aborts, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kettlemoor::Doodle;
    using kettlemoor::FriendNote;
    const std::string_view json(reinterpret_cast<const char*>(data), size);

    if (const auto note = FriendNote::decode(json)) {
        if (const auto kept = FriendNote::received(*note)) {
            if (!FriendNote::isDay(kept->day) || kept->fortune < 0 || kept->fortune > 1) std::abort();
            if (kept->line && tessel::text::characterCount(*kept->line) > FriendNote::maxLine) std::abort();
            if (kept->lunch && tessel::text::characterCount(*kept->lunch) > FriendNote::maxLunch) std::abort();
            // An empty result from encoding is tolerated here, but text that is produced must
            // decode to an equal note.
            if (const auto encoded = kept->encoded()) {
                const auto again = FriendNote::decode(*encoded);
                if (!again || !(*again == *kept)) std::abort();
            }
        }
    }

    if (const auto doodle = Doodle::decode(json)) {
        if (const auto kept = Doodle::received(*doodle)) {
            if (kept->pointCount() > Doodle::maxPoints || kept->strokes.size() > Doodle::maxStrokes) std::abort();
            const auto again = Doodle::decode(kept->encoded());
            if (!again || !(*again == *kept)) std::abort();
            for (const auto& stroke : kept->unitStrokes()) {
                for (const auto& point : stroke) {
                    // Negating the whole range test makes a NaN coordinate abort too, since its
                    // comparisons are all false; exactly 0 or 1 also aborts.
                    if (!(point.x > 0 && point.x < 1 && point.y > 0 && point.y < 1)) std::abort();
                }
            }
        }
    }
    return 0;
}
