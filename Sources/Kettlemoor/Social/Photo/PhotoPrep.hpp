#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <QImage>

#include "Kettlemoor/Social/Photo/PhotoSource.hpp"
#include "Kettlemoor/Social/Photo/PreparedPhoto.hpp"

// Making a user's picture into the two JPEGs friends receive, and the gate every received JPEG
// passes before it is shown. Pure functions; any thread.
namespace kettlemoor::PhotoPrep {

// The whole preparation: limits first (bytes, then the header's sides and pixel count), then the
// full picture and the thumbnail, both encoded afresh from the input, so nothing of the input's
// metadata travels.
std::variant<PreparedPhoto, PhotoFailure> prepare(std::string_view input);

// One JPEG of the source with its longer side at most `side` and at most `budget` bytes: the
// largest side first, each at every quality of PhotoRules::qualities, shrinking by a quarter down
// to the smallest side. None when nothing fits or the source cannot be decoded.
std::optional<std::string> jpeg(const PhotoSource& source, int side, std::size_t budget);

// The picture in sRGB drawn opaque onto white; none for an empty picture.
std::optional<QImage> flatten(const QImage& image);

// A received JPEG decoded, only when it is a JPEG whose header gives a longer side of at most
// side + 2; none otherwise.
std::optional<QImage> checked(std::string_view bytes, int side);

}  // namespace kettlemoor::PhotoPrep
