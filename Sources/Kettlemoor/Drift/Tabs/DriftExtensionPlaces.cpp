#include "Kettlemoor/Drift/Tabs/DriftExtensionPlaces.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Drift/Tabs/DriftXpi.hpp"
#include "TabHost/TabExtension.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

namespace fs = std::filesystem;
using ExtensionPlace = DriftExtensionPlaces::Place;
using PlaceState = DriftExtensionPlaces::State;
using PlaceBrowser = DriftExtensionPlaces::Browser;

// A file's bytes, none when it is missing or cannot be read (not a plain file, or refused);
// missing tells the two apart.
struct FileRead {
    std::optional<std::string> text;
    bool missing = false;
};

// Far above any browser's preferences or extension list; a larger file is not read.
constexpr std::size_t maxFileBytes = 64 * 1024 * 1024;

FileRead readFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, errno == ENOENT};
    struct stat status {};
    std::optional<std::string> text;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) <= maxFileBytes) {
        text.emplace();
        char buffer[16 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got == 0) break;
            // A failure, or a file that grew past the cap while it was read.
            if (got < 0 || text->size() + static_cast<std::size_t>(got) > maxFileBytes) {
                text.reset();
                break;
            }
            text->append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return {std::move(text), false};
}

std::optional<std::string> fileText(const fs::path& file) { return readFile(file).text; }

// Where a path's symbolic links lead, link after link: the path itself when it is none. None for
// a link that cannot be read or a chain that does not end.
std::optional<fs::path> linkEnd(fs::path file) {
    constexpr int maxLinks = 40;
    for (int followed = 0; followed < maxLinks; ++followed) {
        std::error_code error;
        if (!fs::is_symlink(file, error)) return file;
        const auto target = fs::read_symlink(file, error);
        if (error) return std::nullopt;
        file = file.parent_path() / target;
    }
    return std::nullopt;
}

std::string iniTrimmed(std::string text) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

using IniSections = std::vector<std::pair<std::string, std::map<std::string, std::string>>>;

IniSections parseIni(const std::string& text) {
    IniSections sections;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = iniTrimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            sections.emplace_back(line.substr(1, line.size() - 2), std::map<std::string, std::string>{});
        } else if (const auto equals = line.find('='); equals != std::string::npos && !sections.empty()) {
            sections.back().second[iniTrimmed(line.substr(0, equals))] = iniTrimmed(line.substr(equals + 1));
        }
    }
    return sections;
}

// The value the last user_pref line of the text gives the pref, if any: "true", "false", ...
std::optional<std::string> prefValue(const std::string& text, std::string_view pref) {
    const std::string quoted = "\"" + std::string(pref) + "\"";
    std::optional<std::string> value;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = iniTrimmed(line);
        if (!line.starts_with("user_pref(") && !line.starts_with("pref(")) continue;
        const auto name = line.find(quoted);
        const auto comma = name == std::string::npos ? name : line.find(',', name + quoted.size());
        const auto close = comma == std::string::npos ? comma : line.rfind(')');
        if (close == std::string::npos || close < comma) continue;
        value = iniTrimmed(line.substr(comma + 1, close - comma - 1));
    }
    return value;
}

std::optional<std::string> prefIn(const fs::path& file, std::string_view pref) {
    const auto text = fileText(file);
    return text ? prefValue(*text, pref) : std::nullopt;
}

// Whether a file can be written at path: it is a plain file this process may write, or it is
// missing from a folder that is there and takes new files.
bool canWrite(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return S_ISREG(status.st_mode) && ::access(path.c_str(), W_OK) == 0;
    if (errno != ENOENT) return false;
    const auto folder = path.parent_path();
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

fs::path addonFile(const fs::path& profile) {
    return profile / "extensions" / (std::string(tabhost::TabExtension::firefoxId) + ".xpi");
}

// Whether Firefox's own list of the profile's add-ons has ours switched on.
bool firefoxHasItOn(const fs::path& profile) {
    const auto text = fileText(profile / "extensions.json");
    if (!text) return false;
    const auto list = tessel::jsondepth::parse(*text).value;
    if (!list.is_object() || !list.contains("addons") || !list["addons"].is_array()) return false;
    const auto& addons = list["addons"];
    return std::any_of(addons.begin(), addons.end(), [](const nlohmann::json& addon) {
        return addon.is_object() && addon.value("id", "") == tabhost::TabExtension::firefoxId &&
               addon.value("active", false);
    });
}

PlaceBrowser firefoxOf(const fs::path& profile, const DriftExtensionPlaces::Programs& programs) {
    if (const auto text = fileText(profile / "compatibility.ini")) {
        for (const auto& [section, keys] : parseIni(*text)) {
            const auto dir = keys.find("LastPlatformDir");
            if (section == "Compatibility" && dir != keys.end())
                return dir->second.find("firefox-esr") != std::string::npos ? PlaceBrowser::firefoxEsr : PlaceBrowser::firefox;
        }
    }
    return programs.firefoxEsr && !programs.firefox ? PlaceBrowser::firefoxEsr : PlaceBrowser::firefox;
}

PlaceState firefoxState(PlaceBrowser browser, const fs::path& profile) {
    if (firefoxHasItOn(profile)) return PlaceState::inPlace;
    if (browser != PlaceBrowser::firefoxEsr) return PlaceState::sessionOnly;
    // user.js is read after prefs.js at every start, so its line is the one that counts.
    auto set = prefIn(profile / "user.js", DriftExtensionPlaces::signaturePref);
    if (!set) set = prefIn(profile / "prefs.js", DriftExtensionPlaces::signaturePref);
    if (set && *set != "false") return PlaceState::signatureOn;
    std::error_code error;
    if (set && fs::exists(addonFile(profile), error)) return PlaceState::added;
    // The install writes the setting where user.js leads.
    const auto userJs = linkEnd(profile / "user.js");
    return set || !userJs || canWrite(*userJs) ? PlaceState::canInstall : PlaceState::prefsUnwritable;
}

void firefoxPlaces(const DriftTabHosts::Homes& homes, const DriftExtensionPlaces::Programs& programs,
                   std::vector<ExtensionPlace>& places) {
    const auto base = homes.home / ".mozilla" / "firefox";
    const auto text = fileText(base / "profiles.ini");
    if (!text) return;
    for (const auto& [section, keys] : parseIni(*text)) {
        if (!section.starts_with("Profile")) continue;
        const auto path = keys.find("Path");
        if (path == keys.end() || path->second.empty()) continue;
        const auto relative = keys.find("IsRelative");
        const fs::path folder = relative != keys.end() && relative->second == "0" ? fs::path(path->second)
                                                                                 : base / path->second;
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        const auto name = keys.find("Name");
        const auto browser = firefoxOf(folder, programs);
        places.push_back({browser, name == keys.end() ? path->second : name->second, folder,
                          firefoxState(browser, folder)});
    }
}

std::string chromiumId() {
    auto id = std::string(tabhost::TabExtension::chromiumOrigin);
    id.erase(0, id.find("//") + 2);
    if (!id.empty() && id.back() == '/') id.pop_back();
    return id;
}

bool chromiumHasIt(const fs::path& profile) {
    for (const auto* file : {"Secure Preferences", "Preferences"}) {
        const auto text = fileText(profile / file);
        if (!text) continue;
        const auto prefs = tessel::jsondepth::parse(*text).value;
        const auto settings = nlohmann::json::json_pointer("/extensions/settings");
        if (prefs.is_object() && prefs.contains(settings) && prefs[settings].is_object() &&
            prefs[settings].contains(chromiumId()))
            return true;
    }
    return false;
}

void chromiumPlaces(const DriftTabHosts::Homes& homes, std::vector<ExtensionPlace>& places) {
    const auto base = homes.configHome / "chromium";
    std::error_code error;
    std::vector<fs::path> profiles;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        std::error_code is;
        // Chromium's own profiles for its sign-in screen and for guests hold no user's tabs.
        const auto name = it->path().filename();
        if (name == "System Profile" || name == "Guest Profile") continue;
        if (it->is_directory(is) && fs::exists(it->path() / "Preferences", is)) profiles.push_back(it->path());
    }
    std::ranges::sort(profiles);
    for (const auto& folder : profiles) {
        places.push_back({PlaceBrowser::chromium, folder.filename().string(), folder,
                          chromiumHasIt(folder) ? PlaceState::inPlace : PlaceState::loadUnpacked});
    }
}

bool replaceFile(const fs::path& file, const std::string& text) {
    auto part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) return false;
    }
    std::error_code error;
    fs::rename(part, file, error);
    if (error) fs::remove(part, error);
    return !error;
}

bool programOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::error_code error;
        if (!folder.empty() && fs::exists(fs::path(folder) / program, error)) return true;
    }
    return false;
}

}  // namespace

DriftExtensionPlaces::Programs DriftExtensionPlaces::Programs::here() {
    return {.firefox = programOnPath("firefox"), .firefoxEsr = programOnPath("firefox-esr")};
}

std::vector<ExtensionPlace> DriftExtensionPlaces::find(const DriftTabHosts::Homes& homes, const Programs& programs) {
    std::vector<ExtensionPlace> places;
    if (homes.home.empty()) return places;
    firefoxPlaces(homes, programs, places);
    chromiumPlaces(homes, places);
    return places;
}

bool DriftExtensionPlaces::install(const ExtensionPlace& place, const fs::path& extension, std::string& why) {
    // A place whose user.js cannot take the line is refused below, saying why.
    const bool installable = place.state == PlaceState::canInstall || place.state == PlaceState::prefsUnwritable;
    if (place.browser != PlaceBrowser::firefoxEsr || !installable) {
        why = tessel::L("이 프로필에는 설치할 수 없어요");
        return false;
    }
    std::vector<DriftXpi::File> files;
    for (const auto* member : {"manifest.json", "background.js"}) {
        auto text = fileText(extension / member);
        if (!text) {
            why = tessel::L("확장 파일을 읽지 못했어요: %@", (extension / member).string());
            return false;
        }
        files.emplace_back(member, std::move(*text));
    }
    // Settled before anything is written: a user.js that cannot be read is never replaced, and
    // one that is a link stays one, the file it leads to getting the line.
    const auto userJsPath = place.folder / "user.js";
    const auto userJs = linkEnd(userJsPath);
    const auto userPrefs = userJs ? readFile(*userJs) : FileRead{};
    if (!userPrefs.text && !userPrefs.missing) {
        why = tessel::L("프로필의 user.js를 읽을 수 없어서 아무것도 바꾸지 않았어요: %@", userJsPath.string());
        return false;
    }
    // The line goes in only when no pref file of the profile names the setting: one the user set
    // stays as it is.
    auto text = userPrefs.text.value_or("");
    const bool addsLine = !prefValue(text, signaturePref) && !prefIn(place.folder / "prefs.js", signaturePref);
    if (addsLine && !canWrite(*userJs)) {
        why = tessel::L("프로필의 user.js(%@)가 쓸 수 없는 곳(%@)을 가리켜서 아무것도 바꾸지 않았어요", userJsPath.string(),
                        userJs->string());
        return false;
    }
    std::error_code error;
    const auto addon = addonFile(place.folder);
    const bool hadExtensions = fs::is_directory(addon.parent_path(), error);
    fs::create_directories(addon.parent_path(), error);
    if (error || !replaceFile(addon, DriftXpi::archive(files))) {
        why = tessel::L("확장을 프로필에 쓰지 못했어요: %@", addon.string());
        return false;
    }
    if (!addsLine) return true;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += "// Kettlemoor: keeps its unsigned tab extension installed\n";
    text += "user_pref(\"" + std::string(signaturePref) + "\", false);\n";
    if (!replaceFile(*userJs, text)) {
        // Without the line the browser would drop the package at its next start.
        fs::remove(addon, error);
        if (!hadExtensions) fs::remove(addon.parent_path(), error);
        why = tessel::L("프로필의 user.js에 쓰지 못해서 확장을 다시 뺐어요: %@", userJsPath.string());
        return false;
    }
    return true;
}

std::string DriftExtensionPlaces::name(PlaceBrowser browser) {
    switch (browser) {
        case PlaceBrowser::firefox: return "Firefox";
        case PlaceBrowser::firefoxEsr: return "Firefox ESR";
        case PlaceBrowser::chromium: return "Chromium";
    }
    return "";
}

}  // namespace kettlemoor
