// The text helpers take names and lines from outside; every result must be valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TesselCore/Text/Text.hpp"

namespace {

// Text passes only if decoding it gives back the very same bytes, so even a single byte changed by
// the decoder aborts the run.
void requireValid(const std::string& text) {
    if (tessel::text::decodeUTF8(text) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    namespace text = tessel::text;
    const std::size_t count = text::characterCount(input);
    // Five characters give a limit of 5 / 2 = 2; empty input gives 0, and the cut must then count
    // none.
    const std::string cut = text::prefix(input, count / 2);
    requireValid(cut);
    if (text::characterCount(cut) > count / 2) std::abort();
    requireValid(text::trimmed(input));
    requireValid(text::removingControls(input));
    requireValid(text::encodeUTF8(text::codePoints(input)));
    return 0;
}
