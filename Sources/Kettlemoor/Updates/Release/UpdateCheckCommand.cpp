/*
 * Prints a dry run of the update: the running program, the offered release and the step that would
 * follow. runCLI supplies the real key, program and system version to runCheck, which fetches the
 * manifest and lets actionLine combine offer with UpdateInstall::plan. Nothing is installed.
 */
#include "Kettlemoor/Updates/Release/UpdateCheckCommand.hpp"

#include <iostream>

#include "Kettlemoor/Updates/Release/ReleaseManifest.hpp"
#include "Kettlemoor/Updates/Release/UpdateDecision.hpp"
#include "Kettlemoor/Updates/Release/UpdateInstall.hpp"

namespace kettlemoor::UpdateCheck {
namespace {

std::string actionLine(const ReleaseManifest& release, const CheckContext& context) {
    switch (offer(release, context.running.version, context.running.build, context.system)) {
        case Offer::upToDate: return "할 일: 없음 (지금 앱이 최신이거나 더 새로워요)";
        case Offer::systemTooOld: return "할 일: 없음 (새 버전은 glibc " + release.minSystem + " 이상이 필요해요)";
        case Offer::update: break;
    }
    // plan names the paths without creating them. When it throws, the answer becomes opening the
    // site; that is a result and not a failure, so runCheck still returns 0.
    try {
        const auto swap = UpdateInstall::plan(context.running.path);
        return "할 일: " + release.version + " 받기 → 확인 → " + swap.target.string() + " 바꿔 끼우고 다시 켜기";
    } catch (const UpdateError&) {
        return "할 일: 바꿔 끼울 수 없어서(번들 밖이거나 폴더에 쓸 수 없음) " + std::string(site) + " 열기";
    }
}

}  // namespace

int runCheck(const std::optional<std::filesystem::path>& folder, const CheckContext& context, std::ostream& out) {
    const auto& running = context.running;
    out << "지금 앱: " << running.version << " (빌드 " << running.build << ") · " << running.path.string() << "\n";
    ReleaseManifest release;
    try {
        release = fetchManifest(folder, context.publicKey);
    } catch (const std::exception& error) {
        // The running program's line is already out by now, so a failed check prints two lines and
        // returns 1.
        out << "실패: " << UpdateError::messageOf(error) << "\n";
        return 1;
    }
    out << "서명 확인됨 · 서버: " << release.version << " (빌드 " << release.build << ") · glibc " << release.minSystem
        << " 이상 · " << release.url << "\n";
    out << "sha256 " << release.sha256 << " · " << release.notes << "\n";
    out << actionLine(release, context) << "\n";
    return 0;
}

int runCLI(const std::optional<std::filesystem::path>& folder) {
    const int status = runCheck(folder, {publicKey, RunningProgram::current(), systemVersion()}, std::cout);
    // Pushes the buffered report out before the caller acts on the status.
    std::cout.flush();
    return status;
}

}  // namespace kettlemoor::UpdateCheck
