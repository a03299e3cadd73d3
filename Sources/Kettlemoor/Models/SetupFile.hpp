#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Settings/SettingsValue.hpp"

// The settings file that carries a user's setup from one machine to another: a binary property
// list with the root keys "format", "app", "created", "settings" and "files". This header holds
// its constants, the rules every value and every file entry must pass, and its errors.
namespace kettlemoor::SetupFile {

// The file's extension, without the dot.
inline constexpr std::string_view ext = "bramblewick";

// Raised by the settings import once it has installed the imported settings in the user's own
// domain, before it offers the relaunch; nothing lowers it. From then on the user's domain drops
// every write, so the running program cannot overwrite the imported settings.
inline std::atomic<bool> replaced{false};

inline constexpr std::int64_t formatVersion = 2;
inline constexpr std::int64_t maxBytes = 314'572'800;       // a whole file, and all an export collects
inline constexpr std::size_t maxEntries = 5'000;            // file entries in one file
inline constexpr std::int64_t maxFileBytes = 52'428'800;    // one file entry
inline constexpr std::size_t maxDepth = 8;                  // path components of an entry
inline constexpr std::int64_t maxPictureBytes = 20'971'520;
inline constexpr std::int64_t maxPicturesBytes = 104'857'600;
inline constexpr std::size_t maxSettingBytes = 1'048'576;   // one setting value
inline constexpr int weatherScaleCount = 7;

inline constexpr std::array<std::string_view, 3> folders = {"Packs", "Characters", "Pictures"};
inline constexpr std::string_view packsFolder = folders[0];
inline constexpr std::string_view charactersFolder = folders[1];
inline constexpr std::string_view picturesFolder = folders[2];
// Settings whose JSON value names pictures in "slots"[i]."imagePath".
inline constexpr std::array<std::string_view, 2> pictureKeys = {"hangingFriends", "meadowFriends"};

using Value = platform::SettingsValue;
using Settings = platform::SettingsValue::Dictionary;
using Bytes = std::vector<std::uint8_t>;

// The allowed values of "assistant.calendarLeads", minutes before an event.
const std::vector<std::vector<std::int64_t>>& calendarLeadPresets();

// The kind of value a setting holds.
enum class Kind { boolean, string, number, data, ints, stringMap };

// The 68 settings the file carries, each with its kind.
const std::map<std::string, Kind, std::less<>>& keys();

// A refusal or failure whose what() is the text shown to the user.
struct Problem : std::runtime_error {
    using std::runtime_error::runtime_error;
};
Problem bad();
Problem notAllowed();
Problem tooBig();
Problem fromNewerProgram();
Problem couldNotProcess();

// An interrupted folder swap; restored is true when every folder is back where it was.
struct SwapFailed : std::runtime_error {
    explicit SwapFailed(bool restored);
    bool restored;
};

// Where the carried folders live.
struct Dirs {
    std::filesystem::path root;

    std::filesystem::path packs() const { return root / packsFolder; }
    std::filesystem::path characters() const { return root / charactersFolder; }
    std::filesystem::path pictures() const { return root / picturesFolder; }
    std::filesystem::path backups() const { return root / "Backups"; }

    // The program's own data folder.
    static Dirs app();
};

// Value rules.
bool valid(const Value& value, Kind kind);
bool sane(std::string_view key, const Value& value);
// Every number, at any depth, is finite with a magnitude of at most 10^12.
bool tame(const nlohmann::json& json);
// The entries whose key is in the table and whose value has the key's kind and is sane.
Settings filter(const Settings& settings);

// Path rules: the components of an entry path, or none when the path is not allowed.
std::optional<std::vector<std::string>> components(std::string_view path);

// Names that must stay distinct on a file system that ignores case.
class Names {
public:
    // The name key of a run of components: joined with "/", case folded without a locale,
    // brought into composed form.
    static std::string fold(std::span<const std::string> components);
    // Registers a file path; false when it clashes with a file or folder taken before.
    bool take(std::span<const std::string> components);

private:
    std::set<std::string, std::less<>> files_;
    std::set<std::string, std::less<>> dirs_;
};

// The number of distinct <folder>/<name> subfolders holding files among the paths.
int count(std::span<const std::string> paths, std::string_view folder);

// Reads one of the user's files: the last component must be a regular file, not a link, with
// exactly one hard link and at most limit bytes. Any failure answers none.
std::optional<Bytes> readFile(const std::filesystem::path& path, std::int64_t limit);

// The file extension of the picture the bytes hold ("png", "jpg", "gif", "bmp"), or none when
// they hold no picture this program can show.
std::optional<std::string> imageExtension(std::span<const std::uint8_t> bytes);

// Rewrites the "imagePath" of each slot of a picture setting with mapPath; a path it does not
// map is removed from its slot. None when the bytes are not such a JSON object.
using PathMap = std::function<std::optional<std::string>(const std::string&)>;
std::optional<Bytes> mapPictures(std::span<const std::uint8_t> bytes, const PathMap& mapPath);

// The text in Unicode composed form, or none when it is not UTF-8.
std::optional<std::string> composed(std::string_view utf8);

}  // namespace kettlemoor::SetupFile
