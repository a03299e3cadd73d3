#include "Platform/Settings/FileSettingsStore.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Files.hpp"
#include "Platform/PropertyList.hpp"
#include "Platform/SetAside.hpp"
#include "Platform/Text.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace platform {
namespace {

constexpr std::size_t maxSuiteNameBytes = 200;
// How long the writer waits after the first change of a burst before it writes.
constexpr auto burstDelay = std::chrono::milliseconds(50);

void report(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The name as it can be shown: controls, and every byte past ASCII of a name that is not UTF-8,
// as "\xNN".
std::string printable(std::string_view name) {
    const bool utf8 = text::isValidUTF8(name);
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (!utf8 && byte >= 0x80)) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

bool hasControlCharacter(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        // U+0080 to U+009F in UTF-8
        if (byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F &&
            static_cast<unsigned char>(name[i + 1]) >= 0x80)
            return true;
    }
    return false;
}

void refuseBadSuiteName(std::string_view name) {
    const auto refuse = [&](std::string_view why) { throw SettingsError(tessel::L(why) + ": \"" + printable(name) + "\""); };
    if (name.empty()) throw SettingsError(tessel::L("설정 묶음의 이름이 비어 있어요"));
    if (name.size() > maxSuiteNameBytes) refuse("설정 묶음의 이름이 200바이트보다 길어요");
    // The name goes with every keyring item of the run, and the keyring takes only UTF-8.
    if (!text::isValidUTF8(name)) refuse("설정 묶음의 이름이 UTF-8 글자가 아니에요");
    if (hasControlCharacter(name)) refuse("설정 묶음의 이름에 제어 문자를 쓸 수 없어요");
    if (name.front() == '.') refuse("설정 묶음의 이름은 '.'로 시작할 수 없어요");
    if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        refuse("설정 묶음의 이름에 '/'나 '..'를 쓸 수 없어요");
    if (name == FileSettingsStore::userDomain) refuse("사용자 설정의 이름은 설정 묶음의 이름으로 쓸 수 없어요");
}

// Renames an unreadable file beside itself, never over an earlier copy; answers its new name.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path) {
    auto kept = files::setAside(path, ".unreadable");
    if (kept) {
        report("읽을 수 없는 설정 파일을 " + kept->string() + "(으)로 옮기고 새로 시작해요");
    } else {
        report("읽을 수 없는 설정 파일을 옮기지 못해 이번 실행의 변경은 저장하지 않아요: " + path.string() + ": " +
               std::strerror(errno));
    }
    return kept;
}

// Where a path's symbolic links lead, link after link: the path itself when it is none. A link
// that cannot be read, or a chain that does not end, throws FileError.
std::filesystem::path linkTarget(std::filesystem::path path) {
    constexpr int maxLinks = 40;
    for (int followed = 0; followed < maxLinks; ++followed) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) return path;
        const auto target = std::filesystem::read_symlink(path, error);
        if (error) {
            throw files::FileError(files::FileError::Kind::ioError, path.string(),
                                   "cannot read the link " + path.string() + ": " + error.message());
        }
        auto next = path.parent_path() / target;
        // The folders on the way are resolved; a last part that is a link is taken next round.
        path = std::filesystem::weakly_canonical(next, error);
        if (error) path = std::move(next);
    }
    throw files::FileError(files::FileError::Kind::symbolicLink, path.string(),
                           "too many symbolic links: " + path.string());
}

// The domain's changes stay in memory, since where cannot be written (notKept), or since the file
// there could not be read and must not be replaced (unread).
FileSettingsStore::Loaded& inMemoryOnly(FileSettingsStore::Loaded& loaded, std::filesystem::path where,
                                        SettingsTrouble::Kind kind = SettingsTrouble::Kind::notKept) {
    loaded.persistent = false;
    loaded.trouble = SettingsTrouble{kind, std::move(where)};
    return loaded;
}

// The domain starts empty, its unreadable file set aside if it can be.
FileSettingsStore::Loaded& setAside(FileSettingsStore::Loaded& loaded) {
    const auto kept = keepAside(loaded.file);
    if (!kept) return inMemoryOnly(loaded, loaded.file, SettingsTrouble::Kind::unread);
    loaded.trouble = SettingsTrouble{SettingsTrouble::Kind::keptAside, *kept};
    return loaded;
}

// Whether name is prefix and the six letters or digits that a write's temporary file ends in.
bool isTemporaryName(std::string_view name, std::string_view prefix) {
    constexpr std::size_t randomPart = 6;
    if (name.size() != prefix.size() + randomPart || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Why the folder cannot take a new file, or none when it can.
std::optional<std::string> unwritable(const std::filesystem::path& folder) {
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return std::nullopt;
    return std::string(std::strerror(errno));
}

struct Registry {
    std::mutex mutex;  // guards open
    std::map<std::string, std::weak_ptr<FileSettingsStore>, std::less<>> open;

    // Never destroyed, so stores that outlive the other statics can still use it.
    static Registry& shared() {
        static auto* registry = new Registry;
        return *registry;
    }
};

}  // namespace

// The one thread that writes every store's file. It lives for the whole process; stores write
// their last changes themselves when they are destroyed or flushed.
class FileSettingsStore::Writer {
public:
    static Writer& shared() {
        static auto* writer = new Writer;
        return *writer;
    }

    void enqueue(std::weak_ptr<FileSettingsStore> store) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(store));
        }
        wake_.notify_one();
    }

private:
    Writer() {
        std::thread([this] { run(); }).detach();
    }

    [[noreturn]] void run() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !queue_.empty(); });
            }
            std::this_thread::sleep_for(burstDelay);
            std::vector<std::weak_ptr<FileSettingsStore>> batch;
            {
                std::lock_guard lock(mutex_);
                batch.swap(queue_);
            }
            for (const auto& weak : batch) {
                if (const auto store = weak.lock()) store->flush();
            }
        }
    }

    std::mutex mutex_;  // guards queue_
    std::condition_variable wake_;
    std::vector<std::weak_ptr<FileSettingsStore>> queue_;
};

std::shared_ptr<FileSettingsStore> FileSettingsStore::openUserDomain() { return open(userDomain); }

void FileSettingsStore::checkSuiteName(std::string_view name) { refuseBadSuiteName(name); }

std::shared_ptr<FileSettingsStore> FileSettingsStore::openSuite(std::string_view name) {
    checkSuiteName(name);
    return open(name);
}

std::shared_ptr<FileSettingsStore> FileSettingsStore::open(std::string_view name) {
    const std::string fileName = std::string(name) + ".plist";
    std::filesystem::path path;
    Loaded folderless;
    try {
        path = files::configFolder() / fileName;
    } catch (const files::FileError& error) {
        report(std::string("설정 폴더를 쓸 수 없어 이번 실행의 설정은 저장하지 않아요: ") + error.what());
        inMemoryOnly(folderless, error.path());
    }
    // A domain without a folder is known by its file name, which no absolute path can equal.
    const std::string key = path.empty() ? fileName : path.string();
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.open, [](const auto& entry) { return entry.second.expired(); });
    if (const auto found = registry.open.find(key); found != registry.open.end()) {
        if (auto store = found->second.lock()) return store;
    }
    auto store = std::make_shared<FileSettingsStore>(Key{}, path, path.empty() ? std::move(folderless) : load(path));
    registry.open.insert_or_assign(key, store);
    return store;
}

FileSettingsStore::Loaded FileSettingsStore::load(const std::filesystem::path& path) {
    Loaded loaded;
    loaded.file = path;
    try {
        loaded.file = linkTarget(path);
        const auto bytes = files::readFileNoFollow(loaded.file, maxFileBytes);
        auto value = PropertyList::read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (!value || !value->is<SettingsValue::Dictionary>()) return std::move(setAside(loaded));
        loaded.contents = std::move(*value->get<SettingsValue::Dictionary>());
    } catch (const files::FileError& error) {
        if (error.kind() == files::FileError::Kind::tooLarge) return std::move(setAside(loaded));
        if (error.kind() != files::FileError::Kind::notFound) {
            report(std::string("설정 파일을 읽을 수 없어 이번 실행의 변경은 저장하지 않아요: ") + error.what());
            return std::move(inMemoryOnly(loaded, loaded.file, SettingsTrouble::Kind::unread));
        }
    }
    const auto folder = loaded.file.parent_path();
    if (const auto why = unwritable(folder)) {
        report("설정 폴더에 쓸 수 없어 이번 실행의 변경은 저장되지 않아요: " + folder.string() + ": " + *why);
        loaded.trouble = SettingsTrouble{SettingsTrouble::Kind::notKept, folder};
    }
    return loaded;
}

FileSettingsStore::FileSettingsStore(Key, std::filesystem::path path, Loaded loaded)
    : MemorySettingsStore(std::move(loaded.contents)), path_(std::move(path)), file_(std::move(loaded.file)),
      persistent_(loaded.persistent), trouble_(std::move(loaded.trouble)) {
    if (trouble_ && trouble_->kind == SettingsTrouble::Kind::notKept) failing_ = trouble_;
}

FileSettingsStore::~FileSettingsStore() { flush(); }

void FileSettingsStore::didChange() {
    if (persistent_ && !queued_.exchange(true)) Writer::shared().enqueue(weak_from_this());
}

bool FileSettingsStore::flush() {
    if (!persistent_) return false;
    std::lock_guard lock(writeMutex_);
    // Cleared before the snapshot, so a change made after it queues the store again.
    queued_ = false;
    const auto [contents, generation] = snapshot();
    if (generation == writtenGeneration_) return true;
    try {
        write(contents);
    } catch (const std::exception& error) {
        if (!failing_) {
            report(std::string("설정을 저장하지 못했어요: ") + error.what());
            const auto* refused = dynamic_cast<const files::FileError*>(&error);
            const bool tooBig = refused && refused->kind() == files::FileError::Kind::tooLarge;
            failing_ = SettingsTrouble{tooBig ? SettingsTrouble::Kind::tooBig : SettingsTrouble::Kind::notKept, file_};
            saveFailed()(*failing_);
        }
        return false;
    }
    writtenGeneration_ = generation;
    if (const auto over = std::exchange(failing_, std::nullopt)) savedAgain()(*over);
    return true;
}

std::optional<SettingsStore::Room> FileSettingsStore::room(const SettingsValue::Dictionary& contents) const {
    if (!persistent_) return std::nullopt;
    return Room{PropertyList::write(SettingsValue(contents)).size(), maxFileBytes};
}

void FileSettingsStore::write(const SettingsValue::Dictionary& contents) const {
    // Through a link the file stays, so the link keeps leading somewhere.
    if (contents.empty() && file_ == path_) {
        std::filesystem::remove(file_);
        return;
    }
    const auto bytes = PropertyList::write(SettingsValue(contents));
    if (bytes.size() > maxFileBytes) {
        throw files::FileError(files::FileError::Kind::tooLarge, file_.string(),
                               "the settings would take " + std::to_string(bytes.size()) + " bytes, more than " +
                                   std::to_string(maxFileBytes));
    }
    files::writeFileAtomically(file_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0600);
}

Signal<const SettingsTrouble&>& FileSettingsStore::saveFailed() {
    // Never destroyed, so the writer can still raise it while the program ends.
    static auto* signal = new Signal<const SettingsTrouble&>;
    return *signal;
}

Signal<const SettingsTrouble&>& FileSettingsStore::savedAgain() {
    // Never destroyed, as saveFailed.
    static auto* signal = new Signal<const SettingsTrouble&>;
    return *signal;
}

std::size_t FileSettingsStore::removeLeftovers() const {
    if (path_.empty()) return 0;
    const std::string prefix = "." + path_.filename().string() + ".";
    std::size_t removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!isTemporaryName(name, prefix)) continue;
        // Opened without following a link, and checked to be a plain file, before it is locked.
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    if (removed > 0) {
        report("지난번에 끝나지 못한 저장이 남긴 임시 파일 " + std::to_string(removed) + "개를 지웠어요: " +
               path_.parent_path().string());
    }
    return removed;
}

void FileSettingsStore::flushAll() {
    std::vector<std::shared_ptr<FileSettingsStore>> stores;
    {
        auto& registry = Registry::shared();
        std::lock_guard lock(registry.mutex);
        for (const auto& [path, weak] : registry.open) {
            if (auto store = weak.lock()) stores.push_back(std::move(store));
        }
    }
    for (const auto& store : stores) store->flush();
}

}  // namespace platform
