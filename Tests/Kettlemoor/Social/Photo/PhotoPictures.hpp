#pragma once

#include <cstdint>
#include <set>
#include <string>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <zlib.h>

// Small pictures made in the tests, and a look at the markers of a JPEG.
namespace photo_pictures {

inline std::string encoded(const QImage& image, const char* format, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Red on the left half, blue on the right, so a turned or mirrored picture shows.
inline QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// Noise that JPEG cannot squeeze, so budgets bite.
inline QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | ((state = state * 1664525u + 1013904223u) >> 8);
    }
    return image;
}

// A JPEG with an EXIF block that says the stored picture is to be turned a quarter clockwise.
inline std::string withOrientation(const std::string& jpeg, std::uint8_t orientation) {
    const std::string exif = std::string("\xFF\xE1\x00\x22", 4) + std::string("Exif\0\0", 6) +
                             std::string("MM\x00\x2A\x00\x00\x00\x08", 8) + std::string("\x00\x01", 2) +
                             std::string("\x01\x12\x00\x03\x00\x00\x00\x01\x00", 9) +
                             std::string(1, static_cast<char>(orientation)) + std::string("\x00\x00", 2) +
                             std::string("\x00\x00\x00\x00", 4);
    return jpeg.substr(0, 2) + exif + jpeg.substr(2);
}

// A PNG whose header gives the size and whose picture data is a stub that does not decode.
inline std::string pngWithoutPicture(std::uint32_t width, std::uint32_t height) {
    auto be = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        return be(static_cast<std::uint32_t>(data.size())) + body + be(crc);
    };
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", be(width) + be(height) + std::string("\x08\x02\x00\x00\x00", 5)) +
           chunk("IDAT", std::string("\x78\x9C\x03\x00", 4)) + chunk("IEND", "");
}

// The markers of the segments before the picture data.
inline std::set<int> markers(const std::string& jpeg) {
    std::set<int> found;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xFF) {
        const int marker = static_cast<unsigned char>(jpeg[at + 1]);
        found.insert(marker);
        if (marker == 0xDA) break;
        at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
    }
    return found;
}

inline QImage decoded(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

}  // namespace photo_pictures
