/*
 * Keeps the meet's room code and member secret behind a set of functions, over either a keyring or
 * plain memory. In the keyring form, loading, saving and removing first try to finish moving an
 * older plain file into the keyring, and all of them share one record of whether that is still
 * pending. The keyring is held by reference, so it must outlive the store and its copies. The
 * memory form keeps its values alive through the functions themselves.
 */
#include "Kettlemoor/Social/Meet/MeetCodeStore.hpp"

#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Meet/MeetCode.hpp"
#include "Platform/Files.hpp"
#include "Platform/SecretStore.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t kMaxFileBytes = 4096;

// None means the keyring gave nothing for the account; an empty stored item comes back as an empty
// string.
std::optional<std::string> text(platform::SecretStore& secrets, std::string_view account) {
    const auto secret = secrets.load(MeetCodeStore::service, account);
    if (!secret) return std::nullopt;
    return std::string(secret->begin(), secret->end());
}

bool put(platform::SecretStore& secrets, std::string_view account, const std::string& value) {
    return secrets.store(MeetCodeStore::service, account, MeetCodeStore::label,
                         platform::SecretStore::Secret(value.begin(), value.end()));
}

// Moves the items of the earlier plain file into the keyring; true once nothing is left to move.
// A file that cannot be read as the program's own (a link, too large, not JSON) is left alone.
bool takeOver(platform::SecretStore& secrets, const std::filesystem::path& file) {
    nlohmann::json items;
    try {
        // Links are not followed and the size is bounded, so only a small file at this very path
        // is parsed.
        items = tessel::jsondepth::parseOrThrow(platform::files::readFileNoFollow(file, kMaxFileBytes));
    } catch (const platform::files::FileError&) {
        return true;
    } catch (const nlohmann::json::exception&) {
        return true;
    }
    if (!items.is_object()) return true;
    for (const auto& [key, account] : {std::pair{"room", MeetCodeStore::roomAccount},
                                       std::pair{"member", MeetCodeStore::memberAccount}}) {
        const auto found = items.find(key);
        // An item already in the keyring wins over the file's, so an old code never replaces a
        // newer one.
        if (found == items.end() || !found->is_string() || text(secrets, account)) continue;
        // Returning before the removal keeps the file. If "room" went in and "member" failed, the
        // next try finds the first in the keyring and skips it.
        if (!put(secrets, account, found->get<std::string>())) return false;  // kept for the next try
    }
    // Reached only when no item is left to move. A failed removal is ignored and the takeover
    // still counts as done.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return true;
}

}  // namespace

MeetCodeStore MeetCodeStore::keychain() {
    return keychain(platform::SecretStore::desktop(), []() -> std::optional<std::filesystem::path> {
        try {
            return platform::files::dataFolder() / fileName;
        } catch (const std::exception&) {
            // Without a data folder there is no older file, which ends the takeover.
            return std::nullopt;
        }
    });
}

MeetCodeStore MeetCodeStore::keychain(platform::SecretStore& secrets,
                                      std::function<std::optional<std::filesystem::path>()> oldFile) {
    // Shared, so that the functions below and copies of the store all see the takeover as done
    // once one of them has finished it.
    auto pending = std::make_shared<std::function<std::optional<std::filesystem::path>()>>(std::move(oldFile));
    // Every operation first finishes the takeover, once.
    const auto ready = [&secrets, pending] {
        // An empty function marks the takeover as done. While takeOver returns false it stays set,
        // and the next operation tries again.
        if (!*pending) return;
        const auto file = (*pending)();
        if (!file || takeOver(secrets, *file)) *pending = nullptr;
    };
    return {
        .load = [&secrets, ready]() -> std::optional<std::string> {
            ready();
            const auto code = text(secrets, roomAccount);
            // Stored text is checked again on the way out, so an item that is not a valid code
            // reads as none.
            return code ? MeetCode::normalized(*code) : std::nullopt;
        },
        .save = [&secrets, ready](const std::string& code) {
            ready();
            put(secrets, roomAccount, code);
        },
        .remove = [&secrets, ready] {
            // Taking over first matters here: otherwise a later operation could bring the
            // forgotten code back from the old file.
            ready();
            secrets.remove(service, roomAccount);
        },
        .loadSecret = [&secrets, ready] {
            ready();
            return text(secrets, memberAccount);
        },
        .saveSecret = [&secrets, ready](const std::string& secret) {
            ready();
            put(secrets, memberAccount, secret);
        },
        .lasts = [&secrets] { return secrets.available(); },
    };
}

MeetCodeStore MeetCodeStore::memory(std::optional<std::string> code) {
    struct Box {
        std::optional<std::string> code;
        std::optional<std::string> secret;
    };
    // One box serves the functions and all copies of the store. Codes come back as given or saved,
    // without the normalising of the keyring form.
    auto box = std::make_shared<Box>(Box{std::move(code), std::nullopt});
    return {
        .load = [box] { return box->code; },
        .save = [box](const std::string& saved) { box->code = saved; },
        .remove = [box] { box->code.reset(); },
        .loadSecret = [box] { return box->secret; },
        .saveSecret = [box](const std::string& secret) { box->secret = secret; },
        .lasts = [] { return true; },
    };
}

}  // namespace kettlemoor
