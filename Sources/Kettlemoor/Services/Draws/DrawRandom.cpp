/*
 * Draws a 64-bit seed from the kernel's random source, throwing when that fails so that no partly
 * filled value is returned.
 */
#include "Kettlemoor/Services/Draws/DrawRandom.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <system_error>

namespace kettlemoor::DrawRandom {
namespace {

void fill(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        // May give fewer bytes than asked: after 5 of 8, the next round asks for the remaining 3.
        const ssize_t got = getrandom(bytes + done, size - done, 0);
        if (got < 0) {
            // A signal interrupted the call before it gave any bytes, so the same request is made
            // again.
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace

std::uint64_t seed() {
    std::uint64_t value = 0;
    fill(&value, sizeof value);
    return value;
}

}  // namespace kettlemoor::DrawRandom
