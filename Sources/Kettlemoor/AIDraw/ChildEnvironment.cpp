/*
 * Builds a child's environment from an empty map by copying the listed names that exist in the
 * given one, then composes PATH from where the program lies.
 */
#include "Kettlemoor/AIDraw/ChildEnvironment.hpp"

#include <filesystem>
#include <system_error>

namespace kettlemoor::ChildEnvironment {

Environment forProgram(const Environment& from, std::span<const std::string_view> own, const std::string& program) {
    Environment child;
    const auto take = [&](std::span<const std::string_view> names) {
        for (const auto name : names) {
            // A name that is not set stays absent instead of becoming an empty value.
            if (const auto found = from.find(std::string(name)); found != from.end()) child.insert(*found);
        }
    };
    take(common);
    take(own);
    namespace fs = std::filesystem;
    const fs::path path(program);
    std::error_code unresolved;
    const fs::path resolved = fs::canonical(path, unresolved);
    const auto inherited = from.find("PATH");
    // For /opt/bin/x linked to /opt/lib/x/cli.js, PATH starts with
    // /opt/bin:/opt/lib/x:/usr/local/bin. If resolving fails, the program's folder simply appears
    // twice.
    child["PATH"] = path.parent_path().string() + ":" + (unresolved ? path : resolved).parent_path().string() +
                    ":/usr/local/bin:" +
                    (inherited == from.end() ? std::string("/usr/bin:/bin:/usr/sbin:/sbin") : inherited->second);
    return child;
}

}  // namespace kettlemoor::ChildEnvironment
