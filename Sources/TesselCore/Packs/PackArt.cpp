/*
 * Loads character packs from disk: a folder with a pack.json manifest and PNG frames. readManifest
 * checks only JSON types, then the PackArt constructor checks ranges and keys, decodes the frames
 * through readFrame and fills the object. Whatever breaks a rule goes through refuse, which throws
 * PackArt::Invalid. loadAll builds many packs on several threads, turns each Invalid into a
 * skipped entry and returns the rest in name order.
 */
#include "TesselCore/Packs/PackArt.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "TesselCore/FrameArt.hpp"
#include "TesselCore/MenuBarArt.hpp"
#include "TesselCore/Packs/PackArtPNG.hpp"
#include "TesselCore/RawEnum.hpp"
#include "TesselCore/Files/SafeFile.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Text.hpp"

namespace tessel {

namespace {

using nlohmann::json;

// A name over its limit refuses the pack, while an overlong special title or blurb is merely cut.
constexpr std::size_t longestName = 40;
constexpr std::size_t longestSpecial = 40;
constexpr std::size_t longestBlurb = 200;
constexpr int mostPoseFrames = 12;
constexpr int mostExtraFrames = 16;

// Names come from the file system and end up on a terminal: control characters, format
// characters and bytes that are not UTF-8 are written as escapes.
std::string printable(std::string_view name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // The lead byte tells the sequence length: 0xC3 shifted right by 5 is 6, so two bytes. 0
        // marks a byte that cannot start a sequence.
        std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        const std::string_view piece = name.substr(i, length ? length : 1);
        const std::u32string points = length && piece.size() == length ? text::codePoints(piece) : U"";
        // Encoding the decoded point again must give the same bytes, which catches sequences that
        // decode to something else. U+FFFD counts as a decoding failure, so a genuine one in a
        // name is escaped too.
        const bool valid = points.size() == 1 && points[0] != U'\uFFFD' && text::encodeUTF8(points) == piece;
        if (!valid) {
            out += fmt::format("\\x{:02X}", byte);
            // Moves on by one byte only, so that valid text right after a bad byte is still
            // recognised.
            ++i;
            continue;
        }
        if (text::isControl(points[0])) {
            out += points[0] < 0x100 ? fmt::format("\\x{:02X}", unsigned(points[0])) : fmt::format("\\u{{{:X}}}", unsigned(points[0]));
        } else {
            out += piece;
        }
        i += length;
    }
    return out;
}

// Escapes the subject but not the reason, so reasons must be built from fixed text, numbers and
// known keys. The function never returns, which is why the switch in readFrame needs no break
// after it.
[[noreturn]] void refuse(std::string_view subject, std::string_view reason) {
    throw PackArt::Invalid(printable(subject) + ": " + std::string(reason));
}

std::string tooBig(std::size_t maxBytes) { return fmt::format("missing, a link, or over {} bytes", maxBytes); }

// A folder opened without following a link.
class Folder {
public:
    static std::optional<Folder> open(int at, const std::string& path) {
        // The path is resolved relative to the directory descriptor at. O_DIRECTORY makes the call
        // fail on plain files, and O_NOFOLLOW applies to the last path component only.
        const int fd = ::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        return Folder(fd);
    }
    // The source is left with -1, which its destructor skips, so the descriptor is closed exactly
    // once.
    Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Folder& operator=(Folder&&) = delete;
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    explicit Folder(int fd) : fd_(fd) {}
    int fd_;
};

// The manifest with the JSON types it allows; a listed key of another type fails the read.
struct Manifest {
    std::int64_t version = 0;
    std::string id;
    std::string name;
    // Optional members stay empty when the key is absent or null.
    std::optional<std::string> special, blurb;
    std::map<std::string, std::int64_t> frames;
    std::optional<std::map<std::string, double>> seconds;
    std::optional<std::int64_t> density;
    std::optional<bool> smooth;
    std::optional<std::string> persona;
    std::optional<std::vector<std::string>> cries;
    std::optional<std::map<std::string, std::vector<std::string>>> say;
};

// Thrown by the small readers below and caught in readManifest, so it does not reach callers of
// PackArt.
struct Unreadable {};

// Treats an explicit null like a missing key. The pointer refers into object and must not outlive
// it.
const json* optionalMember(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const json& requiredMember(const json& object, const char* key) {
    const json* member = optionalMember(object, key);
    if (!member) throw Unreadable{};
    return *member;
}

std::string readString(const json& value) {
    if (!value.is_string()) throw Unreadable{};
    return value.get<std::string>();
}

std::int64_t readInteger(const json& value) {
    try {
        // The library's own exception is translated because readManifest catches only Unreadable.
        return exactInteger(value);
    } catch (const json::exception&) {
        throw Unreadable{};
    }
}

std::vector<std::string> readStrings(const json& value) {
    if (!value.is_array()) throw Unreadable{};
    std::vector<std::string> strings;
    for (const json& item : value) strings.push_back(readString(item));
    return strings;
}

template <class Read>
auto readObject(const json& value, Read read) {
    if (!value.is_object()) throw Unreadable{};
    // The map's value type follows from what read returns. The map is sorted, so later checks
    // visit the keys in alphabetical order.
    std::map<std::string, decltype(read(value))> result;
    for (const auto& [key, item] : value.items()) result[key] = read(item);
    return result;
}

// Gives nothing for a missing required key or a wrong type anywhere; keys it does not list are
// ignored.
std::optional<Manifest> readManifest(const std::string& bytes) {
    const json root = jsondepth::parse(bytes).value;
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    try {
        Manifest m;
        m.version = readInteger(requiredMember(root, "version"));
        m.id = readString(requiredMember(root, "id"));
        m.name = readString(requiredMember(root, "name"));
        m.frames = readObject(requiredMember(root, "frames"), readInteger);
        if (const json* v = optionalMember(root, "special")) m.special = readString(*v);
        if (const json* v = optionalMember(root, "blurb")) m.blurb = readString(*v);
        if (const json* v = optionalMember(root, "seconds")) {
            m.seconds = readObject(*v, [](const json& item) {
                if (!item.is_number()) throw Unreadable{};
                return item.get<double>();
            });
        }
        if (const json* v = optionalMember(root, "density")) m.density = readInteger(*v);
        if (const json* v = optionalMember(root, "smooth")) {
            if (!v->is_boolean()) throw Unreadable{};
            m.smooth = v->get<bool>();
        }
        if (const json* v = optionalMember(root, "persona")) m.persona = readString(*v);
        if (const json* v = optionalMember(root, "cries")) m.cries = readStrings(*v);
        if (const json* v = optionalMember(root, "say")) m.say = readObject(*v, readStrings);
        return m;
    } catch (const Unreadable&) {
        return std::nullopt;
    }
}

bool isPackID(std::string_view id) {
    constexpr std::string_view prefix = "pack-";
    // Allows 1 to 40 characters after the prefix, so 6 to 45 in all. This test must come first, as
    // the next one indexes the character after the prefix.
    if (id.size() < prefix.size() + 1 || id.size() > prefix.size() + 40 || !id.starts_with(prefix)) return false;
    const auto slug = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    if (!slug(id[prefix.size()])) return false;
    // A hyphen may follow but not lead: "pack-a-1" passes, "pack--a" and "pack-A" do not.
    return std::all_of(id.begin() + prefix.size() + 1, id.end(), [&](char c) { return slug(c) || c == '-'; });
}

bool isPoseKey(std::string_view key) {
    const auto& poses = allCases<DogPose>();
    return std::any_of(poses.begin(), poses.end(), [&](DogPose pose) { return FrameArt::key(pose) == key; });
}

bool isExtraKey(std::string_view key) { return fromRawValue<ExtraMotion>(key).has_value(); }

bool isTakeKey(std::string_view key) {
    const auto dot = key.find('.');
    if (dot == std::string_view::npos || !isExtraKey(key.substr(0, dot))) return false;
    const std::string_view take = key.substr(dot + 1);
    // The plain key is the first take, so numbering starts at 2: "special.2" is a take key, while
    // "special.1" and "special.02" are not.
    return take == "2" || take == "3" || take == "4";
}

std::string countReason(std::string_view key, int least, int most) {
    return fmt::format("'{}' needs {}...{} frames", key, least, most);
}

// One frame file: straight colour from the PNG, premultiplied as an sRGB bitmap would hold it;
// pixel art is then made fully clear or fully opaque.
Frame readFrame(int framesFd, const std::string& file, int width, int height, bool soft, std::size_t maxBytes) {
    std::string bytes;
    try {
        // A missing file, a link and an oversized file all end in the same refusal.
        bytes = readFileNoFollowAt(framesFd, file, maxBytes);
    } catch (const FileError&) {
        refuse(file, tooBig(maxBytes));
    }
    Frame rgba;
    switch (decodePNG(bytes, width, height, rgba)) {
        case PNGResult::ok: break;
        case PNGResult::wrongImage: refuse(file, fmt::format("not a {}x{} PNG", width, height));
        case PNGResult::unreadable: refuse(file, "unreadable");
    }
    bool painted = false;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        std::uint8_t* pixel = &rgba[i];
        const unsigned alpha = pixel[3];
        // An opaque pixel is the same in straight and premultiplied form, so it stays as it is.
        if (alpha == 255) {
            painted = true;
            continue;
        }
        // The colour is cleared along with the alpha, since a premultiplied clear pixel is all
        // zero. In pixel art this also takes pixels less than half opaque.
        if (alpha == 0 || (!soft && alpha < 128)) {
            std::fill_n(pixel, 4, std::uint8_t{0});
            continue;
        }
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255, so 100.
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>((pixel[c] * alpha + 127) / 255);
        if (!soft) {
            // Divides the alpha out again from the rounded value, so the colour can shift
            // slightly: 200 at alpha 128 went to 100 and comes back as 199.
            for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(std::min(255u, pixel[c] * 255u / alpha));
            pixel[3] = 255;
        }
        painted = true;
    }
    // A frame whose pixels all ended up clear refuses the pack.
    if (!painted) refuse(file, "empty frame");
    return rgba;
}

std::string folderName(const std::filesystem::path& folder) {
    // A path with a trailing slash has no filename, so the name is taken from its parent path:
    // "packs/pack-a/" gives "pack-a".
    const std::filesystem::path path = folder.has_filename() ? folder : folder.parent_path();
    return path.filename().string();
}

}  // namespace

PackArt::PackArt(const std::filesystem::path& folder, const Keys& keys, Kept kept) {
    const std::string name = folderName(folder);
    // The manifest and the frames folder are opened relative to this descriptor, so both come from
    // the same directory even if its path is renamed meanwhile.
    const std::optional<Folder> pack = Folder::open(AT_FDCWD, folder.string());
    if (!pack) refuse(name, "not a folder");

    std::string bytes;
    try {
        bytes = readFileNoFollowAt(pack->fd(), "pack.json", maxJSONBytes);
    } catch (const FileError& error) {
        if (error.kind() == FileError::Kind::ioError) refuse(name, "pack.json unreadable");
        refuse("pack.json", tooBig(maxJSONBytes));
    }
    const std::optional<Manifest> manifest = readManifest(bytes);
    if (!manifest) refuse(name, "pack.json unreadable");
    const Manifest& m = *manifest;

    if (m.version != 1) refuse(name, fmt::format("version {}", m.version));
    // As the id must equal the folder name, two packs in one root cannot share an id.
    if (m.id != name || !isPackID(m.id)) refuse(name, "id must be pack-<slug> and match the folder");
    id = m.id;
    smooth = m.smooth.value_or(false);
    // Stays 64 bits wide until the range is checked, so a huge number cannot wrap into a valid
    // density. smooth has to be set first because it picks the upper limit.
    const std::int64_t chosenDensity = m.density.value_or(2);
    if (chosenDensity < minDensity || chosenDensity > (smooth ? maxSmoothDensity : maxPixelDensity)) {
        refuse(name, fmt::format("density {}: {}", chosenDensity, smooth ? "smooth 1...8" : "pixel art 1...2"));
    }
    density = static_cast<int>(chosenDensity);
    // Trimmed before it is measured, so a name of nothing but spaces counts as empty and is
    // refused.
    displayName = text::trimmed(m.name);
    const std::size_t nameLength = text::characterCount(displayName);
    if (nameLength < 1 || nameLength > longestName) refuse(name, "name");
    for (const auto& [key, count] : m.frames) {
        if (!isPoseKey(key) && !isExtraKey(key) && !isTakeKey(key)) refuse(name, "unknown frame key");
    }
    if (m.seconds) {
        for (const auto& [key, seconds] : *m.seconds) {
            // Both limits are allowed. Take keys are not accepted here, only poses and extras.
            if ((!isPoseKey(key) && !isExtraKey(key)) || !(seconds >= 0.05 && seconds <= 1.0)) {
                refuse(name, "seconds: known keys, 0.05...1.0");
            }
        }
    }
    const std::optional<Folder> frames = Folder::open(pack->fd(), "frames");
    if (!frames) refuse("frames", "not a folder");

    // The limit per file grows with the pixel count but has a floor: densities 1 and 2 both allow
    // 4 * 16384 = 65536 bytes, density 4 allows 262144.
    const std::size_t maxBytes = static_cast<std::size_t>(std::max(4, density * density)) * 16384;
    const auto countOf = [&](const std::string& key, int least, int most) {
        const auto found = m.frames.find(key);
        // Also refuses a key that is absent, which makes the poses compulsory. The count is
        // narrowed to int only once it is known to be within range.
        if (found == m.frames.end() || found->second < least || found->second > most) {
            refuse(name, countReason(key, least, most));
        }
        return static_cast<int>(found->second);
    };
    const auto read = [&](const std::string& key, int count) {
        std::vector<Frame> list;
        // Without keys everything is read. The walk is read even when not asked for, because the
        // outline needs its first frame.
        if (keys && key != "walk" && !keys->contains(key)) return list;
        for (int n = 0; n < count; ++n) {
            Frame frame = readFrame(frames->fd(), fmt::format("{}-{}.png", key, n), pixelWidth(), pixelHeight(), smooth, maxBytes);
            // Frames that are not kept have still been decoded and checked, so kept changes memory
            // use but not which packs are refused.
            if (kept == Kept::all || (key == "walk" && n == 0)) list.push_back(std::move(frame));
        }
        return list;
    };

    for (DogPose pose : allCases<DogPose>()) {
        const std::string key(FrameArt::key(pose));
        // A pose left out by keys still adds an empty list, which keeps the positions equal to the
        // DogPose values. Lying may be a single still frame; the others need at least two.
        poseRGBA.push_back(read(key, countOf(key, pose == DogPose::lying ? 1 : 2, mostPoseFrames)));
    }
    std::set<std::string> extraKeys;
    for (ExtraMotion extra : allCases<ExtraMotion>()) {
        const std::string key(rawValue(extra));
        if (!m.frames.contains(key)) continue;
        extraRGBA[extra] = read(key, countOf(key, 2, mostExtraFrames));
        extraKeys.insert(key);
        for (int take = 1; take < maxTakes; ++take) {
            const std::string takeName = takeKey(extra, take);
            // Stops at the first gap. With special and special.3 but no special.2, the third take
            // never enters extraKeys and the check below refuses the pack.
            if (!m.frames.contains(takeName)) break;
            takeRGBA[extra].push_back(read(takeName, countOf(takeName, 2, mostExtraFrames)));
            extraKeys.insert(takeName);
        }
    }
    // Whatever extra or take key was not picked up above is out of sequence, including a take
    // whose plain key is missing.
    for (const auto& [key, count] : m.frames) {
        if ((isExtraKey(key) || isTakeKey(key)) && !extraKeys.contains(key)) {
            refuse(name, "takes go special, special.2, special.3 in order");
        }
    }
    if (m.say) {
        for (const auto& [key, said] : *m.say) {
            if (!extraKeys.contains(key)) refuse(name, "say: keys of the extras this pack has");
            std::vector<std::string> lines;
            for (const std::string& line : said) {
                std::string one = Persona::oneLine(line, maxLineLength);
                // Blank lines are dropped and do not use up the allowance; lines beyond maxLines
                // are ignored without refusing the pack.
                if (!one.empty() && lines.size() < maxLines) lines.push_back(std::move(one));
            }
            if (!lines.empty()) sayLines[key] = std::move(lines);
        }
    }

    if (m.persona) {
        const auto style = fromRawValue<PersonaStyle>(*m.persona);
        // An unknown persona does not refuse the pack; like the automatic one, it leaves voice as
        // it was.
        if (style && *style != PersonaStyle::auto_) voice = style;
    }
    cries = Persona::cleanCries(m.cries);
    if (m.special && !m.special->empty()) specialTitle = text::prefix(*m.special, longestSpecial);
    if (m.blurb && !m.blurb->empty()) previewBlurb = text::prefix(*m.blurb, longestBlurb);
    frameSeconds = m.seconds.value_or(std::map<std::string, double>{});
    outline = BarArt::outlineColor(poseRGBA[static_cast<std::size_t>(DogPose::walk)].front(), pixelWidth(), pixelHeight());
}

std::vector<PackArt> PackArt::loadAll(const std::filesystem::path& root, const Keys& keys, Kept kept) {
    std::vector<std::string> names;
    std::error_code error;
    // The calls that take an error code do not throw for file system errors, so an unreadable root
    // gives no packs, and an error partway ends the listing with the names found so far.
    for (auto entry = std::filesystem::directory_iterator(root, error); !error && entry != std::filesystem::directory_iterator();
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (name.starts_with("pack-")) names.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting before the cut makes the choice of packs
    // repeatable when there are more than maxPacks.
    std::sort(names.begin(), names.end());

    names.resize(std::min(names.size(), maxPacks));

    // Packs are independent, so they are read on a few threads at once; what is kept and what
    // is reported follows the folder names, exactly as if they were read one after another.
    std::vector<std::optional<PackArt>> read(names.size());
    std::vector<std::string> refusals(names.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic counter gives each index to one thread, so the threads write to separate
        // slots and need no lock. Both vectors have their final size before any thread starts.
        for (std::size_t i = next++; i < names.size(); i = next++) {
            try {
                read[i].emplace(root / names[i], keys, kept);
            } catch (const Invalid& refused) {
                refusals[i] = refused.description();
            }
        }
    };
    // hardware_concurrency may return 0, hence the minimum of 1. With no names there are 0 workers
    // and the call below returns at once.
    const std::size_t workers = std::min<std::size_t>({names.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works as well.
    for (std::size_t t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    // Results may be read only after the join, which also makes the other threads' writes visible
    // here.
    for (std::thread& thread : threads) thread.join();

    // Replaces the list of the previous call, so it describes the latest load alone.
    skipped().clear();
    std::vector<PackArt> packs;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (read[i]) {
            packs.push_back(std::move(*read[i]));
            continue;
        }
        std::fputs(("캐릭터 팩 건너뜀: " + refusals[i] + "\n").c_str(), stderr);
        skipped().push_back(printable(names[i]) + ": " + refusals[i]);
    }
    return packs;
}

// One list shared by the whole program, returned by mutable reference so that loadAll can refill
// it.
std::vector<std::string>& PackArt::skipped() {
    static std::vector<std::string> refused;
    return refused;
}

std::string PackArt::takeKey(ExtraMotion extra, int index) {
    const std::string key(rawValue(extra));
    // Index 0 is the plain key and index 1 gets ".2", so the number in the text is one above the
    // index.
    return index == 0 ? key : fmt::format("{}.{}", key, index + 1);
}

std::vector<std::string> PackArt::lines(ExtraMotion extra, int variant) const {
    // variant counts like the takes, 0 being the plain motion. A take without lines of its own
    // gives an empty list and does not fall back to the plain motion's lines.
    const auto found = sayLines.find(takeKey(extra, variant));
    return found == sayLines.end() ? std::vector<std::string>{} : found->second;
}

}  // namespace tessel
