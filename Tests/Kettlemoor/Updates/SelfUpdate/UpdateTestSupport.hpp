#pragma once

#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Support/TempFolder.hpp"

namespace updatetest {

inline std::string base64(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// A fresh Ed25519 key pair standing in for the maker's.
class SigningKey {
public:
    SigningKey() {
        EVP_PKEY* key = nullptr;
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                           EVP_PKEY_CTX_free);
        EVP_PKEY_keygen_init(context.get());
        EVP_PKEY_keygen(context.get(), &key);
        key_.reset(key);
    }

    std::string publicKeyBase64() const {
        std::string raw(32, '\0');
        std::size_t length = raw.size();
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &length);
        return base64(raw);
    }

    // The Base64 text of the signature over message.
    std::string sign(std::string_view message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get());
        std::string signature(64, '\0');
        std::size_t length = signature.size();
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size());
        return base64(signature);
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, EVP_PKEY_free};
};

struct ZipEntry {
    std::string name;
    std::string data;
    std::uint32_t mode = S_IFREG | 0644;  // unix type and permissions
};

// A zip archive of stored (uncompressed) entries.
inline std::string storedZip(const std::vector<ZipEntry>& entries) {
    std::string local, central;
    auto u16 = [](std::string& out, std::uint32_t v) { out += {char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    auto u32 = [&](std::string& out, std::uint32_t v) { u16(out, v & 0xFFFF), u16(out, v >> 16); };
    for (const auto& entry : entries) {
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        const auto offset = static_cast<std::uint32_t>(local.size());
        const auto size = static_cast<std::uint32_t>(entry.data.size());
        const auto nameLength = static_cast<std::uint32_t>(entry.name.size());
        u32(local, 0x04034b50), u16(local, 20), u16(local, 0), u16(local, 0), u32(local, 0);
        u32(local, crc), u32(local, size), u32(local, size), u16(local, nameLength), u16(local, 0);
        local += entry.name + entry.data;
        u32(central, 0x02014b50), u16(central, 3 << 8 | 20), u16(central, 20), u16(central, 0), u16(central, 0);
        u32(central, 0), u32(central, crc), u32(central, size), u32(central, size), u16(central, nameLength);
        u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0), u32(central, entry.mode << 16);
        u32(central, offset);
        central += entry.name;
    }
    std::string end;
    const auto count = static_cast<std::uint32_t>(entries.size());
    u32(end, 0x06054b50), u16(end, 0), u16(end, 0), u16(end, count), u16(end, count);
    u32(end, static_cast<std::uint32_t>(central.size())), u32(end, static_cast<std::uint32_t>(local.size())), u16(end, 0);
    return local + central + end;
}

// The archive of a release: the program and its resources under NubbinCursor.app.
inline std::string releaseZip(const std::string& id, const std::string& program = "#!/bin/sh\necho new\n") {
    return storedZip({
        {"NubbinCursor.app/bin/Kettlemoor", program, S_IFREG | 0755},
        {"NubbinCursor.app/share/kettlemoor/bundle.json", R"({"id": ")" + id + R"(", "build": "42"})"},
    });
}

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void writeAll(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// An installed program in a private folder: root/bin/Kettlemoor and root/share/kettlemoor.
inline std::filesystem::path installProgram(const std::filesystem::path& root, const std::string& id,
                                            const std::string& build, const std::string& program = "old") {
    writeAll(root / "bin/Kettlemoor", program);
    std::filesystem::permissions(root / "bin/Kettlemoor", std::filesystem::perms(0755));
    writeAll(root / "share/kettlemoor/bundle.json", R"({"id": ")" + id + R"(", "build": ")" + build + R"("})");
    return root;
}

using TempFolder = testsupport::TempFolder;

}  // namespace updatetest
