/*
 * Recognizes picture formats by their first bytes and rewrites the picture paths inside a JSON
 * setting. imageExtension looks at content and not at a file name, while mapPictures leaves the
 * choice of each new path to its caller.
 */
#include <cstring>
#include <utility>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/SetupFile.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor::SetupFile {
namespace {

// Reads four bytes without a bounds check; the caller compares the size first.
std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    // Goes from the last byte down, so the first ends up lowest: 0A 01 gives 266. A size above 4
    // would not fit the result.
    for (std::size_t i = size; i-- > 0;) value = value << 8 | bytes[at + i];
    return value;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

// The serializer recurses once per level; the parser and the destructor do not.
constexpr std::size_t maxJSONDepth = 512;

}  // namespace

std::optional<std::string> imageExtension(std::span<const std::uint8_t> bytes) {
    // The formats the program's image reader decodes; the checks are those of their headers.
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n") && bytes.size() >= 24 && startsWith(bytes.subspan(12), "IHDR") &&
        bigEndian32(bytes, 16) > 0 && bigEndian32(bytes, 20) > 0) {
        return "png";
    }
    if (startsWith(bytes, "\xff\xd8\xff")) return "jpeg";
    if ((startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a")) && bytes.size() >= 10 &&
        littleEndian(bytes, 6, 2) > 0 && littleEndian(bytes, 8, 2) > 0) {
        return "gif";
    }
    if (startsWith(bytes, "BM") && bytes.size() >= 26 && littleEndian(bytes, 14, 4) >= 12) return "bmp";
    return std::nullopt;
}

std::optional<Bytes> mapPictures(std::span<const std::uint8_t> bytes, const PathMap& mapPath) {
    auto json = tessel::jsondepth::parse(bytes, maxJSONDepth).value;
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    // An object without slots is valid and is written back with no path changed.
    if (const auto slots = json.find("slots"); slots != json.end()) {
        if (!slots->is_array()) return std::nullopt;
        for (auto& slot : *slots) {
            if (!slot.is_object()) return std::nullopt;
            const auto path = slot.find("imagePath");
            if (path == slot.end()) continue;
            std::optional<std::string> mapped;
            // A path that is not a string leaves mapped empty, so it is removed like one the
            // caller turned down.
            if (path->is_string()) mapped = mapPath(path->get<std::string>());
            if (mapped) {
                *path = *mapped;
            } else {
                // Just the path goes; the slot stays, so the slots after it keep their positions.
                slot.erase(path);
            }
        }
    }
    // Invalid UTF-8 in a string is replaced; the default handler would throw.
    const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return Bytes(text.begin(), text.end());
}

}  // namespace kettlemoor::SetupFile
