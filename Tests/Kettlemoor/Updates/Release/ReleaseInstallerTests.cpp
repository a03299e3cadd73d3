#include <gtest/gtest.h>

#include <algorithm>

#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Updates/SelfUpdate/UpdateTestSupport.hpp"
#include "Kettlemoor/Updates/Release/ReleaseInstaller.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

constexpr const char* programID = "app.bramblewick.kettlemoor";
const std::string archiveURL = "https://updates.bramblewick.app/Kettlemoor.zip";

std::string program(const std::string& root, const std::string& id = programID, const std::string& build = "42") {
    return updatetest::storedZip({
        {root + "/bin/Kettlemoor", "#!/bin/sh\necho new\n", S_IFREG | 0755},
        {root + "/share/kettlemoor/bundle.json", R"({"id": ")" + id + R"(", "build": ")" + build + R"("})"},
    });
}

ReleaseManifest releaseOf(const std::string& archive) {
    return {"4.0.0", 42, archiveURL, updatecrypto::sha256Hex(archive), "2.17", ""};
}

}  // namespace

TEST(ReleaseInstaller, PrepareChecksTheDownloadedArchiveBeforeHandingOverTheNewProgram) {
    struct Case {
        const char* name;
        std::string archive;
        std::function<void(ReleaseManifest&)> change;
        std::optional<UpdateError::Code> error;
    };
    const auto none = [](ReleaseManifest&) {};
    const Case cases[] = {
        {"the program", program("Kettlemoor.app"), none, std::nullopt},
        {"digest in capitals", program("Kettlemoor.app"),
         [](ReleaseManifest& r) { std::transform(r.sha256.begin(), r.sha256.end(), r.sha256.begin(), ::toupper); },
         std::nullopt},
        {"another digest", program("Kettlemoor.app"), [](ReleaseManifest& r) { r.sha256 = std::string(64, '0'); },
         UpdateError::checksum},
        {"not a zip", "not a zip", none, UpdateError::unzip},
        {"bundle inside a subfolder", program("release/Kettlemoor.app"), none, UpdateError::unzip},
        {"another program", program("Kettlemoor.app", "org.example.other"), none, UpdateError::badBundle},
        {"build written 42.0", program("Kettlemoor.app", programID, "42.0"), none, UpdateError::badBundle},
        {"a link outside the archive",
         updatetest::storedZip({{"Kettlemoor.app/bin/Kettlemoor", "/etc/passwd", S_IFLNK | 0777}}), none,
         UpdateError::unzip},
    };
    for (const auto& c : cases) {
        updatetest::TempFolder work;
        UpdateCheck::TransportOverride network([&](const UpdateCheck::Request& request) {
            EXPECT_EQ(request.url, archiveURL);
            return c.archive;
        });
        ReleaseManifest release = releaseOf(c.archive);
        c.change(release);
        std::vector<std::string> progress;
        try {
            const auto app = ReleaseInstaller::system().prepare(release, work.path(),
                                                                [&](std::string text) { progress.push_back(text); });
            EXPECT_FALSE(c.error) << c.name;
            EXPECT_EQ(app, work.path() / "unzipped/Kettlemoor.app") << c.name;
            EXPECT_EQ(updatetest::readAll(app / "bin/Kettlemoor"), "#!/bin/sh\necho new\n") << c.name;
        } catch (const UpdateError& error) {
            EXPECT_EQ(std::optional(error.code()), c.error) << c.name << ": " << error.what();
        }
        EXPECT_EQ(progress, (std::vector<std::string>{"새 버전 4.0.0 받는 중…", "받은 파일을 확인하는 중…"})) << c.name;
    }
}

TEST(ReleaseInstaller, PrepareRefusesAnArchiveOffTheMakersHostsBeforeAnythingIsSent) {
    updatetest::TempFolder work;
    int requests = 0;
    UpdateCheck::TransportOverride network([&](const UpdateCheck::Request&) {
        ++requests;
        return std::string();
    });
    ReleaseManifest release = releaseOf("");
    release.url = "https://example.org/Kettlemoor.zip";
    try {
        ReleaseInstaller::system().prepare(release, work.path(), [](std::string) {});
        ADD_FAILURE() << "accepted";
    } catch (const UpdateError& error) {
        EXPECT_EQ(error.code(), UpdateError::badHost);
    }
    EXPECT_EQ(requests, 0);
}

TEST(ReleaseInstaller, ReplacePutsTheNewProgramInPlaceOrLeavesTheOldOneRunnable) {
    updatetest::TempFolder folder;
    const auto target = updatetest::installProgram(folder.path() / "Kettlemoor.app", programID, "5");
    const UpdateInstall::Swap plan{target, folder.path() / ".Kettlemoor-old-1A2B3C4D.app",
                                   folder.path() / ".Kettlemoor-new-1A2B3C4D.app"};

    try {
        ReleaseInstaller::system().replace(plan, folder.path() / "nothing-here.app");
        ADD_FAILURE() << "replaced with nothing";
    } catch (const UpdateError& error) {
        EXPECT_EQ(error.code(), UpdateError::swap);
    }
    EXPECT_EQ(updatetest::readAll(target / "bin/Kettlemoor"), "old");

    const auto fresh = updatetest::installProgram(folder.path() / "work/unzipped/Kettlemoor.app", programID, "42", "new");
    ReleaseInstaller::system().replace(plan, fresh);
    EXPECT_EQ(updatetest::readAll(target / "bin/Kettlemoor"), "new");
    EXPECT_EQ(ProgramBundle{target}.build(), 42);
}
