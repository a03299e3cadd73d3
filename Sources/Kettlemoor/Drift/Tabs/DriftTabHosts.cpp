#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "Kettlemoor/Drift/Tabs/DriftScript.hpp"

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
        std::filesystem::create_directories(folder->manifests, error);
        if (!error && writeReplacing(manifestIn(folder->manifests), DriftScript::hostManifest(*family, hostProgram))) {
            written.push_back(browser);
        }
    }
    return written;
}

void DriftTabHosts::remove(const Homes& homes) {
    if (homes.home.empty()) return;
    for (const auto browser : DriftRuleBook::allBrowsers) {
        if (const auto folder = DriftScript::hostFolder(browser, homes.home, homes.configHome)) {
            std::error_code error;
            std::filesystem::remove(manifestIn(folder->manifests), error);
        }
    }
}

}  // namespace kettlemoor
