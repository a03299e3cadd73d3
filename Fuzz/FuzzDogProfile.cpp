// A stored dog profile can arrive in a settings file from another machine: any bytes must either
// decode into a profile that encodes and decodes to itself, or be refused with an exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "TesselCore/Models.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    try {
        const auto profile = json.get<tessel::DogProfile>();
        const nlohmann::json again = profile;
        if (again.get<tessel::DogProfile>() != profile) std::abort();
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}
