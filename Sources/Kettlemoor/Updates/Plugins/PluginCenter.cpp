// App/Plugins holds which plugins are open.
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"

#include <memory>
#include <string>

#include <unicode/calendar.h>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Updates/Plugins/PluginRules.hpp"

namespace kettlemoor {

namespace {

// Copies byte for byte without decoding, because the signature is checked against exactly these
// bytes.
std::string text(const platform::SettingsValue::Data& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

PluginCenter& PluginCenter::shared() {
    // The time is taken once, at the first call; later days reach the center only through
    // refresh() or keep().
    static PluginCenter center(*AppDefaults::store(), PluginManifest::bundled(), std::chrono::system_clock::now());
    return center;
}

// manifest is declared before bundled_ and publicKey_ and so is built first; it has to read the
// parameters, not those members.
PluginCenter::PluginCenter(const platform::SettingsStore& defaults, const PluginManifest& bundled,
                           std::chrono::system_clock::time_point now, std::string_view publicKey)
    : manifest(kept(defaults, bundled, publicKey)), bundled_(bundled), publicKey_(publicKey) {
    refresh(now);
}

bool PluginCenter::keep(platform::SettingsStore& defaults, const UpdateCheck::ManifestBytes& fetched,
                        std::chrono::system_clock::time_point now) {
    // Verifying comes before any write, so refused bytes do not reach the settings. An equal
    // serial passes: with 7 in use, 6 is refused while 7 and 8 are kept.
    try {
        // An older list than the one in use would bring back release days already replaced.
        if (PluginCheck::verify(fetched.manifest, fetched.signature, publicKey_).serial < manifest.get().serial) {
            return false;
        }
    } catch (const PluginCheck::Failure&) {
        return false;
    }
    defaults.set("plugins.manifest", platform::SettingsValue::Data(fetched.manifest.begin(), fetched.manifest.end()));
    defaults.set("plugins.manifestSig",
                 platform::SettingsValue::Data(fetched.signature.begin(), fetched.signature.end()));
    // Reads back the two settings just written, so the list is built as it is at start, with the
    // bundled releases filled in.
    if (auto next = kept(defaults, bundled_, publicKey_); next != manifest.get()) manifest.set(std::move(next));
    refresh(now);
    return true;
}

PluginManifest PluginCenter::kept(const platform::SettingsStore& defaults, const PluginManifest& bundled,
                                  std::string_view publicKey) {
    const auto document = defaults.data("plugins.manifest");
    const auto signature = defaults.data("plugins.manifestSig");
    if (!document || !signature) return bundled;
    PluginManifest copy;
    try {
        copy = PluginCheck::verify(text(*document), text(*signature), publicKey);
    } catch (const PluginCheck::Failure&) {
        return bundled;
    }
    if (copy.serial < bundled.serial) return bundled;
    // try_emplace adds only the plugins the copy lacks, so a day changed by the signed copy wins
    // over the bundled one.
    for (const auto& [plugin, release] : bundled.releases) copy.releases.try_emplace(plugin, release);
    return copy;
}

void PluginCenter::refresh(std::chrono::system_clock::time_point now) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    // Without a calendar there is no day to compare, so open keeps the set it had.
    if (U_FAILURE(status) || !calendar) return;
    const std::string today = PluginRules::day(now, *calendar);
    std::set<PluginID> opened;
    for (const PluginID plugin : tessel::allCases<PluginID>()) {
        const auto release = manifest.get().releases.find(plugin);
        // Days are compared as text, which is date order because year, month and day stand in that
        // order at fixed widths. A plugin opens on its release day itself.
        const bool released = release != manifest.get().releases.end() && !(today < release->second.day);
        if (plugins::isInstalled(plugin) || released) opened.insert(plugin);
    }
    if (opened != open.get()) open.set(std::move(opened));
}

}  // namespace kettlemoor
