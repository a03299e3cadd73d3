#pragma once

#include <cstdint>
#include <set>
#include <string_view>

#include "Kettlemoor/Cleaner/Apps/Shell.hpp"

namespace kettlemoor {

// The processes that keep the machine from going idle or to sleep: logind's blocking
// inhibitors (players, calls, running jobs).
struct KeepAwake {
    static std::set<std::int32_t> pids(const Shell::Runner& run);
    // busctl's JSON answer to ListInhibitors: {"type":"a(ssssuu)","data":[[[what, who, why, mode, uid, pid], …]]}
    static std::set<std::int32_t> parse(std::string_view json);
};

}  // namespace kettlemoor
