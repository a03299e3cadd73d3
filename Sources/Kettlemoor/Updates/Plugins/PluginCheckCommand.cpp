// Updates/Plugins holds plugin manifests and --check-plugins.
#include "Kettlemoor/Updates/Plugins/PluginCheckCommand.hpp"

#include <iostream>

#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"

namespace kettlemoor::PluginCheck {

int runCheck(const std::optional<std::filesystem::path>& folder, std::string_view publicKey, std::ostream& out) {
    PluginManifest manifest;
    try {
        const auto bytes = fetch(folder);
        manifest = verify(bytes.manifest, bytes.signature, publicKey);
    } catch (const std::exception& error) {
        out << "실패: " << error.what() << "\n";
        return 1;
    }
    out << "서명 확인됨 · serial " << manifest.serial << " · 인스타 @" << manifest.handle << "\n";
    for (const plugins::PluginID plugin : plugins::drip) {
        out << "  " << plugins::rawValue(plugin);
        const auto release = manifest.releases.find(plugin);
        if (release == manifest.releases.end()) {
            out << ": 목록에 없음\n";
        } else {
            out << ": " << release->second.day << " · 게시물 " << release->second.post.value_or("없음") << "\n";
        }
    }
    return 0;
}

int runCLI(const std::optional<std::filesystem::path>& folder) {
    const int status = runCheck(folder, UpdateCheck::publicKey, std::cout);
    std::cout.flush();
    return status;
}

}  // namespace kettlemoor::PluginCheck
