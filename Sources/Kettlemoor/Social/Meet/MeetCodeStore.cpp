#include "Kettlemoor/Social/Meet/MeetCodeStore.hpp"

#include <memory>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Meet/MeetCode.hpp"
#include "Platform/Files.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t kMaxFileBytes = 4096;
constexpr const char* kCodeKey = "room";
constexpr const char* kSecretKey = "member";

nlohmann::json readItems(const std::filesystem::path& path) {
    try {
        auto json = nlohmann::json::parse(platform::files::readFileNoFollow(path, kMaxFileBytes));
        if (json.is_object()) return json;
    } catch (const std::exception&) {
    }
    return nlohmann::json::object();
}

std::optional<std::string> item(const std::filesystem::path& path, const char* key) {
    const auto items = readItems(path);
    const auto found = items.find(key);
    if (found == items.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Replaces one item in place, so the other survives and a failed write loses nothing.
void setItem(const std::filesystem::path& path, const char* key, const std::optional<std::string>& value) {
    try {
        auto items = readItems(path);
        if (value) {
            items[key] = *value;
        } else {
            items.erase(key);
        }
        platform::files::writeJSONAtomically(path, items, 0600);
    } catch (const std::exception&) {
    }
}

}  // namespace

// The user's file, looked up on each use so that a meet that never stores anything makes no
// folder; none when there is no data folder.
static std::optional<MeetCodeStore> userFile() {
    try {
        return MeetCodeStore::file(platform::files::dataFolder() / MeetCodeStore::fileName);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

MeetCodeStore MeetCodeStore::keychain() {
    return {
        .load = [] { const auto store = userFile(); return store ? store->load() : std::nullopt; },
        .save = [](const std::string& code) { if (const auto store = userFile()) store->save(code); },
        .remove = [] { if (const auto store = userFile()) store->remove(); },
        .loadSecret = [] { const auto store = userFile(); return store ? store->loadSecret() : std::nullopt; },
        .saveSecret = [](const std::string& secret) { if (const auto store = userFile()) store->saveSecret(secret); },
    };
}

MeetCodeStore MeetCodeStore::file(std::filesystem::path path) {
    return {
        .load = [path] {
            const auto code = item(path, kCodeKey);
            return code ? MeetCode::normalized(*code) : std::nullopt;
        },
        .save = [path](const std::string& code) { setItem(path, kCodeKey, code); },
        .remove = [path] { setItem(path, kCodeKey, std::nullopt); },
        .loadSecret = [path] { return item(path, kSecretKey); },
        .saveSecret = [path](const std::string& secret) { setItem(path, kSecretKey, secret); },
    };
}

MeetCodeStore MeetCodeStore::memory(std::optional<std::string> code) {
    struct Box {
        std::optional<std::string> code;
        std::optional<std::string> secret;
    };
    auto box = std::make_shared<Box>(Box{std::move(code), std::nullopt});
    return {
        .load = [box] { return box->code; },
        .save = [box](const std::string& saved) { box->code = saved; },
        .remove = [box] { box->code.reset(); },
        .loadSecret = [box] { return box->secret; },
        .saveSecret = [box](const std::string& secret) { box->secret = secret; },
    };
}

}  // namespace kettlemoor
