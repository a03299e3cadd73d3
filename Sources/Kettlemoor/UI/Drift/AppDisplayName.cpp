// UI/Drift holds the distraction guard's cards, ring, section and summary.
#include "Kettlemoor/UI/Drift/AppDisplayName.hpp"

#include <sstream>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Platform/Files.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t kEntryCap = 64 * 1024;

std::string nameInEntry(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (inEntry && line.rfind("Name=", 0) == 0) return line.substr(5);
    }
    return {};
}

void removeAll(std::string& text, const std::string& piece) {
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) text.erase(at, piece.size());
}

}  // namespace

std::string appDisplayName(const std::string& entry) {
    // Only a bare file name can name a desktop entry; a site or anything with a path is shown as is.
    if (entry.empty() || entry.front() == '.' || entry.find('/') != std::string::npos) return entry;
    const bool hasSuffix = entry.size() > 8 && entry.ends_with(".desktop");
    const std::string file = hasSuffix ? entry : entry + ".desktop";
    for (const auto& folder : DesktopOpener::standardFolders()) {
        try {
            std::string name = nameInEntry(platform::files::readFileNoFollow(folder / file, kEntryCap));
            if (name.empty()) continue;
            removeAll(name, ".app");
            return name;
        } catch (const std::exception&) {
            // Not installed there: try the next folder.
        }
    }
    return entry;
}

}  // namespace kettlemoor
