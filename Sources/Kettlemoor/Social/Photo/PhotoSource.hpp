#pragma once

#include <optional>
#include <string_view>

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace kettlemoor {

// Encoded picture bytes and what their header says, decoded only on request and only at the
// size asked for.
class PhotoSource {
public:
    // None when no image reader recognises the bytes.
    static std::optional<PhotoSource> open(std::string_view bytes);

    // The stored pixel size from the header; none when the header does not give it.
    std::optional<QSize> pixelSize() const { return size_; }
    bool isJPEG() const;

    // The first image, upright (its orientation applied), with its longer side at most maxSide
    // (a smaller picture keeps its size). Decoded scaled where the format allows it and never
    // past the header's pixel count. A null image when decoding fails.
    QImage picture(int maxSide) const;

private:
    PhotoSource(QByteArray bytes, QByteArray format, std::optional<QSize> size);
    QByteArray bytes_;
    QByteArray format_;
    std::optional<QSize> size_;
};

}  // namespace kettlemoor
