#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "Kettlemoor/Drift/Tabs/DriftScript.hpp"
#include "Platform/Files.hpp"

namespace kettlemoor {

namespace {

std::filesystem::path manifestIn(const std::filesystem::path& folder) {
    return folder / (std::string(tabhost::TabExtension::hostName) + ".json");
}

bool writeReplacing(const std::filesystem::path& file, const std::string& text) {
    auto part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error) std::filesystem::remove(part, error);
    return !error;
}

// What a manifest there holds; none when there is none or it cannot be read as a plain file.
std::optional<std::string> manifestAt(const std::filesystem::path& file) {
    constexpr std::size_t maxManifestBytes = 64 * 1024;
    try {
        return platform::files::readFileNoFollow(file, maxManifestBytes);
    } catch (const platform::files::FileError&) {
        return std::nullopt;
    }
}

// A test run leaves the browsers' manifests of the user's own program as they are: it writes and
// removes only a manifest that is missing or already its own.
bool mayChange(const std::filesystem::path& file, const std::string& ours) {
    if (!platform::files::suiteInUse()) return true;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return true;
    return manifestAt(file) == ours;
}

}  // namespace

DriftTabHosts::Homes DriftTabHosts::Homes::user() {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    Homes homes{home ? home : "", {}};
    homes.configHome = config && *config == '/' ? std::filesystem::path(config) : homes.home / ".config";
    return homes;
}

std::vector<DriftRuleBook::Browser> DriftTabHosts::install(const std::filesystem::path& hostProgram, const Homes& homes) {
    std::vector<DriftRuleBook::Browser> written;
    if (homes.home.empty()) return written;
    for (const auto browser : DriftRuleBook::allBrowsers) {
        const auto folder = DriftScript::hostFolder(browser, homes.home, homes.configHome);
        const auto family = DriftScript::family(browser);
        std::error_code error;
        if (!folder || !family || !std::filesystem::is_directory(folder->browserHome, error)) continue;
        const auto file = manifestIn(folder->manifests);
        const auto manifest = DriftScript::hostManifest(*family, hostProgram);
        if (!mayChange(file, manifest)) continue;
        std::filesystem::create_directories(folder->manifests, error);
        if (!error && writeReplacing(file, manifest)) written.push_back(browser);
    }
    return written;
}

void DriftTabHosts::remove(const std::filesystem::path& hostProgram, const Homes& homes) {
    if (homes.home.empty()) return;
    for (const auto browser : DriftRuleBook::allBrowsers) {
        const auto folder = DriftScript::hostFolder(browser, homes.home, homes.configHome);
        const auto family = DriftScript::family(browser);
        if (!folder || !family) continue;
        const auto file = manifestIn(folder->manifests);
        if (!mayChange(file, DriftScript::hostManifest(*family, hostProgram))) continue;
        std::error_code error;
        std::filesystem::remove(file, error);
    }
}

}  // namespace kettlemoor
