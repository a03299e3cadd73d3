#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/PetSheets/PetSheet.hpp"
#include "TesselCore/Files/FileDescriptor.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;
using Frames = std::vector<tessel::RGBAImage>;
using Rows = std::vector<Frames>;

constexpr int frameWidth = 272;  // 34 art cells of 8 pixels
constexpr int frameHeight = 160;
constexpr int density = 8;
constexpr std::size_t mostFrames = 12;
constexpr std::size_t longestName = 40;
constexpr std::size_t longestSlug = 30;
constexpr std::size_t longestHashedSlug = 26;  // "gpt-", the slug, "--" and 8 hex digits within the reader's 40
constexpr std::string_view idPrefix = "pack-gpt-";

// The cell scaled to fit 272 x 160, standing on the bottom edge and centred across.
tessel::RGBAImage frameOf(const tessel::RGBAImage& cell, bool mirrored) {
    const double scale = std::min(static_cast<double>(frameHeight) / cell.height, static_cast<double>(frameWidth) / cell.width);
    const int width = std::clamp(pixels::roundHalfAway(cell.width * scale), 1, frameWidth);
    const int height = std::clamp(pixels::roundHalfAway(cell.height * scale), 1, frameHeight);
    const auto scaled = pixels::resample(cell, width, height, Interpolation::high);
    auto frame = *tessel::RGBAImage::blank(frameWidth, frameHeight);
    const int left = (frameWidth - width) / 2;
    const int top = frameHeight - height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int toX = mirrored ? frameWidth - 1 - (left + x) : left + x;
            const auto from = scaled.bytes.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4;
            std::copy(from, from + 4, frame.bytes.begin() + (static_cast<std::ptrdiff_t>(top + y) * frameWidth + toX) * 4);
        }
    }
    return frame;
}

Frames framesOfRow(const Frames& row, bool mirrored) {
    Frames frames;
    for (const auto& cell : row) frames.push_back(frameOf(cell, mirrored));
    return frames;
}

// The frames of the first usable choice: row n, or row n mirrored for -n.
std::optional<Frames> framesOf(const Rows& rows, const std::vector<int>& choices) {
    for (const int choice : choices) {
        const auto row = static_cast<std::size_t>(std::abs(choice));
        if (row < rows.size() && !rows[row].empty()) return framesOfRow(rows[row], choice < 0);
    }
    return std::nullopt;
}

std::string packName(const GPTPet::Source& source) {
    const std::string chosen = source.displayName ? *source.displayName : source.id.value_or("");
    std::string name = tessel::text::prefix(tessel::text::trimmed(chosen), longestName);
    return name.empty() ? tessel::L("ChatGPT 펫") : name;
}

// FNV-1a: stable across runs and builds, which is all the id needs.
std::uint32_t textHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

void writeNewFile(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw fs::filesystem_error("cannot create", path, std::error_code(errno, std::generic_category()));
    const tessel::FileDescriptor file(fd);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw fs::filesystem_error("cannot write", path, std::error_code(errno, std::generic_category()));
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) throw fs::filesystem_error("cannot write", path, std::error_code(errno, std::generic_category()));
}

constexpr std::string_view stagingPrefix = ".import-";

// The folder opened without following a link, or -1.
int openStagingFolder(const fs::path& path) { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

// A folder of our own beside the packs, removed with everything in it when it goes out of scope.
// Its name does not start with "pack-", so the pack reader never takes it for a pack. It is held
// locked while it lives, so that another import's sweep (GPTPet::removeLeftovers) leaves it be.
class StagingFolder {
public:
    explicit StagingFolder(const fs::path& root) {
        // Another import's sweep may take a folder between its making and its locking: then
        // another is made.
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::string pattern = (root / (std::string(stagingPrefix) + "XXXXXX")).string();
            if (!::mkdtemp(pattern.data())) {
                throw fs::filesystem_error("cannot create", pattern, std::error_code(errno, std::generic_category()));
            }
            path_ = pattern;
            lock_ = openStagingFolder(path_);
            if (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) == 0) return;
            remove();
        }
        throw fs::filesystem_error("cannot lock", path_,
                                   std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    ~StagingFolder() { remove(); }
    const fs::path& path() const { return path_; }

private:
    // Removed before the lock goes, so no sweep finds it half gone.
    void remove() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        if (lock_ >= 0) ::close(lock_);
        lock_ = -1;
    }

    fs::path path_;
    int lock_ = -1;
};

void moveWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        throw fs::filesystem_error("cannot move", from, to, std::error_code(errno, std::generic_category()));
    }
}

// Puts the loaded pack in place of an earlier one of the same id. The earlier one is moved into
// the staging folder first (and removed with it), or moved back when the new one cannot go in.
void moveIntoPlace(const fs::path& staged, const fs::path& target, const StagingFolder& staging) {
    const fs::path earlier = staging.path() / "earlier";
    std::error_code error;
    const bool hadEarlier = fs::symlink_status(target, error).type() != fs::file_type::not_found && !error;
    if (hadEarlier) moveWithoutReplacing(target, earlier);
    try {
        moveWithoutReplacing(staged, target);
    } catch (...) {
        if (hadEarlier) ::renameat2(AT_FDCWD, earlier.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        throw;
    }
}

nlohmann::json manifestOf(const std::string& id, const std::string& name, const std::map<std::string, Frames>& frames,
                          const std::optional<int>& specialRow) {
    nlohmann::json counts = nlohmann::json::object();
    for (const auto& [key, list] : frames) counts[key] = list.size();
    std::map<std::string, double> seconds{{"lying", 0.18}, {"sprint", 0.14}, {"exhausted", 0.15}, {"hungry", 0.17}};
    if (specialRow) seconds["special"] = GPTPet::rowSeconds[static_cast<std::size_t>(*specialRow)];
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [key, value] : seconds) {
        if (frames.contains(key)) kept[key] = value;
    }
    nlohmann::json manifest{
        {"version", 1},    {"id", id},       {"name", name},   {"density", density},
        {"smooth", true},  {"blurb", tessel::L("ChatGPT 펫 시트에서 가져왔어요")},
        {"frames", counts}, {"seconds", kept},
    };
    if (specialRow) manifest["special"] = GPTPet::specialNames().at(*specialRow);
    return manifest;
}

}  // namespace

std::string GPTPet::packID(const std::optional<std::string>& text) {
    const std::string original = text.value_or("");
    std::string replaced;
    for (const char32_t c : tessel::text::codePoints(original)) {
        const bool kept = (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
        const bool upper = c >= U'A' && c <= U'Z';
        replaced += kept ? static_cast<char>(c) : upper ? static_cast<char>(c - U'A' + U'a') : '-';
    }
    std::string slug;
    for (std::size_t start = 0; start < replaced.size();) {
        const std::size_t end = std::min(replaced.find('-', start), replaced.size());
        if (end > start) slug += (slug.empty() ? "" : "-") + replaced.substr(start, end - start);
        start = end + 1;
    }
    // Only a text that already is its own slug keeps it bare; any other text would share its slug
    // with others ("Bori" and "bori", every Korean name giving "pet"), so it gets a hash of
    // itself, set off by "--", which no bare slug holds.
    if (slug == original && !slug.empty() && slug.size() <= longestSlug) return std::string(idPrefix) + slug;
    const std::string hash = fmt::format("{:08x}", textHash(original));
    slug = slug.empty() ? "pet" : slug.substr(0, longestHashedSlug);
    while (slug.ends_with('-')) slug.pop_back();
    return fmt::format("{}{}--{}", idPrefix, slug, hash);
}

std::size_t GPTPet::removeLeftovers(const fs::path& root) {
    std::size_t removed = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root, error)) {
        if (!entry.path().filename().string().starts_with(stagingPrefix)) continue;
        const int fd = openStagingFolder(entry.path());
        if (fd < 0) continue;
        const tessel::FileDescriptor folder(fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) continue;  // an import at work
        std::error_code failed;
        fs::remove_all(entry.path(), failed);
        if (!failed) ++removed;
    }
    return removed;
}

std::shared_ptr<const CharacterPack> GPTPet::importPack(const Source& source, const fs::path& root) {
    const Rows rows = cells(source.image);

    std::map<std::string, Frames> frames;
    for (const auto& [key, choices] : poseRows()) {
        if (auto made = framesOf(rows, choices)) frames.emplace(std::string(key), std::move(*made));
    }
    for (const char* key : {"lying", "walk"}) {
        if (frames.contains(key)) continue;
        const auto first = std::find_if(rows.begin(), rows.end(), [](const Frames& row) { return !row.empty(); });
        if (first != rows.end()) frames.emplace(key, framesOfRow(*first, false));
    }
    for (const char* key : {"slowWalk", "fastWalk", "run", "sprint", "exhausted"}) {
        if (!frames.contains(key)) frames.emplace(key, frames.at("walk"));
    }
    std::optional<int> firstSpecial;
    int take = 0;
    for (const int row : specialRows) {
        const auto index = static_cast<std::size_t>(row);
        if (index >= rows.size() || rows[index].empty()) continue;
        if (!firstSpecial) firstSpecial = row;
        frames.emplace(tessel::PackArt::takeKey(tessel::ExtraMotion::special, take++), framesOfRow(rows[index], false));
    }
    for (auto& [key, list] : frames) {
        if (list.size() == 1 && key != "lying") list.push_back(list.front());
        if (list.size() > mostFrames) list.resize(mostFrames);
    }

    const std::string id = packID(source.id);
    fs::create_directories(root);
    removeLeftovers(root);
    const StagingFolder staging(root);
    const fs::path staged = staging.path() / id;
    fs::create_directories(staged / "frames");
    writeNewFile(staged / "pack.json", manifestOf(id, packName(source), frames, firstSpecial).dump(2) + "\n");
    for (const auto& [key, list] : frames) {
        for (std::size_t n = 0; n < list.size(); ++n) {
            writeNewFile(staged / "frames" / fmt::format("{}-{}.png", key, n), png(list[n]));
        }
    }
    auto pack = std::make_shared<const CharacterPack>(staged);
    moveIntoPlace(staged, root / id, staging);
    return pack;
}

}  // namespace kettlemoor
