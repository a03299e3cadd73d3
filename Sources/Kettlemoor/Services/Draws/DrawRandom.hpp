#pragma once

#include <cstdint>
#include <string>

// The system's secure random source, for the seeds of own draws.
namespace kettlemoor::DrawRandom {

// Eight bytes of the kernel's random source as one number. Throws std::system_error when the
// source cannot be read.
std::uint64_t seed();

}  // namespace kettlemoor::DrawRandom
