/*
 * Replaces the installed folders and settings with those of a staged file and keeps a way back.
 * install works in a fixed order: a trial of the settings in memory, a backup, the folder swap,
 * the pruning of old backups and last the writing of the settings, so a failure up to the swap
 * leaves the store as it was. swapIn undoes its own moves when one fails. importStaged and
 * importFiles use the same swap without a settings store and hand the settings back to their
 * caller.
 */
#include "Kettlemoor/App/SettingsFile/SetupInstall.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

#include "Kettlemoor/App/SettingsFile/SetupExport.hpp"
#include "Kettlemoor/App/SettingsFile/SetupRoom.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "Platform/SetAside.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor::SetupFile {
namespace {

namespace fs = std::filesystem;

constexpr double screenMargin = 160;
constexpr std::size_t backupsKept = 3;
// The buddy's switch is turned on by the first run's defaults, which run once, and reads off when
// absent: a file that never held it would switch the buddy off for good, so it stays as it is.
constexpr std::string_view keptWhenAbsent = "cursorBuddy";

// Looks at the entry itself, so a symbolic link counts as present even when its target is gone.
bool isPresent(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// Staged::discard throws, and a throw here would take the place of the error install is about to
// report.
void discardQuietly(const Staged& staged) { removeQuietly(staged.temp); }

// The name lacks the backup extension, so backups() does not list the folder; prune removes it
// together with its backup.
fs::path leftoverFolder(const fs::path& backup) { return backup.parent_path() / (backup.stem().string() + " 남은 파일"); }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before. The first day of 1970 becomes year 1969, era 4, year of era 369, day of
    // year 306 and day of era 135080, and 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2;
    // Integer division rounds towards zero, so a negative year is shifted first: -1 gives (-1 -
    // 399) / 400 = -1, and a year of era of 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The moment of a backup name without its extension, "yyyy-MM-dd HH.mm.ss ±hhmm".
std::optional<double> backupMoment(std::string_view name) {
    // Length and characters are matched before a number is read, so the fixed positions below
    // hold: the sign at 20, the offset's hours at 21 and its minutes at 23.
    constexpr std::string_view shape = "dddd-dd-dd dd.dd.dd sdddd";
    if (name.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = name[i];
        const bool fits = shape[i] == 'd' ? (c >= '0' && c <= '9') : shape[i] == 's' ? (c == '+' || c == '-') : c == shape[i];
        if (!fits) return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (name[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // The name holds local time, so the offset is subtracted to reach UTC: 09.00.00 +0900 on the
    // first day of 1970 gives 32400 - 32400 = 0.
    const int offset = (number(21, 2) * 60 + number(23, 2)) * 60 * (name[20] == '-' ? -1 : 1);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second - offset);
}

// Keeps the newest backups, always counting the one this install made among them.
void prune(const fs::path& folder, const fs::path& made) {
    auto others = backups(folder);
    // The new backup leaves the list before the counting: with the clock set back it could sort as
    // the oldest and be deleted.
    std::erase(others, made);
    if (others.size() < backupsKept) return;
    // Two others stay beside the new one. Of five, indexes 0 to 2 go, the oldest ones, because 2 +
    // 2 < 5 while 3 + 2 is not.
    for (std::size_t i = 0; i + (backupsKept - 1) < others.size(); ++i) {
        std::error_code ignored;
        fs::remove(others[i], ignored);
        removeQuietly(leftoverFolder(others[i]));
    }
}

// The setting with each slot's picture named where it lies once installed (placedIn); a picture
// counts only where it lies now (lookIn), a regular file.
std::optional<Value::Data> installedPictures(const Value::Data& setting, const fs::path& lookIn,
                                             const fs::path& placedIn) {
    return mapPictures(setting, [&](const std::string& name) -> std::optional<std::string> {
        const auto parts = components(name);
        if (!parts || parts->size() != 2 || parts->front() != picturesFolder) return std::nullopt;
        struct stat info {};
        // lstat does not follow links, so a link in the pictures folder is no picture. An empty
        // answer makes mapPictures take the path out of its slot.
        if (::lstat((lookIn / parts->back()).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        return (placedIn / parts->back()).string();
    });
}

// Writes the staged settings into defaults as the install leaves them, the pictures found in
// picturesNow.
void writeSettings(const Staged& staged, platform::SettingsStore& defaults, const Dirs& dirs,
                   std::span<const Rect> screens, const fs::path& picturesNow) {
    Settings settings = staged.settings;
    for (const auto key : pictureKeys) {
        const auto setting = settings.find(key);
        if (setting == settings.end() || !setting->second.is<Value::Data>()) continue;
        // Data that mapPictures cannot read drops the whole setting, which the next loop then
        // treats as absent from the file.
        if (auto rewritten = installedPictures(*setting->second.get<Value::Data>(), picturesNow, dirs.pictures())) {
            setting->second = Value(std::move(*rewritten));
        } else {
            settings.erase(setting);
        }
    }
    // The import replaces rather than merges: a listed key the file lacks is removed from the
    // store, with the one exception kept above.
    for (const auto& [key, kind] : keys()) {
        if (const auto value = settings.find(key); value != settings.end()) {
            defaults.set(key, value->second);
        } else if (key != keptWhenAbsent) {
            defaults.remove(key);
        }
    }
    // Half a position is of no use, so both values are stored or both removed. The point may come
    // from a computer with other screens, hence the clamp.
    const auto x = defaults.number("weatherX"), y = defaults.number("weatherY");
    if (x && y) {
        const Point placed = clamp({*x, *y}, screens);
        defaults.set("weatherX", placed.x);
        defaults.set("weatherY", placed.y);
    } else {
        defaults.remove("weatherX");
        defaults.remove("weatherY");
    }
    // checkRoom's trial store gets this flag too, so it is part of the measured size.
    defaults.set("setupImportedHello", true);
}

Settings contents(const platform::SettingsStore& store) {
    Settings all;
    for (const auto& key : store.keys()) {
        if (auto value = store.value(key)) all.emplace(key, std::move(*value));
    }
    return all;
}

}  // namespace

void renameFolder(const fs::path& from, const fs::path& to) { fs::rename(from, to); }

bool Rect::contains(Point point) const {
    // The right and top edges lie outside, so two screens side by side don't both hold their
    // shared edge: with x 0 and width 1440, a point at 1440 is out.
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

fs::path swapIn(const Staged& staged, const Dirs& dirs, const FolderMove& move) {
    // Inside the root, so that moving a folder here is a rename on one file system.
    const fs::path aside = dirs.root / (".replaced-" + platform::newUUID());
    fs::create_directories(aside);
    struct Moved {
        fs::path dest, old;
    };
    std::vector<Moved> moved;
    std::vector<fs::path> placed;
    try {
        for (const auto name : folders) {
            const fs::path installed = dirs.root / name;
            if (isPresent(installed)) {
                move(installed, aside / name);
                // Recorded after the move has succeeded, so the rollback touches just what really
                // moved.
                moved.push_back({installed, aside / name});
            }
            // A folder the file did not bring is not recreated: the old one has gone aside and
            // nothing takes its place.
            if (isPresent(staged.temp / name)) {
                move(staged.temp / name, installed);
                placed.push_back(installed);
            }
        }
        return aside;
    } catch (const std::exception&) {
        // The new folders go first, since a move needs a free destination. They came out of the
        // staging folder, so after a failure the staged file can't be installed again.
        for (const auto& folder : placed) removeQuietly(folder);
        bool restored = true;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            try {
                move(it->old, it->dest);
            } catch (const std::exception&) {
                restored = false;
            }
        }
        // When a folder could not be moved back, aside still holds the user's own copy and has to
        // stay.
        if (restored) removeQuietly(aside);
        throw SwapFailed(restored);
    }
}

std::string backupName(double now) {
    const auto seconds = static_cast<std::time_t>(std::floor(now));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S %z", &local);
    return std::string(text) + "." + std::string(ext);
}

std::vector<fs::path> backups(const fs::path& folder) {
    const std::string ending = "." + std::string(ext);
    std::vector<std::pair<double, fs::path>> found;
    std::error_code error;
    // A folder that is missing or can't be read ends the loop through error, and the list stays
    // empty or short.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.ends_with(ending)) continue;
        // A file whose name holds no valid moment is left out, so prune does not delete it.
        if (const auto moment = backupMoment(std::string_view(name).substr(0, name.size() - ending.size()))) {
            found.emplace_back(*moment, it->path());
        }
    }
    // Sorted by moment, not by name: 09.00.00 +0900 is 00:00 UTC and so older than 01.00.00 +0000
    // of the same day, though its name sorts later.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<fs::path> result;
    for (auto& [moment, path] : found) result.push_back(std::move(path));
    return result;
}

void checkRoom(const Staged& staged, const platform::SettingsStore& defaults, const Dirs& dirs,
               std::span<const Rect> screens) {
    // Writes into a copy in memory through the same writeSettings as the real install, so what is
    // measured is what would be stored. The pictures are still in the staging folder, but the
    // paths written are the installed ones, whose length counts.
    platform::MemorySettingsStore after(contents(defaults));
    writeSettings(staged, after, dirs, screens, staged.temp / picturesFolder);
    const auto room = defaults.room(contents(after));
    if (room && room->needed > room->most) throw settingsTooBig(staged.settings, *room);
}

Point clamp(Point point, std::span<const Rect> screens) {
    if (screens.empty()) return point;
    for (const auto& screen : screens) {
        if (screen.contains(point)) return point;
    }
    const Rect& first = screens.front();
    const double maxX = first.x + first.width, maxY = first.y + first.height;
    // With a first screen of 1440 by 900 at the origin, (2000, -50) becomes (1280, 0). The inner
    // max keeps a screen narrower than the margin from pushing the point past its left or bottom
    // edge. A point already on a screen was returned above, even inside the margin.
    return {std::min(std::max(point.x, first.x), std::max(first.x, maxX - screenMargin)),
            std::min(std::max(point.y, first.y), std::max(first.y, maxY - screenMargin))};
}

fs::path install(const Staged& staged, platform::SettingsStore& defaults, const Dirs& dirs,
                 std::span<const Rect> screens, double now, const FolderMove& move) {
    try {
        checkRoom(staged, defaults, dirs, screens);
    } catch (...) {
        discardQuietly(staged);
        throw;
    }
    fs::create_directories(dirs.backups());
    // A second import within the same second finds its name taken, so the name moves on by a
    // second until it is free.
    double moment = now;
    fs::path backup = dirs.backups() / backupName(moment);
    while (isPresent(backup)) backup = dirs.backups() / backupName(moment += 1);

    ExportResult saved;
    try {
        // Has to come before the swap, while the old folders and settings are still in place.
        saved = exportTo(backup, defaults, dirs, now, maxBytes);
    } catch (const std::exception& error) {
        discardQuietly(staged);
        throw Problem(tessel::L("지금 상태를 백업하지 못해서 가져오지 않았어요.") + "\n" + error.what());
    }

    fs::path aside;
    try {
        aside = swapIn(staged, dirs, move);
    } catch (const SwapFailed& failure) {
        discardQuietly(staged);
        throw Problem(failure.restored
                          ? tessel::L("중간에 멈춰서 원래대로 돌려 놨어요. 이 컴퓨터의 설정은 그대로예요.")
                          : tessel::L("중간에 멈췄어요. 설정 > 가져오기 전 백업 보기에서 가장 최근 백업을 열면 되돌아가요."));
    } catch (...) {
        discardQuietly(staged);
        throw;
    }

    // What the backup could not hold survives beside it.
    if (saved.skipped == 0 && saved.picturesLeftOut == 0) {
        removeQuietly(aside);
    } else {
        // Renamed rather than deleted, because it may hold the one copy of what was skipped. If
        // the rename fails, the folder stays in the root under its old name.
        std::error_code ignored;
        fs::rename(aside, leftoverFolder(backup), ignored);
    }
    prune(dirs.backups(), backup);
    // Comes after the swap because the pictures are now looked up in their installed place; before
    // it, writeSettings would miss them and drop their paths.
    writeSettings(staged, defaults, dirs, screens, dirs.pictures());
    discardQuietly(staged);
    return backup;
}

ImportedFiles importStaged(const Staged& staged, const fs::path& root) {
    fs::create_directories(root);
    const Dirs dirs{root};
    // A failed swap reaches the caller as SwapFailed, not as a Problem with a text as in install.
    // Discarding the staging folder is left to the caller.
    const fs::path aside = swapIn(staged, dirs);
    std::error_code error;
    fs::create_directories(dirs.backups(), error);
    if (error || !platform::files::moveAside(aside, dirs.backups() / "before-import")) removeQuietly(aside);
    return {staged.packs, staged.characters, staged.settings};
}

ImportedFiles importFiles(const fs::path& file, const fs::path& root) {
    fs::create_directories(root);  // the file is staged inside it
    // Outside the try because a refused file leaves no staging folder to remove.
    const Staged staged = inspect(file, maxBytes, root);
    try {
        auto imported = importStaged(staged, root);
        discardQuietly(staged);
        return imported;
    } catch (...) {
        discardQuietly(staged);
        throw;
    }
}

}  // namespace kettlemoor::SetupFile
