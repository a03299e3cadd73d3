// Feeds arbitrary bytes to the reader of the stored rug choices: it must either refuse them as a
// whole or give choices whose own stored form reads back to the same choices.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Kettlemoor/App/Rug/RugPrefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto prefs = kettlemoor::RugPrefs::fromData(platform::SettingsValue::Data(data, data + size));
    if (!prefs || !std::isfinite(prefs->home.x) || !std::isfinite(prefs->home.y)) return 0;
    const std::string text = prefs->encoded();
    const auto again = kettlemoor::RugPrefs::fromData(platform::SettingsValue::Data(text.begin(), text.end()));
    if (!again || !(*again == *prefs)) std::abort();
    return 0;
}
