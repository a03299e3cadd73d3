#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Release/ReleaseManifest.hpp"
#include "Kettlemoor/Updates/Release/ManifestTestSupport.hpp"

using namespace kettlemoor;
using nlohmann::json;
using updatetest::digest;
using updatetest::release;

namespace {

std::optional<UpdateError::Code> verifyFailure(const std::string& manifest, const updatetest::SigningKey& key,
                                               const std::string& signature) {
    try {
        UpdateCheck::verify(manifest, signature, updatetest::rawPublicKey(key));
    } catch (const UpdateError& error) {
        return error.code();
    }
    return std::nullopt;
}

}  // namespace

TEST(UpdateManifestVerify, RefusesAManifestThatBreaksARule) {
    const updatetest::SigningKey key;
    const auto with = [](const char* field, json value) {
        auto manifest = release();
        manifest[field] = std::move(value);
        return manifest.dump();
    };
    auto missing = release();
    missing.erase("notes");
    struct Case {
        const char* what;
        std::string manifest;
        std::optional<UpdateError::Code> failure;
    };
    const Case cases[] = {
        {"good", release().dump(), {}},
        {"unknown keys are ignored", with("extra", 1), {}},
        {"upper-case digest", with("sha256", std::string(64, 'F')), {}},
        {"build as 12.0", with("build", 12.0), {}},
        {"digest of 63", with("sha256", std::string(63, 'a')), UpdateError::badManifest},
        {"digest of 65", with("sha256", std::string(65, 'a')), UpdateError::badManifest},
        {"digest with g", with("sha256", std::string(63, 'a') + "g"), UpdateError::badManifest},
        {"build 0", with("build", 0), UpdateError::badManifest},
        {"build -1", with("build", -1), UpdateError::badManifest},
        {"build 1.5", with("build", 1.5), UpdateError::badManifest},
        {"build as text", with("build", "12"), UpdateError::badManifest},
        {"notes missing", missing.dump(), UpdateError::badManifest},
        {"not an object", "[1]", UpdateError::badManifest},
        {"not JSON", "{", UpdateError::badManifest},
        {"plain http", with("url", "http://updates.bramblewick.app/k.zip"), UpdateError::badHost},
        {"third host", with("url", "https://other.example/k.zip"), UpdateError::badHost},
        {"not a URL", with("url", "zip"), UpdateError::badHost},
    };
    for (const auto& c : cases) EXPECT_EQ(verifyFailure(c.manifest, key, key.sign(c.manifest)), c.failure) << c.what;
    // The signature comes first: a broken document signed by another key is a bad signature.
    EXPECT_EQ(verifyFailure("{", key, updatetest::SigningKey().sign("{")), UpdateError::badSignature);
}

TEST(UpdateManifestVerify, GivesTheRecordAsWritten) {
    const updatetest::SigningKey key;
    const auto manifest = release().dump();
    const auto record = UpdateCheck::verify(manifest, key.sign(manifest), updatetest::rawPublicKey(key));
    EXPECT_EQ(record, (ReleaseManifest{"3.10.0", 12, "https://updates.bramblewick.app/k.zip", digest, "2.31", "더 빨라요"}));
}
