#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Kettlemoor/Social/Photo/PreparedPhoto.hpp"

namespace kettlemoor {

// One piece of a photo on a friend's link. The whole photo is the thumbnail followed by the full
// picture, cut into pieces of partSize bytes.
struct PhotoPart {
    static constexpr std::int64_t partSize = 32'768;
    static constexpr std::int64_t mostTotal = 2'228'224;  // the largest full picture and thumbnail

    std::uint32_t id = 0;  // the photo's number, shared by its parts
    std::int64_t index = 0;
    std::int64_t count = 0;
    std::int64_t total = 0;  // bytes of the whole photo
    std::int64_t thumb = 0;  // bytes of the thumbnail at its start
    std::string data;

    friend bool operator==(const PhotoPart&, const PhotoPart&) = default;

    // Whether the part's numbers agree with each other and with the photo limits.
    bool isSane() const;

    // The photo's parts in index order; none for an empty photo.
    static std::vector<PhotoPart> split(const PreparedPhoto& photo, std::uint32_t id);

    // The wire form: every key required, the bytes as standard Base64. A part that does not
    // decode is none.
    nlohmann::ordered_json json() const;
    static std::optional<PhotoPart> fromJSON(const nlohmann::json& json);
};

}  // namespace kettlemoor
