#include "Platform/SecretStore.hpp"

#include <libsecret/secret.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>

#include "Platform/BlockingCall.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Files.hpp"
#include "Platform/Text.hpp"
#include "Platform/TimedSecrets.hpp"

namespace platform {
namespace {

// Items carry the schema's name too, so only our own items match.
const SecretSchema schema = {
    "com.marlo.bramblewick.Secret",
    SECRET_SCHEMA_NONE,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Enough for the session bus to start the keyring daemon. A call that takes longer waits for
// something that may never come, such as an unlock prompt nobody answers, or a daemon that hangs.
constexpr std::chrono::seconds callLimit{5};
// The thread that draws the windows waits no longer than a frame or so would be missed for.
constexpr std::chrono::seconds uiCallLimit{1};
// A keyring that was locked or not there yet (a session still starting) is asked again after this.
constexpr double askAgainAfter = 10;
// A keyring silent for as long as a call off the UI thread waits for it is told of.
constexpr double tellSilenceAfter = 5;

struct ErrorSlot {
    GError* error = nullptr;
    ~ErrorSlot() {
        if (error) g_error_free(error);
    }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, decltype(&g_object_unref)>;

// Whether the keyring can be used without prompting: a Secret Service answers, and the collection
// new items go to exists and is unlocked. Writing to a missing or locked one would ask the user
// for a password through a prompt window, and the call would wait for that answer.
bool usableWithoutPrompt() {
    BlockingCall::expectOffUiThread("keyring probe");
    ErrorSlot slot;
    GObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &slot.error),
                                      g_object_unref);
    if (!service) return false;
    GObjectPtr<SecretCollection> collection(
        secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr,
                                         &slot.error),
        g_object_unref);
    return collection && !secret_collection_get_locked(collection.get());
}

// libsecret refuses attributes and labels that are not UTF-8 with a critical warning and no
// attributes, on which the search crashes; such a name is never sent.
bool sendable(std::initializer_list<std::string_view> texts) { return std::ranges::all_of(texts, text::isValidUTF8); }

// Looks at unlocked items only: a locked one would have to be unlocked through a prompt.
std::optional<SecretStore::Secret> lookup(const std::string& service, const std::string& account) {
    BlockingCall::expectOffUiThread("keyring search");
    if (!sendable({service, account})) return std::nullopt;
    std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> attributes(
        secret_attributes_build(&schema, "service", service.c_str(), "account", account.c_str(), nullptr),
        g_hash_table_unref);
    ErrorSlot slot;
    std::unique_ptr<GList, void (*)(GList*)> items(
        secret_service_search_sync(nullptr, &schema, attributes.get(), SECRET_SEARCH_LOAD_SECRETS, nullptr,
                                   &slot.error),
        [](GList* list) { g_list_free_full(list, g_object_unref); });
    if (!items || slot.error) return std::nullopt;
    std::unique_ptr<SecretValue, decltype(&secret_value_unref)> value(
        secret_item_get_secret(SECRET_ITEM(items->data)), secret_value_unref);
    if (!value) return std::nullopt;
    gsize length = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(secret_value_get(value.get(), &length));
    return SecretStore::Secret(bytes, bytes + length);
}

// The Secret Service replaces an item with the same attributes in the same collection, so the
// old value is dropped only once the new one is stored.
bool write(const std::string& service, const std::string& account, const std::string& label,
           const SecretStore::Secret& value) {
    BlockingCall::expectOffUiThread("keyring store");
    if (!sendable({service, account, label})) return false;
    std::unique_ptr<SecretValue, decltype(&secret_value_unref)> secret(
        secret_value_new(reinterpret_cast<const gchar*>(value.data()), static_cast<gssize>(value.size()),
                         "application/octet-stream"),
        secret_value_unref);
    ErrorSlot slot;
    const gboolean stored =
        secret_password_store_binary_sync(&schema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.get(), nullptr,
                                          &slot.error, "service", service.c_str(), "account", account.c_str(),
                                          nullptr);
    return stored && !slot.error;
}

void clear(const std::string& service, const std::string& account) {
    BlockingCall::expectOffUiThread("keyring clear");
    if (!sendable({service, account})) return;
    ErrorSlot slot;
    secret_password_clear_sync(&schema, nullptr, &slot.error, "service", service.c_str(), "account", account.c_str(),
                               nullptr);
}

// A test run's items are its own: the suite's name goes with every service it names, so the run
// neither reads nor replaces what the user's own program keeps in the same keyring.
std::string itemService(std::string_view service) {
    const auto suite = files::suiteInUse();
    return suite ? std::string(service) + " (" + *suite + ")" : std::string(service);
}

// libsecret's blocking calls run a loop of their own until the Secret Service answers, which may
// be never; they run on the store's worker so the caller's thread waits only so long.
TimedSecrets& desktopSecrets() {
    // Never destroyed, so a thread still calling it while the program ends finds it whole.
    static auto* const secrets = new TimedSecrets(
        {.usable = usableWithoutPrompt,
         .lookup = [](const std::string& service, const std::string& account) {
             return lookup(itemService(service), account);
         },
         .write = [](const std::string& service, const std::string& account, const std::string& label,
                     const SecretStore::Secret& value) { return write(itemService(service), account, label, value); },
         .clear = [](const std::string& service, const std::string& account) { clear(itemService(service), account); }},
        SystemClock::shared(), {.call = callLimit, .uiCall = uiCallLimit, .askAgainAfter = askAgainAfter, .tellAfter = tellSilenceAfter});
    return *secrets;
}

}  // namespace

SecretStore& SecretStore::desktop() { return desktopSecrets(); }

Signal<>& SecretStore::desktopStoppedAnswering() { return desktopSecrets().stoppedAnswering; }

}  // namespace platform
