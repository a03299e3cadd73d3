#include "Platform/SecretStore.hpp"

#include <libsecret/secret.h>

#include <memory>
#include <string>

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

struct ErrorSlot {
    GError* error = nullptr;
    ~ErrorSlot() {
        if (error) g_error_free(error);
    }
};

class DesktopSecrets final : public SecretStore {
public:
    std::optional<Secret> load(std::string_view service, std::string_view account) override {
        const std::string s(service), a(account);
        ErrorSlot slot;
        std::unique_ptr<SecretValue, decltype(&secret_value_unref)> value(
            secret_password_lookup_binary_sync(&schema, nullptr, &slot.error, "service", s.c_str(), "account",
                                               a.c_str(), nullptr),
            secret_value_unref);
        if (!value || slot.error) return std::nullopt;
        gsize length = 0;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(secret_value_get(value.get(), &length));
        return Secret(bytes, bytes + length);
    }

    bool store(std::string_view service, std::string_view account, std::string_view label,
               const Secret& value) override {
        remove(service, account);
        const std::string s(service), a(account), l(label);
        std::unique_ptr<SecretValue, decltype(&secret_value_unref)> secret(
            secret_value_new(reinterpret_cast<const gchar*>(value.data()), static_cast<gssize>(value.size()),
                             "application/octet-stream"),
            secret_value_unref);
        ErrorSlot slot;
        const gboolean stored =
            secret_password_store_binary_sync(&schema, SECRET_COLLECTION_DEFAULT, l.c_str(), secret.get(), nullptr,
                                              &slot.error, "service", s.c_str(), "account", a.c_str(), nullptr);
        return stored && !slot.error;
    }

    void remove(std::string_view service, std::string_view account) override {
        const std::string s(service), a(account);
        ErrorSlot slot;
        secret_password_clear_sync(&schema, nullptr, &slot.error, "service", s.c_str(), "account", a.c_str(),
                                   nullptr);
    }
};

}  // namespace

SecretStore& SecretStore::desktop() {
    static DesktopSecrets secrets;
    return secrets;
}

}  // namespace platform
