// Lists a zip archive made from the input and reads every entry it lists. The reader must refuse
// bad archives with GPTPet::Failure, never read outside the input and never inflate past the
// size it was allowed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "Kettlemoor/Sprite/Packs/ZipReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t maxBytes = 1 << 20;
    const std::string_view archive(reinterpret_cast<const char*>(data), size);
    try {
        for (const auto& entry : kettlemoor::ZipReader::entries(archive)) {
            if (!kettlemoor::ZipReader::isSafe(entry.name)) std::abort();
            try {
                if (kettlemoor::ZipReader::read(entry, archive, maxBytes).size() != entry.size) std::abort();
            } catch (const kettlemoor::GPTPet::Failure&) {
            }
        }
    } catch (const kettlemoor::GPTPet::Failure&) {
    }
    return 0;
}
