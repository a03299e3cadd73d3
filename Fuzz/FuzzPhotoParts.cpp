// A friend's photo arrives as a run of JSON parts, one per line here, each taken at a later
// moment. Decoding and reassembly must never fail unsafely; a finished photo must be exactly the
// bytes its parts carried, and nothing may stay in progress beyond the photo limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Photo/PhotoAssembly.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kettlemoor::PhotoPart;
    kettlemoor::PhotoAssembly assembly;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    double now = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded()) continue;
        const auto part = PhotoPart::fromJSON(json);
        if (!part) continue;
        const auto again = PhotoPart::fromJSON(nlohmann::json::parse(part->json().dump()));
        if (!again || !(*again == *part)) std::abort();
        const std::string from = part->id % 2 ? "a" : "b";
        now += 7;
        const auto photo = assembly.push(*part, from, now);
        if (photo && static_cast<std::int64_t>(photo->thumb.size() + photo->full.size()) != part->total) std::abort();
        for (const auto& [id, open] : assembly.open()) {
            if (static_cast<std::int64_t>(open.bytes.size()) > PhotoPart::mostTotal) std::abort();
        }
    }
    return 0;
}
