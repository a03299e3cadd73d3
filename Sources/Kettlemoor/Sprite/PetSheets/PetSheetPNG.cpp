/*
 * Turns an RGBA picture in memory into the bytes of a PNG. GPTPet::png checks the buffer size,
 * converts a copy to straight alpha and builds the row pointers; encodeInto then drives libpng,
 * which hands its output piece by piece to appendBytes. The vectors and the string stay in png's
 * frame, outside the one a libpng error jumps out of.
 */
#include <png.h>

#include <csetjmp>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"

namespace kettlemoor {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// With a null flush callback libpng uses its stdio one, which would take the std::string for a
// FILE.
void flushNothing(png_structp) {}

// Only plain data lives in this frame: libpng leaves it with longjmp on any error.
bool encodeInto(std::string* out, png_uint_32 width, png_uint_32 height, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A later libpng error returns here with setjmp nonzero. info is not changed after this line,
    // so its value still holds for the cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string GPTPet::png(const tessel::RGBAImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 || image.bytes.size() != rowBytes * static_cast<std::size_t>(image.height)) {
        throw std::runtime_error("cannot encode a picture of " + std::to_string(image.width) + "x" +
                                 std::to_string(image.height) + " as PNG");
    }
    tessel::Frame straight = image.bytes;
    // PNG stores straight alpha. A channel of 64 at alpha 128 becomes (64 * 255 + 64) / 128 = 128;
    // the min caps a channel larger than its alpha.
    for (std::size_t i = 0; i < straight.size(); i += 4) {
        const unsigned alpha = straight[i + 3];
        if (alpha == 255) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            straight[i + c] = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (straight[i + c] * 255u + alpha / 2) / alpha));
        }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    // The pointers reach into straight, which must not reallocate before the encoding ends.
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = straight.data() + y * rowBytes;
    std::string out;
    if (!encodeInto(&out, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), rows.data())) {
        throw std::runtime_error("cannot encode the picture as PNG");
    }
    return out;
}

}  // namespace kettlemoor
