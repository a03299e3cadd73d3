/*
 * Keeps each settings collection in memory and mirrors it to one property list file in the config
 * folder. Opening goes through a registry keyed by path, so callers that name the same file share
 * one store. A change only queues its store; a single background thread waits for the burst to
 * settle and then flushes it, while destruction and flushAll write on the calling thread. A store
 * whose file could be neither read nor moved aside stays usable in memory but never writes.
 */
#include "Platform/FileSettingsStore.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Files.hpp"
#include "Platform/PropertyList.hpp"

namespace platform {
namespace {

constexpr std::size_t maxSuiteNameBytes = 200;
// How long the writer waits after the first change of a burst before it writes.
constexpr auto burstDelay = std::chrono::milliseconds(50);

void report(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// Makes a refused name fit for an error message: a line feed becomes the four characters \x0A,
// which with the closing NUL fill the five-byte buffer. Bytes from 0x80 up pass unchanged, so
// UTF-8 text stays readable.
std::string printable(std::string_view name) {
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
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

// The name becomes a file name in open, so whatever could leave the config folder or hide the file
// is refused with a SettingsError. The empty check has to come first, because front() needs at
// least one character. Two dots are refused anywhere, so "a..b" fails too.
void checkSuiteName(std::string_view name) {
    const auto refuse = [&](const char* why) { throw SettingsError(std::string(why) + ": \"" + printable(name) + "\""); };
    if (name.empty()) throw SettingsError("설정 모음 이름이 비어 있어요");
    if (name.size() > maxSuiteNameBytes) refuse("설정 모음 이름이 200바이트보다 길어요");
    if (hasControlCharacter(name)) refuse("설정 모음 이름에 제어 문자를 쓸 수 없어요");
    if (name.front() == '.') refuse("설정 모음 이름은 '.'로 시작할 수 없어요");
    if (name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        refuse("설정 모음 이름에 '/'나 '..'를 쓸 수 없어요");
    if (name == FileSettingsStore::userDomain) refuse("사용자 설정의 이름은 설정 모음 이름으로 쓸 수 없어요");
}

// Renames an unreadable file beside itself, never over an earlier copy.
bool keepAside(const std::filesystem::path& path) {
    // Starting at EEXIST lets the loop begin. The names tried are ".unreadable", then
    // ".unreadable-2" up to ".unreadable-1000"; an error other than a taken name ends the search
    // at once.
    int error = EEXIST;
    for (int attempt = 1; attempt <= 1000 && error == EEXIST; ++attempt) {
        std::string kept = path.string() + ".unreadable";
        if (attempt > 1) kept += "-" + std::to_string(attempt);
        // link fails when the name is taken, so no earlier copy is replaced.
        if (::link(path.c_str(), kept.c_str()) == 0) {
            ::unlink(path.c_str());
            report("읽을 수 없는 설정 파일을 " + kept + "(으)로 옮기고 새로 시작해요");
            return true;
        }
        error = errno;
    }
    report("읽을 수 없는 설정 파일을 옮기지 못해 이번 실행의 변경은 저장하지 않아요: " + path.string() + ": " +
           std::strerror(error));
    return false;
}

struct Registry {
    std::mutex mutex;  // guards open
    // Weak, so the registry keeps no store alive; the key is the full path of the file.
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
            // Sleeping before the queue is taken, and without the lock, lets stores that change in
            // the meantime join the same batch.
            std::this_thread::sleep_for(burstDelay);
            std::vector<std::weak_ptr<FileSettingsStore>> batch;
            {
                std::lock_guard lock(mutex_);
                batch.swap(queue_);
            }
            for (const auto& weak : batch) {
                // A store that is already gone is skipped, since its destructor did its own flush.
                if (const auto store = weak.lock()) store->flush();
            }
        }
    }

    std::mutex mutex_;  // guards queue_
    std::condition_variable wake_;
    std::vector<std::weak_ptr<FileSettingsStore>> queue_;
};

std::shared_ptr<FileSettingsStore> FileSettingsStore::openUserDomain() { return open(userDomain); }

std::shared_ptr<FileSettingsStore> FileSettingsStore::openSuite(std::string_view name) {
    checkSuiteName(name);
    return open(name);
}

std::shared_ptr<FileSettingsStore> FileSettingsStore::open(std::string_view name) {
    const auto path = files::configFolder() / (std::string(name) + ".plist");
    auto& registry = Registry::shared();
    // Held from the lookup until the new store is entered, so two threads opening the same path
    // cannot each make a store and overwrite the other's file.
    std::lock_guard lock(registry.mutex);
    std::erase_if(registry.open, [](const auto& entry) { return entry.second.expired(); });
    if (const auto found = registry.open.find(path.string()); found != registry.open.end()) {
        if (auto store = found->second.lock()) return store;
    }
    auto store = std::make_shared<FileSettingsStore>(Key{}, path);
    registry.open.insert_or_assign(path.string(), store);
    return store;
}

// Decides both the starting contents and whether this run may write. A file that is too large,
// malformed or not a dictionary at its root gives empty contents, with writing allowed only if
// keepAside moved it away. After another read error the file stays in place and writing is off, so
// settings that may still be intact are not replaced by an empty set.
FileSettingsStore::Loaded FileSettingsStore::load(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = files::readFileNoFollow(path, std::numeric_limits<std::uint32_t>::max());
    } catch (const files::FileError& error) {
        if (error.kind() == files::FileError::Kind::notFound) return {};
        if (error.kind() == files::FileError::Kind::tooLarge) return {{}, keepAside(path)};
        report(std::string("설정 파일을 읽을 수 없어 이번 실행의 변경은 저장하지 않아요: ") + error.what());
        return {{}, false};
    }
    auto value = PropertyList::read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!value || !value->is<SettingsValue::Dictionary>()) return {{}, keepAside(path)};
    return {std::move(*value->get<SettingsValue::Dictionary>()), true};
}

FileSettingsStore::FileSettingsStore(Key, std::filesystem::path path) : FileSettingsStore(load(path), path) {}

FileSettingsStore::FileSettingsStore(Loaded loaded, const std::filesystem::path& path)
    : MemorySettingsStore(std::move(loaded.contents)), path_(path), persistent_(loaded.persistent) {}

FileSettingsStore::~FileSettingsStore() { flush(); }

void FileSettingsStore::didChange() {
    // Only the change that turns the flag from false to true queues the store, so a hundred quick
    // changes make one entry. The queue gets a weak pointer and does not prolong the store's life.
    if (persistent_ && !queued_.exchange(true)) Writer::shared().enqueue(weak_from_this());
}

// Returns true when the file matches the snapshot, whether or not a write was needed. writeMutex_
// keeps the writer thread and direct callers from writing the same file at once, so an older
// snapshot cannot land on top of a newer one.
bool FileSettingsStore::flush() {
    if (!persistent_) return false;
    std::lock_guard lock(writeMutex_);
    // Cleared before the snapshot, so a change made after it queues the store again.
    queued_ = false;
    const auto [contents, generation] = snapshot();
    if (generation == writtenGeneration_) return true;
    try {
        // An empty store is stored as no file at all, and load accepts a missing file. Removing
        // one that does not exist is not an error.
        if (contents.empty()) {
            std::filesystem::remove(path_);
        } else {
            const auto bytes = PropertyList::write(SettingsValue(contents));
            files::writeFileAtomically(path_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                       0600);
        }
    } catch (const std::exception& error) {
        // One report per run of failures; a successful write arms it again. writtenGeneration_
        // stays as it was, so the next flush tries again even without a new change.
        if (!reportedFailure_) report(std::string("설정을 저장하지 못했어요: ") + error.what());
        reportedFailure_ = true;
        return false;
    }
    writtenGeneration_ = generation;
    reportedFailure_ = false;
    return true;
}

void FileSettingsStore::flushAll() {
    std::vector<std::shared_ptr<FileSettingsStore>> stores;
    {
        auto& registry = Registry::shared();
        std::lock_guard lock(registry.mutex);
        for (const auto& [path, weak] : registry.open) {
            // The strong pointers keep the stores alive after the registry is unlocked, so the
            // slow file writes below do not hold up open.
            if (auto store = weak.lock()) stores.push_back(std::move(store));
        }
    }
    for (const auto& store : stores) store->flush();
}

}  // namespace platform
