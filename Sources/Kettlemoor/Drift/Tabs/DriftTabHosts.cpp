#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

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

// The file's own status, a link's not followed; none when nothing is there.
std::optional<struct stat> statusOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) return std::nullopt;
    return status;
}

}  // namespace

DriftTabHosts::Homes DriftTabHosts::Homes::user() {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    Homes homes{home ? home : "", {}};
    homes.configHome = config && *config == '/' ? std::filesystem::path(config) : homes.home / ".config";
    return homes;
}

DriftTabHosts::DriftTabHosts(Homes homes, Owner owner) : homes_(std::move(homes)), owner_(owner) {}

const DriftTabHosts::Mark* DriftTabHosts::ownMark(const std::filesystem::path& file) const {
    const auto mark = std::find_if(written_.begin(), written_.end(), [&](const Mark& m) { return m.file == file; });
    if (mark == written_.end()) return nullptr;
    const auto status = statusOf(file);
    const bool untouched = status && status->st_dev == mark->device && status->st_ino == mark->inode &&
                           status->st_ctim.tv_sec == mark->changed.tv_sec && status->st_ctim.tv_nsec == mark->changed.tv_nsec;
    return untouched ? &*mark : nullptr;
}

bool DriftTabHosts::mayWrite(const std::filesystem::path& file) const {
    return owner_ == Owner::user || !statusOf(file) || ownMark(file);
}

void DriftTabHosts::keepMark(const std::filesystem::path& file) {
    if (owner_ != Owner::testRun) return;
    std::erase_if(written_, [&](const Mark& m) { return m.file == file; });
    if (const auto status = statusOf(file)) written_.push_back({file, status->st_dev, status->st_ino, status->st_ctim});
}

std::vector<DriftRuleBook::Browser> DriftTabHosts::install(const std::filesystem::path& hostProgram) {
    std::vector<DriftRuleBook::Browser> written;
    if (homes_.home.empty()) return written;
    for (const auto browser : DriftRuleBook::allBrowsers) {
        const auto folder = DriftScript::hostFolder(browser, homes_.home, homes_.configHome);
        const auto family = DriftScript::family(browser);
        std::error_code error;
        if (!folder || !family || !std::filesystem::is_directory(folder->browserHome, error)) continue;
        const auto file = manifestIn(folder->manifests);
        if (!mayWrite(file)) continue;
        const bool hadFolder = statusOf(folder->manifests).has_value();
        std::filesystem::create_directories(folder->manifests, error);
        if (!error && !hadFolder && owner_ == Owner::testRun) madeFolders_.push_back(folder->manifests);
        if (error || !writeReplacing(file, DriftScript::hostManifest(*family, hostProgram))) continue;
        keepMark(file);
        written.push_back(browser);
    }
    return written;
}

void DriftTabHosts::remove() {
    if (homes_.home.empty()) return;
    for (const auto browser : DriftRuleBook::allBrowsers) {
        const auto folder = DriftScript::hostFolder(browser, homes_.home, homes_.configHome);
        if (!folder || !DriftScript::family(browser)) continue;
        const auto file = manifestIn(folder->manifests);
        if (owner_ == Owner::testRun && !ownMark(file)) continue;
        std::error_code error;
        std::filesystem::remove(file, error);
    }
    written_.clear();
    // A folder the run made goes too, unless something else lies in it now.
    for (const auto& folder : madeFolders_) ::rmdir(folder.c_str());
    madeFolders_.clear();
}

}  // namespace kettlemoor
