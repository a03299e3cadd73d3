#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Kettlemoor/Updates/Release/ManifestCheckWords.hpp"
#include "Kettlemoor/Updates/Release/ManifestTestSupport.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

constexpr UpdateCheck::ManifestFile file{"plugins.json", 10, 4};

// A folder that cannot be read from names the one of its two files that is not there to read.
TEST(ManifestCheckWords, AFolderThatCannotBeReadNamesTheFileThatIsNot) {
    struct Case {
        const char* name;
        bool manifest;
        bool signature;
        bool signatureIsAFolder;
        const char* named;
    };
    const Case cases[] = {
        {"neither file", false, false, false, "plugins.json"},
        {"no manifest", false, true, false, "plugins.json"},
        {"no signature", true, false, false, "plugins.json.sig"},
        {"a folder where the signature goes", true, false, true, "plugins.json.sig"},
    };
    for (const auto& c : cases) {
        const updatetest::TemporaryFolder folder;
        if (c.manifest) folder.write("plugins.json", "{}");
        if (c.signature) folder.write("plugins.json.sig", "sig");
        if (c.signatureIsAFolder) fs::create_directory(folder.path() / "plugins.json.sig");
        const auto words = manifestcheck::notFetched(file, folder.path(), UpdateError(UpdateError::badManifest));
        EXPECT_EQ(words, (folder.path() / c.named).string() + " 파일을 읽지 못했어요. 파일이 없거나 읽을 수 없어요.")
            << c.name;
    }
}

// Without a folder both files are downloaded at once: the words name the manifest's address and
// its signature file together, and say why.
TEST(ManifestCheckWords, ADownloadThatFailedSaysWhy) {
    struct Case {
        UpdateError::Code code;
        std::string words;
    };
    const std::string address = "https://updates.bramblewick.app/plugins.json";
    const Case cases[] = {
        {UpdateError::offline, address + " 파일이나 그 서명 파일을 받지 못했어요. 업데이트 서버에 연결하지 못했어요."},
        {UpdateError::badHost, address + " 파일이나 그 서명 파일을 받지 못했어요. 업데이트 주소가 브램블윅 사이트가 아니에요."},
        {UpdateError::badManifest, address + " 파일이나 그 서명 파일이 받을 수 있는 크기보다 커요."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manifestcheck::notFetched(file, std::nullopt, UpdateError(c.code)), c.words) << c.words;
    }
    EXPECT_EQ(manifestcheck::notFetched(file, std::nullopt, std::runtime_error("no thread")),
              address + " 파일이나 그 서명 파일을 받지 못했어요. 업데이트 서버에 연결하지 못했어요.");
}

// A refused pair of files names the file at fault: the one over its limit, and for a signature
// that does not match both the manifest and its signature file.
TEST(ManifestCheckWords, RefusedFilesAreNamedWithWhatIsWrong) {
    const fs::path folder = "/home/someone/manifests";
    struct Case {
        const char* name;
        UpdateCheck::ManifestBytes bytes;
        ManifestFailure failure;
        std::string words;
    };
    const Case cases[] = {
        {"manifest over its limit", {std::string(11, ' '), "sig"}, ManifestFailure::tooBig,
         "/home/someone/manifests/plugins.json 파일이 너무 커요. 10바이트까지만 받아요."},
        {"signature over its limit", {"{}", "sig-x"}, ManifestFailure::tooBig,
         "/home/someone/manifests/plugins.json.sig 파일이 너무 커요. 4바이트까지만 받아요."},
        {"another signature", {"{}", "sig"}, ManifestFailure::badSignature,
         "/home/someone/manifests/plugins.json 파일의 서명이 맞지 않아요. 브램블윅이 서명한 그대로의 파일이 아니에요"
         "(서명 파일: /home/someone/manifests/plugins.json.sig)."},
        {"signed, but not a manifest", {"{}", "sig"}, ManifestFailure::badManifest,
         "/home/someone/manifests/plugins.json 파일은 서명은 맞지만 내용을 읽을 수 없어요. 빠졌거나 잘못된 값이 있어요."},
    };
    for (const auto& c : cases) EXPECT_EQ(manifestcheck::refused(file, folder, c.bytes, c.failure), c.words) << c.name;
    EXPECT_EQ(manifestcheck::refused(file, std::nullopt, {"{}", "sig"}, ManifestFailure::badManifest),
              "https://updates.bramblewick.app/plugins.json 파일은 서명은 맞지만 내용을 읽을 수 없어요. 빠졌거나 잘못된 값이 "
              "있어요.")
        << "a downloaded file is named by its address";
}

}  // namespace
}  // namespace kettlemoor
