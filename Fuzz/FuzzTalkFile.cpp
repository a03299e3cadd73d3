// Feeds arbitrary bytes to the reader of the kept talk log: it must either refuse them or give
// entries whose written form reads back to the same entries, every one of them complete.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Social/Bus/TalkLog.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kettlemoor::TalkFile::decoded;
    const auto first = decoded(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first) return 0;
    const auto again = decoded(kettlemoor::TalkFile::encoded(first->entries));
    if (!again || !again->complete || again->entries.size() != first->entries.size()) std::abort();
    for (std::size_t i = 0; i < first->entries.size(); ++i) {
        auto a = first->entries[i], b = again->entries[i];
        // Dates pass through another epoch on the way, so the last bit may differ.
        if (std::abs(a.date - b.date) > 1e-6 * std::max(1.0, std::abs(a.date))) std::abort();
        a.date = b.date;
        if (!(a == b)) std::abort();
    }
    return 0;
}
