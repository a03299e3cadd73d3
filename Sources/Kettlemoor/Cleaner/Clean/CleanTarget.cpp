// Cleaner/Clean holds the cleaner's scan, rules, dry run, page model and cleaning run.
#include "Kettlemoor/Cleaner/Clean/CleanTarget.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;
using Kind = CleanTarget::Kind;

// The switch names every kind and has no default, so a compiler can warn when a new kind lacks a
// text. The empty string after it is reached only by a value outside the enum.
std::string CleanTarget::title() const {
    switch (kind) {
        case Kind::logs: return L("오래된 로그");
        case Kind::caches: return L("앱 캐시");
        case Kind::npmCache: return L("npm 캐시");
        case Kind::brewCache: return L("Homebrew 캐시");
        case Kind::pipCache: return L("pip 캐시");
        case Kind::yarnCache: return L("Yarn 캐시");
        case Kind::nodeModules: return L("오래된 node_modules");
        case Kind::trash: return L("휴지통 비우기");
    }
    return {};
}

std::string CleanTarget::detail() const {
    // The local count hides the member of the same name, hence this->. The cast matches the %lld
    // in the texts.
    const auto paths = static_cast<long long>(this->paths.size());
    switch (kind) {
        case Kind::logs: return L("7일 지난 로그 %lld개", paths);
        case Kind::caches: return L("지금 안 쓰는 앱 캐시 %lld개", paths);
        case Kind::npmCache: return L("~/.npm/_cacache, 다음 설치 때 다시 받아요");
        case Kind::brewCache: return L("받아 둔 설치 파일, 다음 설치 때 다시 받아요");
        case Kind::pipCache:
        case Kind::yarnCache: return L("내려받기 캐시, 다음 설치 때 다시 받아요");
        case Kind::nodeModules:
            // Counts projects, not paths. With 12 projects and partial set, the count reads
            // "12개+", since the search stopped before it had seen everything.
            return L("30일 넘게 안 쓴 프로젝트 %lld개%@ · 다시 쓰려면 npm install", static_cast<long long>(projects.size()),
                     std::string(partial ? "+" : ""));
        case Kind::trash: return L("되돌릴 수 없어요");
    }
    return {};
}

}  // namespace kettlemoor
