#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Desktop/Sound/AudioPlayer.hpp"
#include "Kettlemoor/App/Buddy/Reaction.hpp"
#include "Platform/Clock.hpp"

namespace kettlemoor {

// The short cries of the desktop characters: the character's own sound files when its folder has
// some, else a synthesised chirp, bark or meow whose pitch follows from the character's id, so
// each character keeps its own voice. Off unless the user turns cries on; rate-limited over all
// characters together and per character. Main thread only.
class FriendCry {
public:
    enum class Kind { normal, dizzy, sulk, hop };
    // The cry a desktop character gives with a reaction.
    static Kind of(Reaction reaction);

    struct Voice {
        enum class Type { chirp, bark, meow };
        Type type = Type::chirp;
        double pitch = 0;  // hertz, for a chirp
        friend bool operator==(const Voice&, const Voice&) = default;
    };

    struct Source {
        Voice voice;
        std::optional<std::filesystem::path> folder;  // the character's own sounds
    };

    // At most six cries start within any one second, and a key does not cry again until its
    // last cry has ended.
    struct Limiter {
        std::vector<double> starts;
        std::map<std::string, double> busyUntil;
        bool allow(const std::string& key, double now, double length);
    };

    static constexpr std::size_t maxFiles = 10;
    static constexpr std::uintmax_t maxFileBytes = 2'097'152;
    static constexpr double maxFileSeconds = 3;
    static constexpr int sampleRate = 22050;

    // The 32-bit FNV-1a hash of the UTF-8 bytes.
    static std::uint32_t hash(std::string_view text);
    // 520 to 1,100 Hz, the same on every launch for the same key.
    static double pitch(std::string_view key);
    // A synthesised cry as WAV bytes.
    static std::vector<std::uint8_t> make(Voice voice, Kind kind, int variant);
    // A pack id is used as a folder name only when it is one plain name: letters, digits, '.',
    // '_' and '-', and not "." or "..".
    static bool safeFolderName(std::string_view id);

    struct Environment {
        const platform::Clock& clock;
        std::function<bool()> criesOn;    // the cursor buddy's cry switch
        std::function<double()> volume;   // 0 to 1
        std::function<bool()> soundsOn;   // the desktop friends' sounds switch
        std::function<bool()> muted;      // the speech service's mute
        std::function<Source(const std::optional<std::string>& character)> source;
        std::function<std::unique_ptr<desktop::AudioPlayer>(const std::vector<std::uint8_t>& wav)> playBytes;
        std::function<std::unique_ptr<desktop::AudioPlayer>(const std::filesystem::path& file)> playFile;
        std::function<double()> random;   // uniform in [0, 1)
        // The folders that hold sound folders; clear() deletes nothing outside them.
        std::vector<std::filesystem::path> soundRoots;
    };
    explicit FriendCry(Environment environment);
    static FriendCry& shared();

    // friendKey names the crying character (its cries never overlap); character: its id, or none
    // for the character the program shows; preview sounds while cries are switched off.
    void play(Kind kind, const std::string& friendKey, const std::optional<std::string>& character = {},
              bool preview = false);

    // The accepted sound files of a folder: at most ten, in name order.
    std::vector<std::filesystem::path> files(const std::filesystem::path& folder);
    // Copies the accepted files into the folder (up to ten in all) and answers how many it holds
    // after. A file already there of the same name is replaced only once its copy is complete.
    std::size_t add(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& folder);
    // Deletes a sounds folder (one under the sound roots, named "sounds") with what it holds,
    // never through a link on the way to it.
    void clear(const std::filesystem::path& folder);

    const Limiter& limiter() const { return limiter_; }

    // The sounds folder of a catalogue character that came from a pack folder, under the user's
    // Packs folder (also for a shipped pack); none for any other id.
    static std::optional<std::filesystem::path> packFolder(const std::string& id);
    // The program's own choice of voice and folder, by the settings.
    static Source systemSource(const std::optional<std::string>& character);

private:
    struct Checked {
        std::filesystem::path file;
        std::unique_ptr<desktop::AudioPlayer> player;
    };
    std::vector<Checked> checked(const std::filesystem::path& folder);
    std::unique_ptr<desktop::AudioPlayer> player(const std::filesystem::path& file);
    const std::vector<std::unique_ptr<desktop::AudioPlayer>>& ownPlayers(const std::optional<std::filesystem::path>& folder);

    Environment env_;
    Limiter limiter_;
    std::map<std::string, std::unique_ptr<desktop::AudioPlayer>> made_;
    std::map<std::filesystem::path, std::vector<std::unique_ptr<desktop::AudioPlayer>>> own_;
};

}  // namespace kettlemoor
