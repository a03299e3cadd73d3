/*
 * Turns a plugin's release entry in the manifest into a short localised date and a link. day()
 * splits the stored text at its dashes and reads the last two pieces through number(), while
 * link() needs no parsing. Nothing is kept between calls.
 */
#include "Kettlemoor/UI/Plugins/PluginReleaseText.hpp"

#include <charconv>
#include <string_view>
#include <vector>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::PluginReleaseText {
namespace {

std::optional<long long> number(std::string_view text) {
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: "6a" stops early and is refused, as is a value too large
    // for long long, while "06" reads as 6.
    if (error != std::errc() || rest != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> day(const PluginManifest& manifest, plugins::PluginID plugin) {
    const auto release = manifest.releases.find(plugin);
    if (release == manifest.releases.end()) return std::nullopt;
    std::vector<std::string_view> pieces;
    std::string_view rest = release->second.day;
    while (!rest.empty()) {
        const auto dash = rest.find('-');
        const auto piece = rest.substr(0, dash);
        if (!piece.empty()) pieces.push_back(piece);
        if (dash == std::string_view::npos) break;
        rest.remove_prefix(dash + 1);
    }
    // "2025-11-06" gives three pieces; the first has to be there but is not read as a number.
    if (pieces.size() != 3) return std::nullopt;
    const auto month = number(pieces[1]);
    const auto dayOfMonth = number(pieces[2]);
    if (!month || !dayOfMonth) return std::nullopt;
    return tessel::L("%lld월 %lld일", *month, *dayOfMonth);
}

std::string link(const PluginManifest& manifest, plugins::PluginID plugin) {
    const auto release = manifest.releases.find(plugin);
    if (release != manifest.releases.end() && release->second.post) return *release->second.post;
    return manifest.profile;
}

}  // namespace kettlemoor::PluginReleaseText
