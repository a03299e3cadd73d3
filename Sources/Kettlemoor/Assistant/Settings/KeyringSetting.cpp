/*
 * Copies the stored secret into a string when constructed, then keeps that string and the keyring
 * item in step through set().
 */
#include "Kettlemoor/Assistant/Settings/KeyringSetting.hpp"

namespace kettlemoor {

KeyringSetting::KeyringSetting(platform::SecretStore& keyring, std::string service, std::string account,
                               std::string label, platform::Signal<>& willChange)
    : keyring_(keyring), service_(std::move(service)), account_(std::move(account)), label_(std::move(label)),
      willChange_(willChange) {
    if (const auto secret = keyring_.load(service_, account_)) value_.assign(secret->begin(), secret->end());
}

void KeyringSetting::set(std::string value) {
    // Announced while get() still returns the old text; the new value is kept in memory before the
    // keyring is touched.
    willChange_.emit();
    value_ = std::move(value);
    if (value_.empty()) {
        keyring_.remove(service_, account_);
    } else {
        keyring_.store(service_, account_, label_, platform::SecretStore::Secret(value_.begin(), value_.end()));
    }
}

}  // namespace kettlemoor
