// Updates/Plugins holds plugin manifests and --check-plugins.
#include "Kettlemoor/Updates/Plugins/PluginCheckCommand.hpp"

#include <iostream>

#include "Kettlemoor/Updates/Plugins/PluginManifest.hpp"
#include "Kettlemoor/Updates/Release/ManifestCheckWords.hpp"

namespace kettlemoor::PluginCheck {

namespace {

ManifestFailure asManifestFailure(Failure::Code code) {
    switch (code) {
        case Failure::tooBig: return ManifestFailure::tooBig;
        case Failure::badSignature: return ManifestFailure::badSignature;
        case Failure::badManifest: return ManifestFailure::badManifest;
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new code is not mapped.
    return ManifestFailure::badManifest;
}

}  // namespace

int runCheck(const std::optional<std::filesystem::path>& folder, std::string_view publicKey, std::ostream& out) {
    UpdateCheck::ManifestBytes bytes;
    // fetch throws a Failure for a folder and lets an UpdateError through without one, so this
    // catch is wider than the one around verify. Keeping the two apart lets the words tell a
    // document that was not fetched from one that was refused.
    try {
        bytes = fetch(folder);
    } catch (const std::exception& error) {
        return manifestcheck::fail(out, manifestcheck::notFetched(UpdateCheck::pluginsFile, folder, error));
    }
    PluginManifest manifest;
    try {
        manifest = verify(bytes.manifest, bytes.signature, publicKey);
    } catch (const Failure& failure) {
        return manifestcheck::fail(
            out, manifestcheck::refused(UpdateCheck::pluginsFile, folder, bytes, asManifestFailure(failure.code())));
    }
    out << "서명 확인됨 · serial " << manifest.serial << " · 인스타 @" << manifest.handle << "\n";
    // Walks drip and not the manifest's releases, so the lines come in release order and a weekly
    // plugin the manifest leaves out still gets a line saying so.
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
    // Flushed before the status goes back, so the report is out however the caller then ends the
    // process.
    std::cout.flush();
    return status;
}

}  // namespace kettlemoor::PluginCheck
