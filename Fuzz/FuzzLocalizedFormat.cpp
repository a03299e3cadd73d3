// Translations are data: any format and any strings table must give a string, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TesselCore/Text/Localization.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    (void)tessel::localization::parseStringsTable(input);

    // The first byte picks the kinds of up to four values; the rest is the format.
    if (input.empty()) return 0;
    const auto kinds = static_cast<std::uint8_t>(input[0]);
    std::vector<tessel::LocalizedValue> values;
    for (int i = 0; i < (kinds >> 6) + 1; ++i) {
        switch ((kinds >> (2 * i)) & 3) {
        case 0: values.emplace_back("보리"); break;
        case 1: values.emplace_back(-42); break;
        case 2: values.emplace_back(18446744073709551615ULL); break;
        default: values.emplace_back(-1.5e300); break;
        }
    }
    (void)tessel::localization::format(input.substr(1), values);
    return 0;
}
