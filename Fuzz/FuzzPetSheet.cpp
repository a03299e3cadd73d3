// Decodes a pet sheet made from the input and cuts its cells. Bad pictures must be refused with
// GPTPet::Failure before anything larger than the header allows is decoded; every cell cut must
// lie inside the sheet and share one size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kettlemoor::GPTPet;
    try {
        const auto sheet = GPTPet::image(std::string_view(reinterpret_cast<const char*>(data), size));
        if (sheet.width > GPTPet::maxSide || sheet.height > GPTPet::maxSide || !GPTPet::grid(sheet.width, sheet.height) ||
            sheet.bytes.size() != std::size_t(sheet.width) * std::size_t(sheet.height) * 4) {
            std::abort();
        }
        const auto rows = GPTPet::cells(sheet);
        const auto* shape = rows.empty() || rows.front().empty() ? nullptr : &rows.front().front();
        for (const auto& row : rows) {
            for (const auto& cell : row) {
                if (cell.width <= 0 || cell.width > sheet.width || cell.height > sheet.height) std::abort();
                if (shape && (cell.width != shape->width || cell.height != shape->height)) std::abort();
            }
        }
    } catch (const GPTPet::Failure&) {
    }
    return 0;
}
