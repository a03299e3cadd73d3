// Feeds arbitrary bytes as what the Codex program printed: reading its login state, a failure
// and a retry time from it must never crash, and whatever comes back is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "TesselCore/Text/Text.hpp"

namespace {

void requireUTF8(const std::string& text) {
    if (tessel::text::decodeUTF8(text) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Client = kettlemoor::ChatGPTCharacterClient;
    const std::string_view output(reinterpret_cast<const char*>(data), size);
    if (const auto note = Client::parseLogin(output, "/usr/local/bin/codex").note()) requireUTF8(*note);
    if (const auto when = Client::retryTime(output)) requireUTF8(*when);
    if (const auto failure = Client::failure(output)) requireUTF8(failure->what());
    return 0;
}
