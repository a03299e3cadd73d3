#pragma once

#include <string>

namespace platform {
class SecretStore;
}

namespace kettlemoor::KeyringNotice {

// What a feature that keeps a secret says when the desktop keyring cannot be used at all.
std::string unavailable();

// What the character says when the desktop keyring stops answering: what waits meanwhile, and
// that it goes on by itself once the keyring answers.
std::string notAnswering();

// The words for a secret the keyring did not take: why, when no keyring can be used, and
// otherwise the feature's own.
std::string refused(platform::SecretStore& keyring, std::string own);

}  // namespace kettlemoor::KeyringNotice
