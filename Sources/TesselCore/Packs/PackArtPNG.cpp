/*
 * Turns PNG bytes held in memory into an RGBA frame, with the cheap checks first: signature,
 * header size, then whether the compressed data could fill that size. Only then is the frame
 * allocated and handed to libpng as row pointers, while a callback feeds libpng its input from a
 * moving read position. An early refusal leaves the caller's frame as it was, but a failure during
 * decoding leaves it zeroed or partly filled, so its pixels count only when the result is ok.
 */
#include "TesselCore/Packs/PackArtPNG.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace tessel {

namespace {

struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // offset never passes size, so the subtraction cannot wrap. png_error does not return: it
    // jumps to the setjmp in decodeInto.
    if (length > source->size - source->offset) png_error(png, "truncated");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

void quietWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame: libpng leaves it with longjmp on any error.
PNGResult decodeInto(Source* source, png_uint_32 width, png_uint_32 height, png_bytep* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (!png) return PNGResult::unreadable;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PNGResult::unreadable;
    }
    // Gives 0 when set up and non-zero when libpng jumps back here, so broken data met at a later
    // step ends as wrongImage.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PNGResult::wrongImage;
    }
    png_set_read_fn(png, source, readFromMemory);
    png_set_user_limits(png, width, height);
    png_set_chunk_malloc_max(png, source->size + 1024);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PNGResult::wrongImage;
    }
    // Brings every layout to four 8-bit channels; 0xFF alpha is added only where the picture has
    // none. The requests must precede png_read_update_info, which works out the new row size from
    // them.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PNGResult::unreadable;
    }
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return PNGResult::ok;
}

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Whether the file's compressed pixel data can hold the picture its header describes: deflate
// unfolds one byte into at most 1032, so a few bytes claiming a large picture are refused before
// its pixels are set aside. The pixels' bits alone are counted, which every layout takes.
bool dataCanHoldPixels(std::string_view bytes, std::uint64_t width, std::uint64_t height) {
    constexpr std::uint64_t mostUnfolded = 1032;
    std::uint64_t channels = 0;
    switch (static_cast<unsigned char>(bytes[25])) {
        case 0: case 3: channels = 1; break;
        case 4: channels = 2; break;
        case 2: channels = 3; break;
        case 6: channels = 4; break;
        default: return true;  // libpng names what is wrong with it
    }
    const std::uint64_t pixelBytes = (width * height * channels * static_cast<unsigned char>(bytes[24]) + 7) / 8;
    std::uint64_t data = 0;
    // A chunk is its data plus 12 bytes of length, type and checksum. The IDAT length is clipped
    // to the bytes present, so a false length cannot raise the sum.
    for (std::size_t at = 8; bytes.size() - at >= 12;) {
        const std::uint64_t length = bigEndian32(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "IEND") break;
        if (type == "IDAT") data += std::min<std::uint64_t>(length, bytes.size() - at - 12);
        if (length > bytes.size() - at - 12) break;
        at += 12 + static_cast<std::size_t>(length);
    }
    // A 68 x 40 RGBA picture at 8 bits needs 10880 bytes: 11 bytes of data can reach 11352 and
    // pass, 10 reach only 10320 and fail.
    return data * mostUnfolded >= pixelBytes;
}

}  // namespace

PNGResult decodePNG(std::string_view bytes, int width, int height, Frame& rgba) {
    constexpr std::size_t signatureBytes = 8;
    if (width <= 0 || height <= 0 || bytes.size() < signatureBytes ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, signatureBytes) != 0) {
        return PNGResult::wrongImage;
    }
    // The header is the first chunk; libpng reads it again and checks the rest of it.
    constexpr std::size_t headerEnd = 29;
    if (bytes.size() < headerEnd || bytes.substr(12, 4) != "IHDR" || bigEndian32(bytes, 16) != png_uint_32(width) ||
        bigEndian32(bytes, 20) != png_uint_32(height)) {
        return PNGResult::wrongImage;
    }
    if (!dataCanHoldPixels(bytes, std::uint64_t(width), std::uint64_t(height))) return PNGResult::unreadable;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // The pointers lead into rgba, so it must not be resized before decodeInto returns. The vector
    // lives here because a longjmp out of libpng would skip its destructor in decodeInto.
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgba.data() + y * static_cast<std::size_t>(width) * 4;
    Source source{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    return decodeInto(&source, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), rows.data());
}

}  // namespace tessel
