/*
 * Cuts a photo into numbered parts and converts them to and from JSON. Reading JSON checks only
 * types and what the fields can hold; whether the numbers make sense together is left to isSane(),
 * which PhotoAssembly::push() calls before using a part.
 */
#include "Kettlemoor/Social/Photo/PhotoPart.hpp"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Social/Photo/PhotoRules.hpp"

namespace kettlemoor {
namespace {

// Non-negative JSON integers are stored as unsigned, so one above the int64 maximum is refused
// here instead of turning negative. Fractions such as 3.0 are refused too.
std::optional<std::int64_t> integer(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    return found->get<std::int64_t>();
}

}  // namespace

bool PhotoPart::isSane() const {
    const auto size = static_cast<std::int64_t>(data.size());
    // The limits on total come first, so the rounding sum for count cannot overflow. A total of
    // 100,000 needs count 4 and allows index 0 to 3. Since thumb is below total, at least one byte
    // is left for the full picture. A short middle part passes here and is caught by the collected
    // length in PhotoAssembly.
    return total >= 1 && total <= mostTotal && thumb >= 1 && thumb <= static_cast<std::int64_t>(PhotoRules::thumbBytes) &&
           thumb < total && total - thumb <= static_cast<std::int64_t>(PhotoRules::fullBytes) && count == (total + partSize - 1) / partSize && index >= 0 && index < count &&
           size >= 1 && size <= partSize;
}

std::vector<PhotoPart> PhotoPart::split(const PreparedPhoto& photo, std::uint32_t id) {
    const std::string whole = photo.thumb + photo.full;
    if (whole.empty()) return {};
    const auto total = static_cast<std::int64_t>(whole.size());
    const std::int64_t count = (total + partSize - 1) / partSize;
    std::vector<PhotoPart> parts;
    parts.reserve(static_cast<std::size_t>(count));
    for (std::int64_t index = 0; index < count; ++index) {
        const auto from = static_cast<std::size_t>(index * partSize);
        parts.push_back({id, index, count, total, static_cast<std::int64_t>(photo.thumb.size()),
                         whole.substr(from, static_cast<std::size_t>(partSize))});
    }
    return parts;
}

nlohmann::ordered_json PhotoPart::json() const {
    return {{"id", id}, {"index", index}, {"count", count}, {"total", total}, {"thumb", thumb}, {"data", updatecrypto::encodeBase64(data)}};
}

std::optional<PhotoPart> PhotoPart::fromJSON(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto id = integer(json, "id");
    const auto index = integer(json, "index"), count = integer(json, "count");
    const auto total = integer(json, "total"), thumb = integer(json, "thumb");
    const auto data = json.find("data");
    if (!id || !index || !count || !total || !thumb || data == json.end() || !data->is_string()) return std::nullopt;
    // Checked before the cast below, which would otherwise cut a larger number down to a different
    // id.
    if (*id < 0 || *id > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    auto bytes = updatecrypto::decodeBase64(data->get_ref<const std::string&>());
    if (!bytes) return std::nullopt;
    return PhotoPart{static_cast<std::uint32_t>(*id), *index, *count, *total, *thumb, std::move(*bytes)};
}

}  // namespace kettlemoor
