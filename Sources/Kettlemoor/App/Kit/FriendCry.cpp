/*
 * Plays short cries for desktop characters, from sound files or from a built-in synthesiser. A cry
 * passes the switches and the volume, then gets a voice and folder from the environment, then a
 * player from one of two caches, and last the rate limiter, which records it only if it will
 * sound. Files pass the same checks whether they are listed, added or played. Adding or clearing
 * sounds empties the cache of file players, so the next cry reads the folder again.
 */
#include "Kettlemoor/App/Kit/FriendCry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Kettlemoor/App/Kit/ChimeSound.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CharacterFolders.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"

namespace kettlemoor {

// Reactions not listed here give the normal cry.
FriendCry::Kind FriendCry::of(Reaction reaction) {
    switch (reaction) {
        case Reaction::jump:
        case Reaction::spin:
        case Reaction::party: return Kind::hop;
        case Reaction::dizzy: return Kind::dizzy;
        case Reaction::pout: return Kind::sulk;
        default: return Kind::normal;
    }
}

namespace fs = std::filesystem;
namespace {

constexpr double kPi = std::numbers::pi;
const std::set<std::string> kExtensions{"wav", "m4a", "mp3", "aiff", "aif", "caf"};

// symlink_status looks at the entry itself, so a link to a folder answers false, as does a missing
// path.
bool isRealDirectory(const fs::path& folder) {
    std::error_code error;
    return fs::symlink_status(folder, error).type() == fs::file_type::directory;
}

// "Woof.WAV" gives "wav". The characters pass as unsigned char because tolower is undefined for
// negative values.
std::string lowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace

// A refused cry leaves no start time or busy entry, so asking repeatedly does not extend the wait.
// With six starts from 0.0 to 0.5, a seventh at 0.9 is refused; at 1.0 the first start has expired
// and a cry may begin.
bool FriendCry::Limiter::allow(const std::string& key, double now, double length) {
    std::erase_if(starts, [now](double t) { return now - t >= 1; });
    // Ended entries no longer block anything, so they are dropped only once the map has grown past
    // 64 keys.
    if (busyUntil.size() > 64) std::erase_if(busyUntil, [now](const auto& entry) { return !(entry.second > now); });
    if (starts.size() > 5) return false;
    if (auto found = busyUntil.find(key); found != busyUntil.end() && now < found->second) return false;
    starts.push_back(now);
    busyUntil[key] = now + length;
    return true;
}

std::uint32_t FriendCry::hash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    // Bytes are read as unsigned, so values above 127 do not spread sign bits into the hash. The
    // multiplication is meant to wrap at 32 bits.
    for (unsigned char byte : text) {
        h ^= byte;
        h *= 16777619u;
    }
    return h;
}

// The remainder runs from 0 to 580, which gives 520 to 1100. std::hash would not do here, as its
// values may differ between runs.
double FriendCry::pitch(std::string_view key) { return double(hash(key) % 581 + 520); }

// Each voice sets the overtones and each kind sets the length, a pitch contour and a loudness
// curve over t from 0 to 1. The loop then adds up the overtones sample by sample. The same
// arguments give the same bytes, which lets play() cache the result.
std::vector<std::uint8_t> FriendCry::make(Voice voice, Kind kind, int variant) {
    static constexpr std::array<double, 3> variantFactor{1.0, 1.06, 0.94};
    // Only a chirp uses voice.pitch; bark and meow have fixed bases. The double remainder keeps
    // the index in 0 to 2 for negative variants too: -1 becomes 2, the factor 0.94.
    const double base = (voice.type == Voice::Type::chirp ? voice.pitch
                         : voice.type == Voice::Type::bark ? 480.0
                                                           : 620.0) *
                        variantFactor[std::size_t(((variant % 3) + 3) % 3)];
    std::vector<double> harmonics;
    switch (voice.type) {
        case Voice::Type::chirp: harmonics = {1.0, 0.25}; break;
        case Voice::Type::meow: harmonics = {1.0, 0.5, 0.25}; break;
        case Voice::Type::bark: harmonics = {1.0, 0.7, 0.45, 0.3}; break;
    }
    // Dividing by this sum later keeps the mix within -1 to 1; for a bark it is 2.45.
    double total = 0;
    for (double a : harmonics) total += a;

    // Zero at the start and falling to zero at the end, so the cry does not click. The sine is not
    // negative in this range, so pow gets a valid base.
    auto envelope = [](double t) { return std::pow(std::sin(kPi * t), 0.7); };
    int n = 0;
    std::function<double(double)> contour;
    std::function<double(double)> loudness = envelope;
    switch (kind) {
        case Kind::normal:
            switch (voice.type) {
                case Voice::Type::chirp:
                    // n counts samples: 4410 at 22050 per second last 0.2 s.
                    n = 4410;
                    contour = [](double t) { return 1 + 0.6 * std::sin(kPi * t / 2); };
                    break;
                case Voice::Type::bark: {
                    n = 5733;
                    // Two woofs, each followed by a short silence.
                    auto u = [](double t) { return t < 0.5 ? 2 * t : 2 * t - 1; };
                    contour = [u](double t) { return 1.25 - 0.45 * u(t); };
                    loudness = [u](double t) {
                        // v reaches 1 at u = 0.8, so each woof sounds for the first 80 percent of
                        // its half and is silent for the rest.
                        const double v = u(t) / 0.8;
                        return v < 1 ? std::sqrt(std::sin(kPi * v)) : 0.0;
                    };
                    break;
                }
                case Voice::Type::meow:
                    n = 9261;
                    contour = [](double t) {
                        // The pitch climbs from 1 to 1.4 at t = 0.4, then falls towards 0.85. Both
                        // branches give 1.4 where they meet, so there is no jump.
                        return (1 + 0.03 * std::sin(15.833626974092557 * t)) *
                               (t < 0.4 ? 1 + t : 1.4 - 0.55 * (t - 0.4) / 0.6);
                    };
                    break;
            }
            break;
        case Kind::dizzy:
            n = 9922;
            // Sinks from 1.15 towards 0.7 while wavering by 8 percent, five times over the cry.
            contour = [](double t) { return (1 + 0.08 * std::sin(10 * kPi * t)) * (1.15 - 0.45 * t); };
            break;
        case Kind::sulk:
            n = 3528;
            contour = [](double t) { return 0.72 - 0.12 * t; };
            break;
        case Kind::hop:
            n = 6615;
            // Rises from 0.8 towards 1.5, faster near the end.
            contour = [](double t) { return 0.8 + 0.7 * t * t; };
            break;
    }

    std::vector<std::uint8_t> samples;
    samples.reserve(std::size_t(n) * 2);
    double phase = 0;
    for (int j = 0; j < n; ++j) {
        const double t = double(j) / n;
        // The phase is summed step by step because the pitch changes with each sample; computing
        // it from t and the current pitch alone would make the wave jump.
        phase += contour(t) * base * 2 * kPi / sampleRate;
        double s = 0;
        for (std::size_t k = 0; k < harmonics.size(); ++k) s += harmonics[k] * std::sin(double(k + 1) * phase);
        s = s / total * loudness(t);
        // Staying within 26000 leaves room below the 16-bit limit of 32767, so the conversion
        // cannot overflow.
        const auto sample = std::int16_t(std::trunc(std::clamp(26000 * s, -26000.0, 26000.0)));
        const auto bits = std::uint16_t(sample);
        // Low byte first, as WAV expects: -2 is 0xFFFE and is stored as FE, FF.
        samples.push_back(std::uint8_t(bits));
        samples.push_back(std::uint8_t(bits >> 8));
    }
    return ChimeSound::wav(samples, sampleRate);
}

// With no slash allowed, an accepted id names a direct child of the packs folder; "a/b" is
// refused.
bool FriendCry::safeFolderName(std::string_view id) {
    if (id.empty() || id == "." || id == "..") return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

FriendCry::FriendCry(Environment environment) : env_(std::move(environment)) {}

// Built on the first call. The functions read the settings when a cry is asked for, so a changed
// switch or volume counts from the next cry on.
FriendCry& FriendCry::shared() {
    static FriendCry cries({
        platform::SystemClock::shared(),
        [] { return MotionStore::shared().buddyCry.get(); },
        [] { return std::clamp(MotionStore::shared().buddyCryVolume.get(), 0.0, 1.0); },
        [] { return AppSettings::shared().friendSounds.get(); },
        [] { return SpeechBubbleCenter::shared().isMuted(); },
        systemSource,
        ChimeSound::systemPlayers(),
        [](const fs::path& file) -> std::unique_ptr<desktop::AudioPlayer> {
            // A file that cannot be decoded gives null, which player() treats as refused.
            auto pcm = desktop::decodeSoundFile(file, maxFileSeconds);
            return pcm ? desktop::makeAudioPlayer(std::move(*pcm)) : nullptr;
        },
        [] {
            static std::mt19937 random{std::random_device{}()};
            return std::uniform_real_distribution<double>(0, 1)(random);
        },
        {CharacterFolders::packs(), CharacterFolders::characters()},
    });
    return cries;
}

std::optional<fs::path> FriendCry::packFolder(const std::string& id) {
    const auto character = OriginalCatalog::character(id);
    // dynamic_cast of a null pointer gives null, so an unknown id ends here together with
    // characters that are not packs.
    if (!dynamic_cast<const CharacterPack*>(character.get()) || !safeFolderName(id)) return std::nullopt;
    return CharacterFolders::packs() / id / "sounds";
}

FriendCry::Source FriendCry::systemSource(const std::optional<std::string>& character) {
    using Type = Voice::Type;
    // A given id chirps at its own pitch, whatever character the settings show.
    if (character) return {{Type::chirp, pitch(*character)}, packFolder(*character)};
    const AppSettings& settings = AppSettings::shared();
    switch (settings.shownCharacter()) {
        case tessel::SpriteCharacter::dog: return {{Type::bark, 0}, std::nullopt};
        case tessel::SpriteCharacter::cat: return {{Type::meow, 0}, std::nullopt};
        case tessel::SpriteCharacter::custom: {
            const auto custom = settings.activeCustom();
            // Without an active custom character the fixed key still gives a steady pitch, but
            // there is no folder to look in.
            const std::string key = custom ? custom->id : "custom";
            std::optional<fs::path> folder;
            if (custom) folder = CharacterFolders::characters() / custom->id / "sounds";
            return {{Type::chirp, pitch(key)}, folder};
        }
        case tessel::SpriteCharacter::original: {
            const std::string key = settings.originalID.get().value_or("original");
            return {{Type::chirp, pitch(key)}, packFolder(key)};
        }
    }
    return {{Type::bark, 0}, std::nullopt};
}

// Answers null for any file that is not accepted. The name, type and size are tested first, so an
// unsuitable file is turned away before it is decoded.
std::unique_ptr<desktop::AudioPlayer> FriendCry::player(const fs::path& file) {
    if (!kExtensions.count(lowerExtension(file))) return nullptr;
    struct stat st {};
    // The file itself, not a link to it.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    if (st.st_size < 1 || std::uintmax_t(st.st_size) > maxFileBytes) return nullptr;
    auto opened = env_.playFile(file);
    if (!opened) return nullptr;
    const double seconds = opened->duration();
    // Written as !(seconds > 0) so that NaN is refused as well as zero.
    if (!(seconds > 0) || seconds > maxFileSeconds) return nullptr;
    return opened;
}

std::vector<FriendCry::Checked> FriendCry::checked(const fs::path& folder) {
    if (!isRealDirectory(folder)) return {};
    std::vector<std::string> names;
    std::error_code error;
    // The calls with an error code do not throw; an unreadable folder simply yields no names.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting makes the choice of files the same each time.
    std::sort(names.begin(), names.end());
    std::vector<Checked> result;
    for (const std::string& name : names) {
        // Only accepted files count towards the limit, so with twelve entries of which two are
        // refused, the other ten are all used.
        if (result.size() >= maxFiles) break;
        if (auto opened = player(folder / name)) result.push_back({folder / name, std::move(opened)});
    }
    return result;
}

// An empty result is kept too, so a folder without sounds is not searched at each cry. The
// returned reference holds until add() or clear() empties own_.
const std::vector<std::unique_ptr<desktop::AudioPlayer>>& FriendCry::ownPlayers(const std::optional<fs::path>& folder) {
    static const std::vector<std::unique_ptr<desktop::AudioPlayer>> none;
    if (!folder) return none;
    auto found = own_.find(*folder);
    if (found != own_.end()) return found->second;
    std::vector<std::unique_ptr<desktop::AudioPlayer>> players;
    for (auto& c : checked(*folder)) players.push_back(std::move(c.player));
    return own_.emplace(*folder, std::move(players)).first->second;
}

// A preview passes over the cry switch only; volume, the sounds switch, mute and the limiter still
// apply.
void FriendCry::play(Kind kind, const std::string& friendKey, const std::optional<std::string>& character, bool preview) {
    if (!preview && !env_.criesOn()) return;
    const double volume = env_.volume();
    if (!(volume > 0) || !env_.soundsOn() || env_.muted()) return;
    const Source source = env_.source(character);

    desktop::AudioPlayer* chosen = nullptr;
    double rate = 1;
    double gain = volume;
    const auto& players = ownPlayers(source.folder);
    if (!players.empty()) {
        // 0.99 with three players gives index 2; the min keeps the index in range should the
        // product round up to the size.
        const auto index = std::min(players.size() - 1, std::size_t(env_.random() * double(players.size())));
        chosen = players[index].get();
        switch (kind) {
            case Kind::normal: rate = 0.95 + 0.1 * env_.random(); break;
            case Kind::dizzy: rate = 0.8; break;
            case Kind::sulk: rate = 0.75; break;
            case Kind::hop: rate = 1.3; break;
        }
    } else {
        // Only the normal cry varies; the other kinds use variant 0.
        const int variant = kind == Kind::normal ? std::min(2, int(env_.random() * 3)) : 0;
        // Holds everything that make() depends on, so characters with equal voices share one
        // player.
        const std::string key = std::to_string(int(source.voice.type)) + "|" + std::to_string(source.voice.pitch) + "|" +
                                std::to_string(int(kind)) + "|" + std::to_string(variant);
        // Must come before the reference below is taken, which clearing the map would leave
        // dangling.
        if (made_.size() > 48) made_.clear();
        auto& cached = made_[key];
        if (!cached) cached = env_.playBytes(make(source.voice, kind, variant));
        if (!cached) {
            // Removes the empty entry that the lookup created, so a later cry tries again.
            made_.erase(key);
            return;
        }
        chosen = cached.get();
        gain = 0.6 * volume;
    }
    // Friends may share a player, and starting it again would cut off the cry in progress. This
    // test precedes the limiter, so a skipped cry uses up no start.
    if (chosen->isPlaying()) return;
    // The rate changes the real length: a 1.3 s file at rate 1.3 keeps its friend busy for 1 s.
    const double length = chosen->duration() / rate;
    if (!limiter_.allow(friendKey, env_.clock.uptime(), length)) return;
    chosen->playFromStart(rate, gain);
    // A non-empty list comes only from a set folder, so reading source.folder is valid here.
    if (HotspotPanel::qaLog) HotspotPanel::qaLog("cry " + (players.empty() ? std::string("synthesised") : source.folder->string()));
}

std::vector<fs::path> FriendCry::files(const fs::path& folder) {
    std::vector<fs::path> result;
    for (auto& c : checked(folder)) result.push_back(std::move(c.file));
    return result;
}

// Sources that are refused or fail to copy are skipped and the rest go on. The answer is counted
// from the folder afterwards, not from the copies made.
std::size_t FriendCry::add(const std::vector<fs::path>& sources, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Copies go only into a real folder, never through a link to somewhere else.
    if (isRealDirectory(folder)) {
        std::set<std::string> existing;
        for (const auto& f : files(folder)) existing.insert(f.filename().string());
        std::size_t count = existing.size();
        for (const fs::path& source : sources) {
            if (count >= maxFiles || !player(source)) continue;
            const fs::path destination = folder / source.filename();
            // A source that already is the file in the folder needs no copy. If the destination
            // does not exist yet, this is false and the copy goes ahead.
            if (fs::equivalent(source, destination, error)) continue;
            // The copy is made beside the destination and put in its place only once complete,
            // so a failed copy leaves an existing file of that name as it was.
            const fs::path partial = folder / ("." + source.filename().string() + ".partial");
            // copy_file does not overwrite by default, so a leftover partial file would make it
            // fail. Its extension is not an accepted one, so it is not played either.
            fs::remove(partial, error);
            if (!fs::copy_file(source, partial, error)) {
                fs::remove(partial, error);
                continue;
            }
            fs::rename(partial, destination, error);
            if (error) {
                fs::remove(partial, error);
                continue;
            }
            // A replaced file was counted already.
            if (!existing.count(source.filename().string())) ++count;
        }
    }
    // Cached players belong to the old contents, and a cached empty list would hide the new files.
    own_.clear();
    return files(folder).size();
}

namespace {

// Removes root/relative, opening each folder between them without following a link, so that a
// link in place of the character's folder leads nowhere; a link named sounds goes itself.
void removeBelow(const fs::path& root, const fs::path& relative) {
    int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const fs::path parent = relative.parent_path();
    for (auto part = parent.begin(); folder >= 0 && part != parent.end(); ++part) {
        // Each folder is opened relative to the one before, which is then closed, so one
        // descriptor is held between rounds. A failed open ends the loop with a negative value and
        // nothing is removed.
        const int next = SafePath::openFolder(folder, part->string());
        ::close(folder);
        folder = next;
    }
    if (folder < 0) return;
    SafePath::removeEntry(relative.filename().string(), folder);
    ::close(folder);
}

}  // namespace

void FriendCry::clear(const fs::path& folder) {
    // Resolves ".." in the text of the path before the tests below. A path ending in a slash has
    // an empty filename and deletes nothing.
    const fs::path target = folder.lexically_normal();
    if (target.filename() == "sounds") {
        for (const fs::path& root : env_.soundRoots) {
            const fs::path relative = target.lexically_relative(root.lexically_normal());
            // With the root /a/packs, /a/packs/fox/sounds gives fox/sounds and goes on, while
            // /a/other/sounds gives ../other/sounds and is passed over. A lone "." would be the
            // root itself.
            if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".") continue;
            removeBelow(root, relative);
            break;
        }
    }
    // Happens even when nothing was deleted; the next cry then just reads its folder again.
    own_.clear();
}

}  // namespace kettlemoor
