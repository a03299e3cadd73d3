// Feeds arbitrary bytes to the reader of character.json: it must refuse them or return a record
// that writes back to a text that reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Kettlemoor/Sprite/Custom/CustomCharacterMeta.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto meta = kettlemoor::CustomCharacterMeta::decoded(bytes);
    if (!meta) return 0;
    meta->chibi = meta->chibi.value_or(true);  // always written
    if (kettlemoor::CustomCharacterMeta::decoded(meta->encoded()) != meta) std::abort();
    return 0;
}
