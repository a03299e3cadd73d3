// Feeds arbitrary bytes as what Claude Code printed: reading a failure and a reset time from it
// must never crash, and whatever comes back is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Kettlemoor/AIDraw/ClaudeCharacterClient.hpp"
#include "TesselCore/Text/Text.hpp"

namespace {

void requireUTF8(const std::string& text) {
    if (tessel::text::decodeUTF8(text) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view output(reinterpret_cast<const char*>(data), size);
    if (const auto when = kettlemoor::ClaudeCharacterClient::resetTime(output)) requireUTF8(*when);
    for (const bool token : {false, true}) {
        if (const auto failure = kettlemoor::ClaudeCharacterClient::failure(output, token)) requireUTF8(failure->what());
    }
    return 0;
}
