/*
 * Carries out an update of the running program: plan a swap, fetch and check the release in a
 * private folder, put the new bundle in place and start it. The bundle path from prepare goes to
 * replace, and the Swap from plan goes to both replace and relaunch. prepare checks the archive's
 * digest before unpacking it and the program's identity and build afterwards. relaunch has to
 * precede terminate, because this process starts the shell that waits for its end.
 */
#include "Kettlemoor/Updates/Release/ReleaseInstaller.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <system_error>

#include "Kettlemoor/Updates/SelfUpdate/SelfUpdate.hpp"
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateArchive.hpp"
#include "Kettlemoor/Services/Apps/ProgramBundle.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdateSwap.hpp"
#include "Kettlemoor/Updates/Release/Relaunch.hpp"
#include "Platform/Files.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view programIdentifier = "app.bramblewick.kettlemoor";

// Lets a digest written in upper case match. The unsigned char parameter matters because tolower
// is undefined for negative values other than EOF.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The new program, when root is this program at exactly build (its build text is the number
// written in decimal: 42, not 042 or 42.0).
bool isProgramAt(const fs::path& root, std::int64_t build) {
    const auto bundle = ProgramBundle::at(root);
    return bundle && bundle->identifier() == programIdentifier && bundle->buildText() == std::to_string(build);
}

// Holds no data, so one instance can serve repeated attempts; what a step finds out reaches the
// next one through the caller.
class SystemInstaller final : public ReleaseInstaller {
public:
    UpdateInstall::Swap plan() override {
        const auto running = ProgramBundle::running();
        // A bundle with another identifier is treated like no bundle at all, so a different
        // program is not planned for replacement.
        if (!running || running->identifier() != programIdentifier) throw UpdateError(UpdateError::notBundled);
        return UpdateInstall::plan(running->root);
    }

    // Private to the user (0700) and new: a folder someone else made beforehand is never used.
    fs::path makeWorkFolder() override {
        // mkdtemp replaces the six X characters in place, so pattern must be writable and holds
        // the created path afterwards.
        std::string pattern = (platform::files::dataFolder() / "marlo-update-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
        return pattern;
    }

    fs::path prepare(const ReleaseManifest& release, const fs::path& work,
                     const std::function<void(std::string)>& progress) override {
        progress(tessel::L("새 버전 %@ 받는 중…", release.version));
        const std::string archive = UpdateCheck::fetch(release.url, NubbinUpdate::archiveLimits.maxBytes);
        progress(tessel::L("받은 파일을 확인하는 중…"));
        if (updatecrypto::sha256Hex(archive) != lowered(release.sha256)) throw UpdateError(UpdateError::checksum);

        // Unpacked from the very bytes whose digest was checked.
        const fs::path unzipped = work / "unzipped";
        // mkdir also fails when the name already exists, so unpacking starts in a new, empty
        // folder.
        if (::mkdir(unzipped.c_str(), 0700) != 0) throw UpdateError(UpdateError::unzip);
        try {
            extractZip(archive, unzipped, NubbinUpdate::maxUnpackedBytes);
        } catch (const UpdateArchiveError&) {
            // Only archive errors become unzip; other exceptions leave prepare unchanged.
            throw UpdateError(UpdateError::unzip);
        }
        const fs::path app = firstApp(unzipped);
        // A matching digest does not settle which program was packed: if the manifest says build
        // 42 and the bundle says 41, it is refused here.
        if (!isProgramAt(app, release.build)) throw UpdateError(UpdateError::badBundle);
        return app;
    }

    void replace(const UpdateInstall::Swap& plan, const fs::path& newBundle) override {
        const auto fresh = ProgramBundle::at(newBundle);
        if (!fresh) throw UpdateError(UpdateError::swap);
        try {
            swapIn(*fresh, ProgramBundle{plan.target});
        } catch (const fs::filesystem_error&) {
            throw UpdateError(UpdateError::swap);
        }
    }

    bool relaunch(const UpdateInstall::Swap& plan) override {
        // The path comes from plan.target, so once replace has succeeded it leads to the new
        // program.
        return relaunchAfterExit(ProgramBundle{plan.target}.executable());
    }

    // The program turns SIGTERM into an orderly quit that flushes the settings.
    void terminate() override { ::kill(::getpid(), SIGTERM); }

private:
    // The first top-level entry, in listing order, whose name ends in ".app".
    static fs::path firstApp(const fs::path& folder) {
        std::error_code error;
        // A listing error ends the loop without throwing and is reported as unzip, the same as a
        // folder with no match.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            // A name that is just ".app" has an empty extension in std::filesystem and is passed
            // over.
            if (it->path().extension() == ".app") return it->path();
        }
        throw UpdateError(UpdateError::unzip);
    }
};

}  // namespace

ReleaseInstaller& ReleaseInstaller::system() {
    static SystemInstaller installer;
    return installer;
}

}  // namespace kettlemoor
