#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Updates/SelfUpdate/UpdateTestSupport.hpp"
#include "Kettlemoor/main/ModeTable.hpp"

namespace updatetest {

// A private temporary folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "manifest-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// The raw 32 bytes of key's public half.
inline std::string rawPublicKey(const SigningKey& key) { return *kettlemoor::updatecrypto::decodeBase64(key.publicKeyBase64()); }

// A folder holding name and its signature by key.
inline void writeSigned(const TemporaryFolder& folder, const SigningKey& key, const std::string& name,
                        const std::string& manifest) {
    folder.write(name, manifest);
    folder.write(name + ".sig", key.sign(manifest) + "\n");
}

// A program bundle as the install rules lay it out: <root>/bin/Kettlemoor, <root>/share/kettlemoor.
inline std::filesystem::path makeBundle(const TemporaryFolder& folder, const std::string& name) {
    folder.write(name + "/bin/Kettlemoor", "");
    folder.write(name + "/share/kettlemoor/bundle.json", "{}");
    return folder.path() / name;
}

inline const std::string digest(64, 'a');

// An update.json that passes every rule.
inline nlohmann::json release(std::int64_t build = 12, const std::string& version = "3.10.0",
                              const std::string& minSystem = "2.31") {
    return {{"version", version},     {"build", build},         {"url", "https://updates.bramblewick.app/k.zip"},
            {"sha256", digest},       {"minSystem", minSystem}, {"notes", "더 빨라요"}};
}

// The option's own row of the program's table run on folder: its status and what it printed.
inline std::pair<int, std::string> runCheckRow(std::string_view option, const std::filesystem::path& folder) {
    const auto table = kettlemoor::modeTable();
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& mode) { return mode.option == option; });
    if (row == table.end() || !row->wired()) {
        ADD_FAILURE() << option << " has no handler";
        return {-1, {}};
    }
    testing::internal::CaptureStdout();
    const int status = row->check(folder);
    return {status, testing::internal::GetCapturedStdout()};
}

}  // namespace updatetest
