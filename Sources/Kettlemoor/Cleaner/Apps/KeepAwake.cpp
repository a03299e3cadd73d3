// Cleaner/Apps holds running apps, polite quit, verified processes, keep-awake.
#include "Kettlemoor/Cleaner/Apps/KeepAwake.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {

// Asks logind over the system bus through busctl. When the call fails the answer is an empty set,
// which reads the same as no process holding the machine awake.
std::set<std::int32_t> KeepAwake::pids(const Shell::Runner& run) {
    const auto result = run({"/usr/bin/busctl", "--system", "--json=short", "call", "org.freedesktop.login1",
                             "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "ListInhibitors"});
    if (result.status != 0) return {};
    return parse(result.out);
}

// Entries of an unexpected shape are skipped one by one, so a single odd inhibitor does not hide
// the others.
std::set<std::int32_t> KeepAwake::parse(std::string_view json) {
    std::set<std::int32_t> pids;
    const auto answer = tessel::jsondepth::parse(json).value;
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array() || answer["data"].empty()) return pids;
    const auto& list = answer["data"][0];
    if (!list.is_array()) return pids;
    for (const auto& inhibitor : list) {
        if (!inhibitor.is_array() || inhibitor.size() != 6 || !inhibitor[0].is_string() || !inhibitor[3].is_string() ||
            !inhibitor[5].is_number_unsigned()) {
            continue;
        }
        // "what" is a colon-separated list: "sleep", "idle", "shutdown:sleep", …
        const std::string what = ":" + inhibitor[0].get<std::string>() + ":";
        // The added colons make whole words match: "shutdown:sleep" becomes ":shutdown:sleep:" and
        // contains ":sleep:", while a longer word that merely contains "idle" does not count.
        const bool awake = what.find(":idle:") != std::string::npos || what.find(":sleep:") != std::string::npos;
        const auto pid = inhibitor[5].get<std::uint64_t>();
        // Only "block" counts, as a "delay" inhibitor merely postpones sleep. The range is checked
        // before the cast, which would otherwise turn a large number into another pid.
        if (awake && inhibitor[3] == "block" && pid > 0 && pid <= INT32_MAX) pids.insert(static_cast<std::int32_t>(pid));
    }
    return pids;
}

}  // namespace kettlemoor
