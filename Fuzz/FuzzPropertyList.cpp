// Arbitrary bytes through the property-list reader: it must never crash, hang or leak, and what a
// list would unfold into is bounded before anything is built (tools/fuzz-smoke.sh runs it with a
// memory limit far below what an unbounded unfolding takes).
#include <cstddef>
#include <cstdint>
#include <span>

#include "Platform/PropertyList.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::PropertyList::read(std::span(data, size));
    return 0;
}
