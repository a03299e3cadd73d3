#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "Kettlemoor/Updates/SelfUpdate/UpdateTestSupport.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Updates/Release/ManifestFields.hpp"
#include "Platform/Settings/SettingsValue.hpp"

namespace manifesttest {

// The 32 raw bytes of a test key pair's public half.
inline std::string rawPublicKey(const updatetest::SigningKey& key) {
    return *kettlemoor::updatecrypto::decodeBase64(key.publicKeyBase64());
}

inline std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// The failure the call ends with; a call that succeeds fails the test.
inline kettlemoor::ManifestFailure failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const kettlemoor::ManifestError& error) {
        return error.failure;
    }
    ADD_FAILURE() << "no failure";
    return kettlemoor::ManifestFailure::rollback;
}

inline platform::SettingsValue::Data data(std::string_view bytes) { return {bytes.begin(), bytes.end()}; }

// A folder holding a manifest and, unless told otherwise, its signature file beside it.
struct ManifestFolder {
    updatetest::TempFolder folder;

    ManifestFolder(std::string_view name, std::string_view manifest, const std::string* signature) {
        updatetest::writeAll(folder.path() / name, manifest);
        if (signature) updatetest::writeAll(folder.path() / (std::string(name) + ".sig"), *signature);
    }
    const std::filesystem::path& path() const { return folder.path(); }
};

}  // namespace manifesttest
