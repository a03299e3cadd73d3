// Arbitrary bytes through the property-list reader: it must never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Platform/PropertyList.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::PropertyList::read(std::span(data, size));
    return 0;
}
