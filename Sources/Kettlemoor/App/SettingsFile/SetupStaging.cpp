/*
 * Turns a settings file into a checked staging folder. inspect() reads the file whole, parse()
 * turns the bytes into a property list, and stage() checks it and writes its entries out.
 * checkedEntries() goes through the entire list before the first folder is made, so a file refused
 * there leaves nothing on disk. After that, stage() removes the staging folder if unpacking or
 * building the result throws. The list of entries points into the parsed property list, which
 * therefore has to outlive the unpacking.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <system_error>

#include "Kettlemoor/App/SettingsFile/SetupStaged.hpp"
#include "Platform/PropertyList.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Files/FileDescriptor.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor::SetupFile {
namespace {

namespace fs = std::filesystem;

// The umask can take bits away from the modes given to mkdir and open, so makeFolder() and
// writeNewFile() set these again with chmod and fchmod.
constexpr mode_t folderMode = 0755;
constexpr mode_t fileMode = 0644;

using Descriptor = tessel::FileDescriptor;

// Reads errno, so call it straight after the failed call, before anything else can change it.
[[noreturn]] void throwErrno(const fs::path& path) {
    throw fs::filesystem_error("staging", path, std::error_code(errno, std::generic_category()));
}

// Reads the whole file, holding to the limit even if the file grows while it is read. An empty
// file is refused as broken.
Bytes readWhole(const fs::path& file, std::int64_t limit) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || info.st_size <= 0) throw bad();
    if (info.st_size > limit) throw tooBig();
    // Not blocking, so a pipe given in place of a file cannot hang the program.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) throw bad();
    // What was opened, which need not be what the look before it saw.
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) throw bad();
    // The spare byte lets an unchanged file end without a resize: for 10 bytes the buffer is 11,
    // the first read can fill 10, and the next finds room for one more and returns 0.
    Bytes bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        // A full buffer means the file is longer than stat said. If 10 bytes became 15, the
        // 11-byte buffer fills, doubles to 22 and takes the rest.
        if (filled == bytes.size()) {
            if (static_cast<std::int64_t>(filled) > limit) throw tooBig();  // it grew
            bytes.resize(filled * 2);
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw bad();
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    // The check inside the loop runs only when the buffer is full, so a file that grew past the
    // limit within a doubled buffer is caught here.
    if (static_cast<std::int64_t>(filled) > limit) throw tooBig();
    bytes.resize(filled);
    return bytes;
}

// "format": a number that is not a Boolean, whole, within 64 bits.
std::optional<std::int64_t> formatNumber(const Value& value) {
    if (const auto* integer = value.get<std::int64_t>()) return *integer;
    if (const auto* real = value.get<double>()) {
        constexpr double bound = 9223372036854775808.0;  // 2^63
        // The range is half open because -2^63 fits in 64 bits and 2^63 does not; converting a
        // double outside it would be undefined. 1.0 gives 1, while 1.5 gives nothing.
        if (std::isfinite(*real) && *real == std::floor(*real) && *real >= -bound && *real < bound) {
            return static_cast<std::int64_t>(*real);
        }
    }
    return std::nullopt;
}

// One file to write: its path split into components, and a pointer to its content, which the
// property list still owns.
struct Entry {
    std::vector<std::string> parts;
    const Value::Data* bytes;
};

// Every check of the file; nothing touches the disk here.
std::vector<Entry> checkedEntries(const Value& plist, std::int64_t limit) {
    const auto* root = plist.get<Value::Dictionary>();
    if (!root) throw bad();
    const auto format = root->find("format");
    if (format == root->end()) throw bad();
    const auto version = formatNumber(format->second);
    if (!version) throw bad();
    // A higher version gets its own message, so the user hears that the file is newer, not that it
    // is broken.
    if (*version > formatVersion) throw fromNewerProgram();
    if (*version != formatVersion) throw bad();

    static const std::set<std::string, std::less<>> rootKeys = {"format", "app", "created", "settings", "files"};
    // Equal size together with the loop below means the root has exactly these keys, so the at()
    // calls further down find theirs.
    if (root->size() != rootKeys.size()) throw bad();
    for (const auto& [key, value] : *root) {
        if (!rootKeys.contains(key)) throw bad();
    }
    const auto& files = root->at("files");
    if (!root->at("app").is<std::string>() || !root->at("created").is<Value::Date>() ||
        !root->at("settings").is<Value::Dictionary>() || !files.is<Value::Dictionary>()) {
        throw bad();
    }
    const auto& entries = *files.get<Value::Dictionary>();
    for (const auto& [path, value] : entries) {
        if (!value.is<Value::Data>()) throw bad();
    }
    // Types are checked before the count, so a value that is not data is reported as a broken file
    // even when there are too many entries.
    if (entries.size() > maxEntries) throw notAllowed();

    Names names;
    std::int64_t total = 0, pictures = 0;
    std::vector<Entry> kept;
    kept.reserve(entries.size());
    for (const auto& [path, value] : entries) {
        auto parts = components(path);
        if (!parts || !names.take(*parts)) throw notAllowed();
        const auto& bytes = *value.get<Value::Data>();
        const auto size = static_cast<std::int64_t>(bytes.size());
        total += size;
        // The single-file limit comes before the total, so one oversized file is reported by its
        // path.
        if (size > maxFileBytes) throw entryTooBig(path);
        if (total > limit) throw entriesTooBig();
        if (parts->front() == picturesFolder) {
            pictures += size;
            // A picture sits directly in its folder, so its path has exactly two parts, and its
            // type is judged from its bytes, not from its name.
            if (parts->size() != 2 || size > maxPictureBytes || pictures > maxPicturesBytes || !imageExtension(bytes)) {
                throw notAllowed();
            }
        }
        kept.push_back({std::move(*parts), &bytes});
    }
    return kept;
}

// mkdir fails on a path that already exists, so success means the folder is new.
void makeFolder(const fs::path& path) {
    if (::mkdir(path.c_str(), folderMode) != 0 || ::chmod(path.c_str(), folderMode) != 0) throwErrno(path);
}

// O_EXCL makes the open fail if anything is already at the path, so no existing file is
// overwritten.
void writeNewFile(const fs::path& path, const Value::Data& bytes) {
    const Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, fileMode));
    if (fd.get() < 0) throwErrno(path);
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where the last call
        // stopped.
        const ssize_t put = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            throwErrno(path);
        }
        written += static_cast<std::size_t>(put);
    }
    if (::fchmod(fd.get(), fileMode) != 0) throwErrno(path);
}

// Writes each entry below staging, making parent folders as they are first needed. For parts a, b,
// c it makes a and a/b, then writes a/b/c; a path of one part goes straight into staging.
void unpack(const fs::path& staging, const std::vector<Entry>& entries) {
    std::set<std::string> made;
    for (const auto& entry : entries) {
        fs::path folder = staging;
        for (std::size_t i = 0; i + 1 < entry.parts.size(); ++i) {
            folder /= entry.parts[i];
            const std::string key = Names::fold(std::span(entry.parts).first(i + 1));
            struct stat info {};
            // lstat does not follow links, so a link in place of a folder fails the directory
            // test. A folder that exists is accepted only if this run made it under the same
            // folded key.
            if (::lstat(folder.c_str(), &info) != 0) {
                if (errno != ENOENT) throwErrno(folder);
                makeFolder(folder);
                made.insert(key);
            } else if (!S_ISDIR(info.st_mode) || !made.contains(key)) {
                throw notAllowed();
            }
        }
        writeNewFile(folder / entry.parts.back(), *entry.bytes);
    }
}

}  // namespace

void Staged::discard() const { fs::remove_all(temp); }

// Kept apart from tooBig() because the file itself can be small while its unfolded content is not.
Problem unfoldsTooFar() {
    return Problem(tessel::L("너무 커요. 이 파일은 같은 내용을 여러 곳에서 가리키고 있어서, 펼치면 파일 크기보다 훨씬 커져요."));
}

// The 50MB in the text is fixed wording, so it has to be changed together with maxFileBytes.
Problem entryTooBig(std::string_view path) {
    return Problem(tessel::L("너무 커요. 파일 안의 %@이(가) 50MB를 넘어요. 파일 하나는 50MB까지만 담을 수 있어요.", path));
}

Problem entriesTooBig() { return Problem(tessel::L("너무 커요. 파일 안의 항목을 모두 합치면 300MB를 넘어요.")); }

Value parse(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view magic = "bplist00";
    // The length test comes first, so memcmp does not read past the end of a short input.
    if (bytes.size() < magic.size() || std::memcmp(bytes.data(), magic.data(), magic.size()) != 0) throw bad();
    // Objects shared by many references would unfold past any file the import takes.
    auto parsed = platform::PropertyList::parse(bytes);
    if (parsed.shape == platform::PropertyList::Shape::tooLarge) throw unfoldsTooFar();
    if (!parsed.value) throw bad();
    return std::move(*parsed.value);
}

Staged inspect(const fs::path& file, std::int64_t limit, const fs::path& stagingParent) {
    // The lambda ends the life of the raw bytes before staging starts, so they are not held in
    // memory while the entries are written.
    const Value plist = [&] {
        const Bytes bytes = readWhole(file, limit);
        return parse(bytes);
    }();
    return stage(plist, limit, stagingParent);
}

Staged stage(const Value& plist, std::int64_t limit, const fs::path& stagingParent) {
    // Outside the try blocks on purpose: a refusal here reaches the caller as it is, and there is
    // no folder to remove yet.
    const auto entries = checkedEntries(plist, limit);
    const auto& root = *plist.get<Value::Dictionary>();

    // Staged beside the installed folders, so that the install moves them with a rename.
    const fs::path staging = stagingParent / (".setup-" + platform::newUUID());
    try {
        makeFolder(staging);
    } catch (const std::exception&) {
        throw couldNotProcess();
    }
    try {
        unpack(staging, entries);
        std::vector<std::string> paths;
        paths.reserve(entries.size());
        for (const auto& [path, value] : *root.at("files").get<Value::Dictionary>()) paths.push_back(path);
        // A setting that filter() does not accept is left out without refusing the file, unlike a
        // bad entry under files.
        return Staged{staging, filter(*root.at("settings").get<Value::Dictionary>()), count(paths, packsFolder),
                      count(paths, charactersFolder)};
    } catch (const Problem&) {
        // The error_code overload keeps a failed removal from throwing in place of the first
        // error. A Problem goes on unchanged; other exceptions become couldNotProcess() below.
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw;
    } catch (const std::exception&) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw couldNotProcess();
    }
}

}  // namespace kettlemoor::SetupFile
