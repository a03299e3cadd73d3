// App/SettingsFile holds the settings file: export, checks, staging, install, hand-off.
#include "Kettlemoor/App/SettingsFile/SetupExport.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <system_error>

#include "Kettlemoor/Services/Apps/AppInfo.hpp"
#include "Platform/Files.hpp"
#include "Platform/PropertyList.hpp"

namespace kettlemoor::SetupFile {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& parts) {
    std::string path;
    for (const auto& part : parts) {
        if (!path.empty()) path += '/';
        path += part;
    }
    return path;
}

// Works with collect in mutual recursion: this lists a folder and collect decides what each child
// is. A folder that is too deep or cannot be listed counts as one skipped item, whatever it holds.
void collectFolder(const fs::path& path, const std::vector<std::string>& parts, Gather& gather) {
    if (parts.size() > maxDepth - 1) {  // its files would lie deeper than an entry may
        ++gather.skipped;
        return;
    }
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    if (error) {
        ++gather.skipped;
        return;
    }
    // Directory order is unspecified; sorting makes the walk the same on each run.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const auto composedName = composed(name);
        if (!composedName) {
            ++gather.skipped;
            continue;
        }
        auto childParts = parts;
        childParts.push_back(*composedName);
        // The disk is read by the name as found, while the entry path uses the composed form,
        // since the two may differ in bytes.
        collect(path / name, childParts, gather);
        if (gather.over) return;
    }
}

// A file that fails a check or cannot be read is skipped and collection goes on, but passing the
// total or entry limit sets over, which makes exportTo give up. With a limit of 100 and 90
// counted, a file of 10 is accepted and one of 11 sets over.
void collectFile(const fs::path& path, const std::vector<std::string>& parts, std::int64_t size, Gather& gather) {
    const auto checked = components(joined(parts));
    // take comes last, so a file that is too large or has an unusable path does not claim a name.
    if (size <= maxFileBytes && checked && gather.names.take(*checked)) {
        gather.bytes += size;
        if (gather.bytes > gather.limit || gather.files.size() >= maxEntries) {
            gather.over = true;
            return;
        }
        // The limit is given again because the file may have grown since its size was taken.
        if (auto bytes = readFile(path, maxFileBytes)) {
            gather.files.insert_or_assign(joined(parts), Value(std::move(*bytes)));
            return;
        }
    }
    ++gather.skipped;
}

// Takes the pictures the picture settings point to into the files as Pictures/<n>.<extension>,
// numbered across all the settings, and points the settings at them.
int gatherPictures(Settings& settings, Value::Dictionary& files) {
    int counter = 0, leftOut = 0;
    std::int64_t total = 0;
    // Returns the new entry name for one picture, or nothing when it is left out. The extension
    // comes from the bytes, not from the file name. Only accepted pictures add to total, so after
    // one that is too big a smaller one can still fit.
    const PathMap takePicture = [&](const std::string& imagePath) -> std::optional<std::string> {
        auto bytes = fs::path(imagePath).is_absolute() ? readFile(imagePath, maxPictureBytes) : std::nullopt;
        const auto size = bytes ? static_cast<std::int64_t>(bytes->size()) : 0;
        const auto extension = bytes ? imageExtension(*bytes) : std::nullopt;
        if (!bytes || total + size > maxPicturesBytes || !extension) {
            ++leftOut;
            return std::nullopt;
        }
        const std::string name = std::string(picturesFolder) + "/" + std::to_string(++counter) + "." + *extension;
        if (!components(name)) {
            ++leftOut;
            return std::nullopt;
        }
        total += size;
        files.insert_or_assign(name, Value(std::move(*bytes)));
        return name;
    };
    for (const auto key : pictureKeys) {
        const auto setting = settings.find(key);
        if (setting == settings.end() || !setting->second.is<Value::Data>()) continue;
        if (auto rewritten = mapPictures(*setting->second.get<Value::Data>(), takePicture)) {
            setting->second = Value(std::move(*rewritten));
        } else {
            // Without a rewritten value the setting would still hold this computer's paths, so it
            // is removed. The loop runs over pictureKeys, so erasing here does not disturb it.
            settings.erase(setting);
        }
    }
    return leftOut;
}

}  // namespace

Settings snapshot(const platform::SettingsStore& defaults) {
    Settings settings;
    for (const auto& [key, kind] : keys()) {
        if (auto value = defaults.value(key); value && valid(*value, kind)) settings.emplace(key, std::move(*value));
    }
    return settings;
}

void collect(const fs::path& path, const std::vector<std::string>& parts, Gather& gather) {
    if (gather.over) return;
    struct stat info {};
    // A missing path is not counted as skipped, so an export without one of the folders still
    // succeeds. lstat describes a link itself, which sends it to the last branch.
    if (::lstat(path.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) {
        collectFolder(path, parts, gather);
    } else if (S_ISREG(info.st_mode)) {
        collectFile(path, parts, info.st_size, gather);
    } else {
        ++gather.skipped;  // a link, a device, a socket
    }
}

ExportResult exportTo(const fs::path& file, const platform::SettingsStore& defaults, const Dirs& dirs, double now,
                      std::int64_t limit) {
    Settings settings = snapshot(defaults);
    Gather gather(limit);
    collect(dirs.packs(), {std::string(packsFolder)}, gather);
    collect(dirs.characters(), {std::string(charactersFolder)}, gather);
    // Must come before the pictures: once over is set, the gathered files are incomplete.
    if (gather.over) throw tooBig();
    const int picturesLeftOut = gatherPictures(settings, gather.files);

    std::vector<std::string> paths;
    for (const auto& [path, bytes] : gather.files) paths.push_back(path);
    // The counts are taken before settings and files are moved into root below. Picture settings
    // that were removed are no longer in the number.
    ExportResult result{count(paths, packsFolder), count(paths, charactersFolder), static_cast<int>(settings.size()),
                        gather.skipped, picturesLeftOut};
    // Checked again because pictures were added after collectFile applied the entry limit.
    if (gather.files.size() > maxEntries) throw tooBig();

    Value::Dictionary root;
    root.emplace("format", Value(formatVersion));
    root.emplace("app", Value(AppInfo::version()));  // the writer's version; informative only
    root.emplace("created", Value(Value::Date{now}));
    root.emplace("settings", Value(std::move(settings)));
    root.emplace("files", Value(std::move(gather.files)));
    const auto bytes = platform::PropertyList::write(Value(std::move(root)));
    // gather.bytes left out the pictures, the settings and the format's own overhead, so the
    // finished size is tested too, before anything is written to file.
    if (static_cast<std::int64_t>(bytes.size()) > limit) throw tooBig();
    platform::files::writeFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644);
    return result;
}

}  // namespace kettlemoor::SetupFile
